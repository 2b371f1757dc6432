#include "gui/frame/emulatorprobe.h"

#include "support/tempdir.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace kestrune {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::writeFile;

QString script(const TempDir &dir, const std::string &name, const std::string &body)
{
    const fs::path path = dir / name;
    writeFile(path, "#!/bin/sh\n" + body);
    fs::permissions(path, fs::perms::owner_all);
    return QString::fromStdString(path.string());
}

// An emulator that cannot say what it knows leaves nothing known, within the time-out, and the
// reason is there to tell; it never reads a mame.ini of ours (it runs in an empty folder).
TEST(EmulatorProbe, WhatIsNoConfigurationLeavesNothingKnown)
{
    TempDir dir;
    struct Case
    {
        const char *name;
        std::string body;
        const char *reason;
    };
    const Case cases[] = {
        {"fails", "echo 'readconfig 1'; echo 'rompath roms'; exit 3\n", "code 3"},
        {"hangs", "exec sleep 30\n", "did not end"},
        {"garbage", "head -c 20000 /dev/urandom\n", "no configuration"},
        {"silent", "exit 0\n", "no configuration"},
        {"runaway", "yes 'hashpath hash' | head -c 6000000\n", "no configuration"},
        {"missing", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString program = *c.name == 'm' ? QString::fromStdString((dir / "nothing").string()) : script(dir, c.name, c.body);
        QString error;
        QElapsedTimer wall;
        wall.start();
        const EmulatorInstallation installation = ProbeEmulatorInstallation(program, 1000, &error);
        EXPECT_FALSE(installation.known());
        EXPECT_LT(wall.elapsed(), 5000);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.reason))) << error.toStdString();
    }

    // One that answers, and reads mame.ini from its current folder as a self-built one does.
    const QString answers = script(dir, "answers",
                                   "if [ -f mame.ini ]; then echo 'readconfig 9'; exit 0; fi\n"
                                   "case \"$1\" in -noreadconfig) echo 'readconfig 0'; echo 'rompath roms' ;;\n"
                                   "*) echo 'readconfig 1'; echo 'rompath /games'; echo 'pluginspath /p' ;; esac\n");
    writeFile(dir / "mame.ini", "ours\n");
    QString error;
    const EmulatorInstallation installation = ProbeEmulatorInstallation(answers, 5000, &error);
    ASSERT_TRUE(installation.known()) << error.toStdString();
    EXPECT_EQ(*installation.installed.find("rompath"), "/games");
    EXPECT_EQ(*installation.defaults.find("rompath"), "roms");
    EXPECT_EQ(*installation.ownValue("pluginspath"), "/p");
}

} // namespace
} // namespace kestrune
