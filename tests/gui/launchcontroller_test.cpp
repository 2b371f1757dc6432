/*
 * Drives game launching through the main window and checks what is left behind: ini files,
 * messages, the play counter, the window and the prepared process settings. A test builds a
 * LaunchHarness, puts files into its folder, calls start() and then triggers menu or toolbar
 * actions. Files that the first activation is to find must be written before start(), and a
 * changed selection or recording reaches the actions through notifySelectionChanged() or the
 * opening of a menu. The launches here end in a refusal or a failed start, so running() is
 * expected to be false wherever it is checked.
 */
#include "core/emulator/emulatorstartupinfo.h"
#include "core/options/biosinifiles.h"
#include "gui/emulator/launchcontroller.h"
#include "gui/frame/emulatorinicontroller.h"
#include "gui/frame/processrunner.h"

#include "launchharness.h"
#include "qtprint.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace kestrune {
namespace {

using test::LaunchHarness;
using test::readFile;
using test::writeFile;

// Compared as a whole, including the leading line break.
const QString kNoEmulator = QStringLiteral("\nNo Mame binary selected !");

TEST(FirstActivation, WritesAMissingMameIniAndTheBiosFiles)
{
    LaunchHarness h(true);
    h.start();
    const std::string mameIni = readFile(h.dir / "mame.ini");
    EXPECT_TRUE(mameIni.starts_with("### mame.ini ###\r\n"));
    // Names are padded with blanks to 24 characters before the value. The folder name is appended
    // directly to h.front, which therefore has to end in a separator.
    EXPECT_NE(mameIni.find("inipath                 \"" + h.front + "ini\"\r\n"), std::string::npos);
    EXPECT_NE(mameIni.find("input_directory         \"" + h.front + "inp\"\r\n"), std::string::npos);
    for (const auto &file : kBiosIniFiles)
        EXPECT_TRUE(readFile(h.dir / "ini" / std::string(file.fileName)).ends_with("bios                    default\r\n"))
            << file.fileName;
    EXPECT_TRUE(h.messages.isEmpty()) << h.messages.join(QLatin1Char('|')).toStdString();
    // The display lists were filled before: two adapters after "Auto", at least one mode.
    EXPECT_EQ(h.emulatorIni()->options().screenAdapters.size(), 2u);
    EXPECT_FALSE(h.emulatorIni()->options().displayModes.empty());
}

TEST(FirstActivation, WithoutEmulatorOnlyTheBiosFiles)
{
    LaunchHarness h(false);
    // Written before start(), which is what looks at the files. The value differs from "default",
    // so that a rewrite can be told from a file left alone.
    writeFile(h.dir / "ini" / "neogeo.ini", "### neogeo.c ###\r\n\r\n### Mame CORE misc options ###\r\nbios                    us \r\n");
    h.start();
    EXPECT_FALSE(std::filesystem::exists(h.dir / "mame.ini"));
    // One file missing rewrites all six from the reset choices, also the one that existed.
    EXPECT_TRUE(readFile(h.dir / "ini" / "neogeo.ini").ends_with("bios                    default\r\n"));
    EXPECT_TRUE(std::filesystem::exists(h.dir / "ini" / "playch10.ini"));
}

TEST(FirstActivation, ExistingFilesAreLeftAsTheyAre)
{
    LaunchHarness h(true);
    writeFile(h.dir / "mame.ini", "throttle 0\r\n");
    // All of the files have to exist, since a single missing one would cause the whole group to be
    // rewritten. Their text is no valid setting, which shows that presence alone decides.
    for (const auto &file : kBiosIniFiles)
        writeFile(h.dir / "ini" / std::string(file.fileName), "mine\r\n");
    h.start();
    EXPECT_EQ(readFile(h.dir / "mame.ini"), "throttle 0\r\n");
    EXPECT_EQ(readFile(h.dir / "ini" / "stvbios.ini"), "mine\r\n");
}

TEST(LaunchEntryPoints, WithoutEmulatorTheWarningAndNothingElse)
{
    LaunchHarness h(false);
    h.start();
    MainWindow &w = h.main();
    RunState &st = h.state();
    // Gives the selected game a recording so that the playback entry is enabled. Triggering a
    // disabled QAction does nothing, and the silence checked below would then prove nothing about
    // the launch code.
    writeFile(h.dir / "inp" / "pong", "recording");
    st.notifySelectionChanged();
    ASSERT_TRUE(w.actPlaybackRecorded->isEnabled());

    // The menu and the tool buttons warn; the playback menu entry stops silently.
    for (QAction *entry : {w.actPlayGame, w.actPlayAndRecord, w.toolbarElements[0], w.toolbarElements[1], w.toolbarElements[2]}) {
        // Cleared for each entry, so the comparison demands exactly one warning from each rather
        // than a growing list.
        h.messages.clear();
        entry->trigger();
        EXPECT_EQ(h.messages, QStringList{kNoEmulator}) << entry->text().toStdString();
    }
    h.messages.clear();
    w.actPlaybackRecorded->trigger();
    EXPECT_TRUE(h.messages.isEmpty());
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(h.launch()->running());
    EXPECT_FALSE(h.launch()->launchState().recordRequested);
    EXPECT_EQ(h.selected->played, "0");
}

TEST(LaunchEntryPoints, NoSelectedRowDoesNothingAndForgetsTheRecording)
{
    LaunchHarness h(true);
    h.start();
    MainWindow &w = h.main();
    RunState &st = h.state();
    // Dropping the row is not enough; the notification is what makes the actions follow the empty
    // selection.
    h.selected.reset();
    st.notifySelectionChanged();
    EXPECT_FALSE(w.actPlaybackRecorded->isEnabled());
    // Recording is tried before the plain start, so that a request left over from the first would
    // still be visible in recordRequested at the end.
    w.actPlayAndRecord->trigger();
    w.actPlayGame->trigger();
    // Called directly because the menu entry is disabled here, and triggering it would never reach
    // the controller.
    h.launch()->PlaybackSelectedGame();
    EXPECT_TRUE(h.messages.isEmpty());
    EXPECT_FALSE(h.launch()->launchState().recordRequested);
    EXPECT_FALSE(h.launch()->running());
    EXPECT_TRUE(w.isVisible());
}

TEST(LaunchEntryPoints, PlaybackEnabledOnlyWithARecording)
{
    LaunchHarness h(true);
    h.start();
    MainWindow &w = h.main();
    RunState &st = h.state();
    EXPECT_FALSE(w.actPlaybackRecorded->isEnabled());
    // A recording counts with or without the .inp extension. Each file is removed before the next
    // is written, so neither name can be enabled by the other.
    for (const char *name : {"pong.inp", "pong"}) {
        writeFile(h.dir / "inp" / name, "recording");
        st.notifySelectionChanged();
        EXPECT_TRUE(w.actPlaybackRecorded->isEnabled()) << name;
        std::filesystem::remove(h.dir / "inp" / name);
        st.notifySelectionChanged();
        EXPECT_FALSE(w.actPlaybackRecorded->isEnabled()) << name;
    }
    // A recording made while the row stays selected shows when a menu opens.
    writeFile(h.dir / "inp" / "pong", "recording");
    // Writing the file alone must not have updated the entry, or the signal below would prove
    // nothing.
    ASSERT_FALSE(w.actPlaybackRecorded->isEnabled());
    // The signal is emitted by hand, so no menu has to open on screen. The popup menu is used for
    // switching the entry on and the game menu for switching it off, which shows that both refresh
    // it.
    emit w.listPopupMenu->aboutToShow();
    EXPECT_TRUE(w.actPlaybackRecorded->isEnabled());
    std::filesystem::remove(h.dir / "inp" / "pong");
    emit w.menuGame->aboutToShow();
    EXPECT_FALSE(w.actPlaybackRecorded->isEnabled());

    // The tool button has checks of its own and is not tied to the menu entry: without a
    // recording a click does nothing, without an emulator it warns.
    EXPECT_TRUE(w.toolbarElements[2]->isEnabled());
    w.toolbarElements[2]->trigger();
    EXPECT_TRUE(h.messages.isEmpty());
    EXPECT_FALSE(h.launch()->running());
    EXPECT_TRUE(w.isVisible());
}

TEST(LaunchEntryPoints, PlaybackToolButtonWarnsWithoutEmulatorAndWithoutRecording)
{
    LaunchHarness h(false);
    h.start();
    MainWindow &w = h.main();
    ASSERT_FALSE(w.actPlaybackRecorded->isEnabled());
    ASSERT_TRUE(w.toolbarElements[2]->isEnabled());
    w.toolbarElements[2]->trigger();
    // Emulator and recording are both missing, and the one message is about the emulator, so that
    // check comes first.
    EXPECT_EQ(h.messages, QStringList{kNoEmulator});
}

TEST(LaunchRefused, PlayCountThatIsNoNumber)
{
    LaunchHarness h(true, {test::launchGameLine("pong", "many")});
    h.start();
    MainWindow &w = h.main();
    RunState &st = h.state();
    // Kept as a copy, so that a changed play count in the database line would show up in the
    // comparison at the end.
    const std::string line = st.database().front();
    w.actPlayGame->trigger();
    ASSERT_EQ(h.messages.size(), 1);
    EXPECT_TRUE(h.messages.first().contains(QStringLiteral("'many' is not a number"))) << h.messages.first().toStdString();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(h.launch()->running());
    EXPECT_EQ(st.database().front(), line);
}

// A shared database or a crafted list may hold any name: one with blanks or a leading '-' would
// reach the emulator as several arguments ("pong -cfg_directory .." wrote its files outside the
// folder). Such a game stays listed but is never started, by any of the three commands.
TEST(LaunchRefused, NameThatIsNoSetName)
{
    // The names cover a blank followed by an option, a leading '-', a path and a file extension.
    for (const std::string name : {"pong -cfg_directory ..", "-pong", "../pong", "pong.zip"}) {
        // The game list is handed to the harness when it is built, so each name needs a new one.
        LaunchHarness h(true, {test::launchGameLine(name)});
        h.start();
        MainWindow &w = h.main();
        const std::string line = h.state().database().front();
        w.actPlayGame->trigger();
        w.actPlayAndRecord->trigger();
        // No recording was written for this name, yet a message is expected from this call as
        // well: the name is checked before a missing recording can end the playback silently.
        h.launch()->PlaybackSelectedGame();
        ASSERT_EQ(h.messages.size(), 3) << name;
        for (const QString &message : h.messages)
            EXPECT_TRUE(message.contains(QStringLiteral("cannot be started"))) << message.toStdString();
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(h.launch()->running());
        EXPECT_FALSE(h.launch()->launchState().recordRequested);
        EXPECT_EQ(h.state().database().front(), line);
    }
}

TEST(LaunchRefused, IniFileThatCannotBeRead)
{
    LaunchHarness h(true);
    h.start();
    MainWindow &w = h.main();
    // Removed after start(), because the first activation writes a missing mame.ini and would put
    // it back.
    std::filesystem::remove(h.dir / "mame.ini");
    w.actPlayAndRecord->trigger();
    ASSERT_EQ(h.messages.size(), 1);
    EXPECT_TRUE(h.messages.first().contains(QStringLiteral("ini file cannot be read")));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(h.selected->played, "0");
    EXPECT_FALSE(h.launch()->launchState().recordRequested) << "a refused recording is not kept for the next start";
}

TEST(LaunchRefused, EmulatorThatCannotStartBringsTheWindowBack)
{
    // The harness brings no emulator of its own here; the setting names one instead, so the launch
    // gets past the "no binary selected" check.
    LaunchHarness h(false, {test::launchGameLine("pong", "7")}, [](SettingsStore &s) { s.writeText("kestruneui", "mamefile", "mame"); });
    // The file exists but holds plain text, so the failure comes from starting the process and not
    // from a missing file.
    writeFile(h.dir / "mame", "not a program");
    h.start();
    MainWindow &w = h.main();
    RunState &st = h.state();
    // Guards the setup: with no emulator selected there would also be one message, but for another
    // reason.
    ASSERT_EQ(st.emulatorFile(), QStringLiteral("mame"));
    h.emulatorIni()->options().renderer = Renderer::none;
    const std::string line = st.database().front();
    w.actPlayGame->trigger();
    ASSERT_EQ(h.messages.size(), 1);
    EXPECT_TRUE(h.messages.first().contains(h.state().frontDir() + QStringLiteral("mame"))) << h.messages.first().toStdString();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(h.launch()->running());
    EXPECT_EQ(h.selected->played, "7") << "a start that never ran is not counted";
    EXPECT_EQ(st.database().front(), line);
    // The start got as far as the console settings of a run without video.
    const EmulatorStartupInfo &info = st.mame()->startupInfo();
    EXPECT_EQ(info.title, "pong");
    EXPECT_FALSE(info.redirectConsole);
    EXPECT_FALSE(info.passShowState);
    // This text and the argument list below are separate results: the text has the quoted program
    // name and the game, while -inipath, with two folders joined by ';', appears in the arguments
    // alone.
    EXPECT_EQ(st.mame()->commandLine(), QStringLiteral("\"mame\"  pong"));
    EXPECT_EQ(st.mame()->arguments(),
              (QStringList{QStringLiteral("pong"), QStringLiteral("-inipath"),
                           QString::fromStdString(h.dir.path().string() + ";" + h.front + "ini")}));
}

TEST(LaunchRefused, PlaybackThatCannotStartChangesNoCounterAndShowsTheWindow)
{
    // "Show Commandline" ticked: a playback without video still gets its own console.
    LaunchHarness h(false, {test::launchGameLine("pong", "7", "01:02:03")}, [](SettingsStore &s) {
        s.writeText("kestruneui", "mamefile", "mame");
        s.writeText("kestruneui", "showcommand", "1");
    });
    writeFile(h.dir / "mame", "not a program");
    h.start();
    MainWindow &w = h.main();
    RunState &st = h.state();
    ASSERT_EQ(st.emulatorFile(), QStringLiteral("mame"));
    // The recording and the notification must come before the trigger, as the playback entry stays
    // disabled without them.
    writeFile(h.dir / "inp" / "pong.inp", "recording");
    st.notifySelectionChanged();
    h.emulatorIni()->options().renderer = Renderer::none;
    // Stopped beforehand so that a playback which restarted the cycling would be noticed.
    st.cycleTimer()->stop();
    w.actPlaybackRecorded->trigger();
    ASSERT_EQ(h.messages.size(), 1);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(h.launch()->running());
    EXPECT_FALSE(st.cycleTimer()->isActive()) << "a playback leaves the cycling as it is";
    // Count and time were given values other than zero, so a reset would be seen as well as an
    // increase.
    EXPECT_EQ(h.selected->played, "7");
    EXPECT_EQ(h.selected->playtime, "01:02:03");
    // Playback passes the name of the recording file, extension included, and not the game name.
    EXPECT_EQ(st.mame()->commandLine(), QStringLiteral("\"mame\" -playback pong.inp"));
    const EmulatorStartupInfo &info = st.mame()->startupInfo();
    EXPECT_EQ(info.title, "pong");
    EXPECT_FALSE(info.passShowState);
    EXPECT_FALSE(info.redirectConsole);
}

TEST(LaunchState, ShowCommandlineAtStartAndFromThePreferences)
{
    LaunchHarness h(true, {test::launchGameLine("pong")}, [](SettingsStore &s) { s.writeText("kestruneui", "showcommand", "1"); });
    h.start();
    RunState &st = h.state();
    // Compares the complete structure, so a change in any member fails. Against the second
    // comparison below, three of the eight values differ: the show state goes from normal to
    // hidden and two flags go from false to true.
    EXPECT_EQ(st.mame()->startupInfo(), (EmulatorStartupInfo{"", ShowState::normal, true, false, true, 600, 400, false}));
    // With "Show Commandline" ticked a window line of any value shows the console.
    writeFile(h.dir / "ini" / "pong.ini", "window                  0\r\n");
    ASSERT_TRUE(h.launch()->ApplyWindowOption());
    EXPECT_EQ(st.mame()->startupInfo().showState, ShowState::normal);
    // The new choice takes effect in the prepared startup settings at once, without another
    // start().
    h.launch()->preferencesConfirmed(false);
    EXPECT_EQ(st.mame()->startupInfo(), (EmulatorStartupInfo{"", ShowState::hidden, true, true, true, 600, 400, true}));
}

} // namespace
} // namespace kestrune
