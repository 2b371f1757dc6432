// The installed emulator keeps working through us: its own folders (plugins, shaders, hash
// files, translations, crosshairs) reach every game we start, its own keys survive our saves,
// and what it records is what we play back.

#include "core/emulator/recordingfile.h"
#include "core/options/installationcache.h"
#include "gui/app/appwindows.h"
#include "gui/preferences/preferencesdialog.h"
#include "gui/emulator/launchcontroller.h"
#include "gui/options/optionscommands.h"
#include "gui/options/optionsdialog.h"

#include "launchharness.h"
#include "qtprint.h"

#include <QAction>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace kestrune {
namespace {

using test::launchGameLine;
using test::LaunchHarness;
using test::readFile;
using test::writeFile;
using test::writeHeadlessGameIni;
namespace fs = std::filesystem;

// The folders a distribution's emulator keeps in its own ini files and that fall back to
// folders of the front-end folder that do not exist when our mame.ini does not name them.
constexpr const char *kInstalledFolderKeys[] = {"pluginspath", "hashpath", "bgfx_path", "languagepath", "crosshairpath"};

std::string runMame(const fs::path &folder, const QStringList &arguments)
{
    QProcess mame;
    mame.setWorkingDirectory(QString::fromStdString(folder.string()));
    mame.start(QStringLiteral("/usr/games/mame"), arguments);
    EXPECT_TRUE(mame.waitForFinished(60000));
    EXPECT_EQ(mame.exitCode(), 0) << mame.readAllStandardError().toStdString();
    return mame.readAllStandardOutput().toStdString();
}

std::map<std::string, std::string> showconfig(const fs::path &folder, QStringList arguments)
{
    arguments << QStringLiteral("-showconfig");
    std::map<std::string, std::string> config;
    const EmulatorConfiguration parsed = ParseShowConfig(runMame(folder, arguments));
    for (const auto &[key, value] : parsed.entries())
        config[key] = value;
    return config;
}

// What every game started from the front-end folder gets.
std::map<std::string, std::string> showconfigThroughUs(const LaunchHarness &h)
{
    return showconfig(h.dir.path(), {QStringLiteral("-inipath"), QString::fromStdString(h.front + ";" + h.front + "ini")});
}

void expectTheInstalledFolders(const LaunchHarness &h)
{
    test::TempDir elsewhere;
    const auto plain = showconfig(elsewhere.path(), {});
    const auto ours = showconfigThroughUs(h);
    for (const char *key : kInstalledFolderKeys)
        EXPECT_EQ(ours.at(key), plain.at(key)) << key;
}

// The player opens the default options and the Preferences and presses OK in both.
void confirmOptionsAndPreferences(LaunchHarness &h)
{
    h.windows->optionsCommands->setShowModal([](OptionsDialog *d) {
        d->show();
        d->findChild<QPushButton *>(QStringLiteral("Button1"))->click();
        return int(d->result());
    });
    h.main().actDefaultMameOptions->trigger();
    bool ran = false;
    QTimer::singleShot(0, [&] {
        ran = true;
        h.windows->preferences->okbutton->click();
    });
    h.main().actPreferences->trigger();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(h.windows->preferences->isVisible()) << h.messages.join(QLatin1Char('|')).toStdString();
}

void playAndWait(LaunchHarness &h, QAction *action)
{
    QSignalSpy finished(h.launch(), &LaunchController::gameFinished);
    action->trigger();
    ASSERT_TRUE(h.launch()->running()) << h.messages.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(finished.wait(60000));
}

TEST(InstalledEmulator, TheFirstRunKeepsItsFoldersAndItsHiscorePluginRuns)
{
    LaunchHarness h(true, {launchGameLine("pong")});
    writeHeadlessGameIni(h);
    h.start(true);
    ASSERT_TRUE(fs::exists(h.dir / "mame.ini")) << "written at the first activation";
    EXPECT_TRUE(fs::exists(InstallationCachePath(h.dir.path()))) << "asked once, kept beside the database";
    expectTheInstalledFolders(h);

    // The player switches the emulator's hiscore plugin on in mame.ini, then confirms the
    // options and the Preferences: the line stays and the plugin runs in a game we start.
    writeFile(h.dir / "mame.ini", readFile(h.dir / "mame.ini") + "plugin                  hiscore\r\n");
    confirmOptionsAndPreferences(h);
    EXPECT_NE(readFile(h.dir / "mame.ini").find("\r\nplugin                  hiscore\r\n"), std::string::npos);
    expectTheInstalledFolders(h);
    playAndWait(h, h.main().actPlayGame);
    EXPECT_TRUE(h.messages.isEmpty()) << h.messages.join(QLatin1Char('|')).toStdString();
    // The plugin keeps its settings in the emulator's home folder, the one games start in.
    EXPECT_TRUE(fs::exists(h.dir / "hiscore" / "plugin.cfg"));
}

TEST(InstalledEmulator, ItsOwnMameIniRecordsWhereWePlayBackAndKeepsItsFolders)
{
    LaunchHarness h(true, {launchGameLine("pong")});
    runMame(h.dir.path(), {QStringLiteral("-createconfig")});
    ASSERT_TRUE(fs::exists(h.dir / "mame.ini"));
    std::string created = readFile(h.dir / "mame.ini");
    ASSERT_NE(created.find("$HOME/.mame/inp"), std::string::npos);
    // The player has the hiscore plugin on in the emulator's own file.
    const std::string pluginLine = "\nplugin                    \n";
    ASSERT_NE(created.find(pluginLine), std::string::npos);
    created.replace(created.find(pluginLine), pluginLine.size(), "\nplugin                    hiscore\n");
    writeFile(h.dir / "mame.ini", created);
    writeHeadlessGameIni(h);
    h.start(true);

    // Ctrl+R, then "Playback Recorded Game".
    playAndWait(h, h.main().actPlayAndRecord);
    ASSERT_TRUE(FindRecording(h.front + "inp", "pong").has_value());
    EXPECT_TRUE(h.main().actPlaybackRecorded->isEnabled());
    playAndWait(h, h.main().actPlaybackRecorded);
    EXPECT_TRUE(h.messages.isEmpty()) << h.messages.join(QLatin1Char('|')).toStdString();

    // Confirming both windows on the emulator's own file: no complaint about its search list
    // for ini files, its folders and keys kept, and the recordings folder is ours.
    const auto before = showconfigThroughUs(h);
    confirmOptionsAndPreferences(h);
    EXPECT_TRUE(h.messages.isEmpty()) << h.messages.join(QLatin1Char('|')).toStdString();
    expectTheInstalledFolders(h);
    const auto after = showconfigThroughUs(h);
    for (const char *key : {"uimodekey", "plugins", "homepath", "numprocessors", "swpath"})
        EXPECT_EQ(after.at(key), before.at(key)) << key;
    EXPECT_EQ(after.at("input_directory"), h.state().folder("inpdir").toStdString());
    EXPECT_EQ(after.at("plugin"), "hiscore");
    fs::remove_all(h.dir / "hiscore");
    playAndWait(h, h.main().actPlayGame);
    EXPECT_TRUE(h.messages.isEmpty()) << h.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(fs::exists(h.dir / "hiscore" / "plugin.cfg"));
}

} // namespace
} // namespace kestrune
