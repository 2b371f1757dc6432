/*
 * Checks the options dialog against the installed emulator: values are changed in the dialog,
 * saved through OptionsCommands, and then read back from the emulator's own output. Front supplies
 * the folder, the options and a scripted user, whose edit function is replaced before a save.
 * After the save a fresh emulator process runs with that folder and its ini folder as search path,
 * so what it reports depends on the files just written. Messages shown along the way are
 * collected, and two of the tests require that there were none.
 */
#include "core/options/emulatoroptions.h"
#include "core/settings/settingsdefaults.h"
#include "core/settings/settingsstore.h"
#include "gui/frame/messages.h"
#include "gui/options/optionscommands.h"
#include "gui/options/optionsdialog.h"
#include "support/tempdir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

namespace kestrune {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;
namespace fs = std::filesystem;

// The commands under test receive this same path through emulatorProgram, so the dialog and the
// checks ask one and the same program.
const QString kMame = QStringLiteral("/usr/games/mame");

struct MameRun
{
    // Stays apart from real exit codes: a crashed process has no valid code of its own and is
    // reported as -1.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Blocks until the emulator ends or 120 seconds have passed. The working folder matters:
// -createconfig leaves its mame.ini there, which is where the last test looks for it.
MameRun runMame(const fs::path &folder, const QStringList &arguments)
{
    QProcess mame;
    mame.setWorkingDirectory(QString::fromStdString(folder.string()));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // SDL's dummy driver lets a run with sound enabled work on a machine without an audio device.
    // The variable goes into a copy of the environment, so the test program's own stays as it is.
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    mame.setProcessEnvironment(env);
    mame.start(kMame, arguments);
    mame.waitForFinished(120000);
    return {mame.exitStatus() == QProcess::NormalExit ? mame.exitCode() : -1, mame.readAllStandardOutput().toStdString(),
            mame.readAllStandardError().toStdString()};
}

// "key value" lines of -showconfig (comments and section lines left out); an empty value stays.
std::map<std::string, std::string> parseConfig(const std::string &text)
{
    std::map<std::string, std::string> config;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        // The key ends at the first blank, and the value keeps its leading blanks until the next
        // step: "brightness   1.5" gives "brightness" and "   1.5", then "1.5". Blanks inside a
        // value survive.
        const auto blank = line.find(' ');
        const std::string key = line.substr(0, blank);
        std::string value = blank == std::string::npos ? std::string() : line.substr(blank);
        // When the value is nothing but blanks the search returns npos and the erase clears it, so
        // the key is still stored, with an empty value.
        value.erase(0, value.find_first_not_of(' '));
        while (!value.empty() && (value.back() == ' ' || value.back() == '\r'))
            value.pop_back();
        config[key] = value;
    }
    return config;
}

// A front-end folder with its ini folder, and the dialog bound to the run's options through the
// commands that open it, as the program does it.
struct Front
{
    // The order of these members matters: front and settings are built from dir, and commands is
    // destroyed before the dialog, settings and options it was given.
    TempDir dir;
    // Ends in a slash, so folder names are simply appended, as in front + "ini".
    std::string front = dir.path().string() + "/";
    EmulatorOptions options;
    SettingsStore settings{dir / "ini" / "kestrune.ini"};
    OptionsDialog dialog;
    std::unique_ptr<OptionsCommands> commands;
    std::function<void(OptionsDialog &)> edit;
    QStringList messages;

    Front()
    {
        // Must come before the BIOS files and the first setting are written, since both go into
        // this folder.
        fs::create_directories(dir / "ini");
        options.folders.inipath = front + "ini";
        // What the first activation of a run does when the BIOS files are missing.
        ResetOptions(options.options);
        EXPECT_TRUE(WriteBiosInis(options.folders.inipath, options.options).ok);
        settings.writeText(kUiSection, "preset", "0");
        // The handler is shared by the whole program and captures this object, so only one Front
        // can collect messages at a time.
        Messages::setMessageHandler([this](QMessageBox::Icon, const QString &, const QString &text) { messages << text; });
        OptionsCommands::Run run;
        run.emulatorFile = [] { return QStringLiteral("mame"); };
        run.emulatorProgram = [] { return kMame; };
        run.notepadEdit = [] { return false; };
        run.language = [] { return 0; };
        // Makes pong the selected game, which is why OpenGameOptions() later writes pong.ini.
        run.selectedGame = [](std::string &name, QString &description) {
            name = "pong";
            description = QStringLiteral("Pong (Rev E)");
            return true;
        };
        // Rebuilt on each call, so target and name always belong to the request being served.
        run.context = [this](OptionsTarget target, const std::string &name) {
            OptionsContext c;
            c.target = target;
            c.frontDir = front;
            c.romname = name;
            return c;
        };
        commands = std::make_unique<OptionsCommands>(run, options, settings, &dialog, nullptr);
        // The "user": shows the dialog offscreen, makes the row's change and presses OK.
        commands->setShowModal([this](OptionsDialog *d) {
            d->show();
            if (edit)
                edit(*d);
            // The click handles OK before it returns, so the result read next is already the final
            // one. It goes back to the commands in place of the result of a real modal run.
            d->findChild<QPushButton *>(QStringLiteral("Button1"))->click();
            return int(d->result());
        });
    }
    // Without this the handler would keep pointing at a destroyed Front, and a later message would
    // write into its list.
    ~Front() { Messages::setMessageHandler({}); }

    std::map<std::string, std::string> showconfig()
    {
        // Two folders joined by a semicolon: the front-end folder, which holds mame.ini, and the
        // ini folder below it.
        const MameRun run = runMame(dir.path(), {"-inipath", QString::fromStdString(front + ";" + front + "ini"), "-showconfig"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return parseConfig(run.out);
    }
};

// Finds a widget by both name and type. A wrong name or a wrong T is reported with the name, and
// the result is then null.
template<typename T>
T *control(OptionsDialog &d, const char *name)
{
    T *widget = d.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// A click toggles the box, so it is made only when the state differs. Unlike
// QCheckBox::setChecked() it also emits clicked, as a user's click does.
void setChecked(OptionsDialog &d, const char *name, bool on)
{
    QCheckBox *box = control<QCheckBox>(d, name);
    if (box->isChecked() != on)
        box->click();
}

// The rows share one Front, so each save builds on the ones before it. That is why "sound ticked"
// follows "sound unticked": each direction is then a real change.
TEST(OptionsWithTheEmulator, WhatTheDialogWritesIsWhatTheEmulatorReports)
{
    Front f;
    writeFile(f.dir / "mame.ini", "");
    struct Row
    {
        const char *what;
        std::function<void(OptionsDialog &)> edit;
        std::string key;
        std::string expected;
    };
    const std::string front = f.front;
    // Go by the captions in the first column, not by the widget names: clicking "ddraw" must give
    // opengl, and "opengl" must give soft. Sliders hold whole numbers that are saved scaled, 150
    // as 1.5 and 45 as 0.45, and the text "007" comes back as 7. The folder rows touch no widget;
    // they change the shared options before OK saves them.
    const Row rows[] = {
        {"sound unticked", [](OptionsDialog &d) { setChecked(d, "sound", false); }, "sound", "none"},
        {"sound ticked", [](OptionsDialog &d) { setChecked(d, "sound", true); }, "sound", "auto"},
        {"Automatic", [](OptionsDialog &d) { control<QRadioButton>(d, "direct3d")->click(); }, "video", "auto"},
        {"Use OpenGL", [](OptionsDialog &d) { control<QRadioButton>(d, "ddraw")->click(); }, "video", "opengl"},
        {"Use Software", [](OptionsDialog &d) { control<QRadioButton>(d, "opengl")->click(); }, "video", "soft"},
        {"None", [](OptionsDialog &d) { control<QRadioButton>(d, "none")->click(); }, "video", "none"},
        {"Run in window", [](OptionsDialog &d) { setChecked(d, "runwin", true); }, "window", "1"},
        {"Maximize window off", [](OptionsDialog &d) { setChecked(d, "maxwin", false); }, "maximize", "0"},
        {"sample rate", [](OptionsDialog &d) { control<QComboBox>(d, "samplerate")->setCurrentIndex(1); }, "samplerate", "22050"},
        {"audio latency", [](OptionsDialog &d) { control<QSlider>(d, "latency")->setValue(3); }, "audio_latency", "3"},
        {"brightness", [](OptionsDialog &d) { control<QSlider>(d, "brightness")->setValue(150); }, "brightness", "1.5"},
        {"seconds to run", [](OptionsDialog &d) { control<QLineEdit>(d, "frames")->setText("007"); }, "seconds_to_run", "7"},
        {"throttle off", [](OptionsDialog &d) { setChecked(d, "throttle", false); }, "throttle", "0"},
        {"skip gameinfo", [](OptionsDialog &d) { setChecked(d, "gameinfo", true); }, "skip_gameinfo", "1"},
        {"joystick deadzone", [](OptionsDialog &d) { control<QSlider>(d, "deadzone")->setValue(45); }, "joystick_deadzone", "0.45"},
        {"snapshot format", [](OptionsDialog &d) { control<QComboBox>(d, "snapshotformat")->setCurrentIndex(3); }, "snapname", "%g/%g%i"},
        {"rom folder", [&f](OptionsDialog &) { f.options.folders.rompath = f.front + "myroms"; }, "rompath", front + "myroms"},
        {"config folder", [&f](OptionsDialog &) { f.options.folders.cfg_directory = f.front + "cfg2"; }, "cfg_directory",
         front + "cfg2"},
        {"snapshot folder", [&f](OptionsDialog &) { f.options.folders.snapshot_directory = f.front + "shots"; },
         "snapshot_directory", front + "shots"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        f.edit = row.edit;
        f.commands->defaultOptions();
        EXPECT_FALSE(f.dialog.isVisible()) << "OK closed the dialog";
        // The index operator yields an empty text for a key the emulator does not report, so such
        // a row fails as a plain mismatch instead of throwing.
        EXPECT_EQ(f.showconfig()[row.key], row.expected);
    }
    EXPECT_TRUE(f.messages.isEmpty()) << f.messages.join('|').toStdString();
}

TEST(OptionsWithTheEmulator, ABiosChoiceIsTheBiosTheEmulatorLoads)
{
    Front f;
    writeFile(f.dir / "mame.ini", "");
    // The emulator's own list of NeoGeo BIOS sets is offered; the ROM it then looks for names
    // the set it took (no NeoGeo ROMs are installed, so it reports what is missing).
    const struct
    {
        // Must match an entry of the combo box exactly, version text included.
        const char *caption;
        const char *romItLooksFor;
    } rows[] = {{"Japan MVS (Ver. 3)", "vs-bios.rom"}, {"Europe MVS (Ver. 2)", "sp-s2.sp1"}, {"US MVS (Ver. 2?)", "sp-u2.sp1"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.caption);
        // A failed ASSERT in here leaves only this function: the dialog is still confirmed and the
        // emulator still runs for the row.
        f.edit = [&row](OptionsDialog &d) {
            QComboBox *neogeo = control<QComboBox>(d, "neogeobios");
            ASSERT_GT(neogeo->count(), 8) << "the emulator's list, not the old table";
            const int index = neogeo->findText(QString::fromLatin1(row.caption));
            ASSERT_GE(index, 0);
            neogeo->setCurrentIndex(index);
        };
        f.commands->defaultOptions();
        // No -bios argument is passed, so the choice has to reach the emulator through the ini
        // files.
        const MameRun run = runMame(f.dir.path(), {"neogeo", "-inipath", QString::fromStdString(f.front + ";" + f.front + "ini"),
                                               "-video", "none", "-sound", "none", "-verbose"});
        // Both streams are joined, so it does not matter which one carries the missing file's
        // name.
        const std::string output = run.out + run.err;
        // A failure prints the ini file and at most the last 1500 characters: an output of 4000
        // starts at 2500, one of 900 at 0. Without the size test the unsigned subtraction would
        // wrap around and substr would throw.
        EXPECT_NE(output.find(std::string(row.romItLooksFor) + " NOT FOUND"), std::string::npos)
            << readFile(f.dir / "ini" / "neogeo.ini") << output.substr(output.size() > 1500 ? output.size() - 1500 : 0);
    }
}

TEST(OptionsWithTheEmulator, AGameIniIsWhatTheRunningGameUses)
{
    Front f;
    writeFile(f.dir / "mame.ini", "");
    f.edit = [](OptionsDialog &d) {
        setChecked(d, "runwin", true);
        setChecked(d, "sound", false);
        // The first entry stands for 11025, the value expected from the running game below.
        control<QComboBox>(d, "samplerate")->setCurrentIndex(0);
        // Besides being one of the checked options, this is what ends the game; otherwise it would
        // run on into the time limit of runMame().
        control<QLineEdit>(d, "frames")->setText("1");
    };
    ASSERT_TRUE(f.commands->OpenGameOptions());
    ASSERT_TRUE(fs::exists(f.dir / "ini" / "pong.ini"));
    // -showconfig leaves game files out, so the running game reports its options itself.
    writeFile(f.dir / "report.lua", "local o = manager.options.entries\n"
                                    "for _, k in ipairs({'window', 'sound', 'samplerate', 'seconds_to_run'}) do\n"
                                    "  print('OPTION ' .. k .. '=' .. tostring(o[k]:value()))\nend\n"
                                    "");
    // Video is set on the command line because the run has no display, and for that reason it is
    // not among the reported options; the four that are reported are not given here. The script
    // prints Lua values, so window reads "true" where -showconfig would say "1".
    const MameRun run = runMame(f.dir.path(), {"pong", "-inipath", QString::fromStdString(f.front + ";" + f.front + "ini"), "-video",
                                           "none", "-autoboot_script", QString::fromStdString((f.dir / "report.lua").string())});
    // The game ends by itself after its one second; the exit code is not looked at, because
    // today's emulator now and then crashes on its way out of a scripted run.
    for (const char *line : {"OPTION window=true", "OPTION sound=none", "OPTION samplerate=11025", "OPTION seconds_to_run=1"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
}

TEST(OptionsWithTheEmulator, TheEmulatorsOwnMameIniSurvivesAnUnchangedSave)
{
    Front f;
    const MameRun created = runMame(f.dir.path(), {"-createconfig"});
    ASSERT_EQ(created.exitCode, 0) << created.err;
    ASSERT_TRUE(fs::exists(f.dir / "mame.ini"));
    // Taken after -createconfig and before the save, so it holds the values of the emulator's own
    // file and serves as the reference for both comparisons below.
    const auto before = f.showconfig();
    // With no edit the dialog is only opened and confirmed, so any difference comes from loading
    // and saving.
    f.edit = nullptr;
    f.commands->defaultOptions();
    EXPECT_TRUE(f.messages.isEmpty()) << "no conversion error: " << f.messages.join('|').toStdString();
    EXPECT_FALSE(f.dialog.isVisible());
    const auto after = f.showconfig();

    // Every key of the file we wrote that the emulator knows keeps the emulator's value (numbers
    // as numbers: "1.0" and "1" are the same brightness), except the lines the format always
    // writes the same way and never reads back.
    const std::map<std::string, std::string> fixedLines = {
        {"comment_directory", "comments"}, {"bios", "default"}, {"snapshot_directory", f.front + "snap"}};
    // A text counts as a number only if strtod() reads it to its end, so "1x" never equals "1".
    // Empty texts are excluded by hand: strtod() turns them into 0, and an emptied value would
    // otherwise pass as equal to "0".
    const auto same = [](const std::string &a, const std::string &b) {
        if (a == b)
            return true;
        char *endA = nullptr;
        char *endB = nullptr;
        const double x = std::strtod(a.c_str(), &endA);
        const double y = std::strtod(b.c_str(), &endB);
        return !a.empty() && !b.empty() && *endA == 0 && *endB == 0 && x == y;
    };
    // Two opposite cases: unknown holds keys in the saved file that the emulator does not report,
    // dropped holds reported keys that are gone from the file and whose value changed.
    std::vector<std::string> unknown, dropped;
    std::istringstream in(readFile(f.dir / "mame.ini"));
    std::string line;
    std::set<std::string> written;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::string key = line.substr(0, line.find(' '));
        // Recorded before the unknown check, so written covers the whole file, whether the
        // emulator knows the key or not.
        written.insert(key);
        // There is no emulator value to compare with, so the key is only noted for the printout
        // and does not fail the test.
        if (!before.contains(key)) {
            unknown.push_back(key);
            continue;
        }
        SCOPED_TRACE(key);
        if (fixedLines.contains(key))
            EXPECT_EQ(after.at(key), fixedLines.at(key));
        else
            EXPECT_TRUE(same(before.at(key), after.at(key))) << before.at(key) << " -> " << after.at(key);
    }
    // A key may be absent from the file as long as the emulator still reports the same value; only
    // an absence that changes the value counts as a loss.
    for (const auto &[key, value] : before)
        if (!written.contains(key) && value != after.at(key))
            dropped.push_back(key + " (" + value + " -> " + after.at(key) + ")");
    const auto join = [](const std::vector<std::string> &keys) {
        std::string text;
        for (const auto &k : keys)
            text += k + " ";
        return text;
    };
    // For the record: keys of ours the emulator does not know. None of the emulator's own keys
    // is lost: what the format does not write follows in a section of its own.
    std::cout << "keys written that the emulator does not know: " << join(unknown) << "\n";
    EXPECT_TRUE(dropped.empty()) << "keys the file no longer holds, changed: " << join(dropped);
}

} // namespace
} // namespace kestrune
