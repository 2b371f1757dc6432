#include "core/emulator/launchplan.h"
#include "core/emulator/recordingfile.h"
#include "core/options/emulatoriniwrite.h"
#include "gui/emulator/launchcontroller.h"
#include "gui/frame/processrunner.h"

#include "launchharness.h"
#include "qtprint.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace kestrune {
namespace {

using test::launchGameLine;
using test::LaunchHarness;
using test::writeHeadlessGameIni;

std::uint64_t playTime(const Tgameinfo &game)
{
    return ParsePlayTime(game.playtime).value_or(~0ULL);
}

TEST(GameLaunch, PlainRecordingAndPlaybackRunsOfTheRealEmulator)
{
    LaunchHarness h(true, {launchGameLine("pong"), launchGameLine("breakout")},
                    [](SettingsStore &s) { s.writeText("kestruneui", "cycle", "1"); });
    writeHeadlessGameIni(h);
    h.start(true);
    MainWindow &w = h.main();
    RunState &st = h.state();
    // The game list selected its top row; that record is what starts.
    ASSERT_NE(st.selectedGame(), nullptr);
    ASSERT_EQ(st.selectedGame()->romname, "pong");
    ASSERT_TRUE(std::filesystem::exists(h.dir / "mame.ini")) << "written at the first activation";
    QSignalSpy finished(h.launch(), &LaunchController::gameFinished);

    // A plain start: counted at once, timed at the end. The cycle timer rests while the game
    // runs and cycles again afterwards.
    st.cycleTimer()->start();
    QElapsedTimer wall;
    wall.start();
    // Enter in the list, the way a player starts a game.
    auto *table = w.findChild<QTableView *>(QStringLiteral("gameviewDetails"));
    ASSERT_NE(table, nullptr);
    QTest::keyClick(table, Qt::Key_Return);
    ASSERT_TRUE(h.launch()->running()) << h.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(st.cycleTimer()->isActive());
    EXPECT_EQ(st.mame()->commandLine(), QStringLiteral("\"mame\"  pong"));
    EXPECT_EQ(st.mame()->startupInfo().title, "pong");
    // The console follows the options dialog's renderer, which is the reset one here.
    EXPECT_TRUE(st.mame()->startupInfo().redirectConsole);
    ASSERT_TRUE(finished.wait(60000));
    std::uint64_t wallMs = static_cast<std::uint64_t>(wall.elapsed());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(st.cycleTimer()->isActive());
    Tgameinfo line = h.databaseRecord("pong");
    EXPECT_EQ(line.played, "1");
    EXPECT_EQ(st.selectedGame()->played, "1") << "the list shows the new count";
    // Two emulated seconds at throttled speed take at least two real ones; the whole seconds
    // counted cannot exceed what the test itself saw pass (about 00:00:02 on an idle machine,
    // more while other work loads it).
    EXPECT_GE(playTime(line), 2000u) << line.playtime;
    EXPECT_LE(playTime(line), wallMs) << line.playtime;
    const std::uint64_t afterPlain = playTime(line);
    EXPECT_FALSE(w.actPlaybackRecorded->isEnabled());
    EXPECT_EQ(w.statusPanel(3)->text(), QStringLiteral("INP : N/A"));
    emit w.menuGame->aboutToShow();
    EXPECT_FALSE(w.actDeleteRecordedGame->isEnabled());

    // A recording start leaves the recording in the input folder.
    wall.restart();
    w.actPlayAndRecord->trigger();
    ASSERT_TRUE(h.launch()->running());
    EXPECT_FALSE(st.cycleTimer()->isActive());
    EXPECT_EQ(st.mame()->commandLine(), QStringLiteral("\"mame\"  pong -rec pong"));
    EXPECT_EQ(st.mame()->startupInfo().title, "pong -rec pong");
    ASSERT_TRUE(finished.wait(60000));
    wallMs = static_cast<std::uint64_t>(wall.elapsed());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(st.cycleTimer()->isActive());
    const auto recording = FindRecording(h.front + "inp", "pong");
    ASSERT_TRUE(recording.has_value());
    line = h.databaseRecord("pong");
    EXPECT_EQ(line.played, "2");
    EXPECT_GE(playTime(line), afterPlain + 2000) << line.playtime;
    EXPECT_LE(playTime(line), afterPlain + wallMs) << line.playtime;
    EXPECT_TRUE(w.actPlaybackRecorded->isEnabled());
    // The panels and the Game menu know the recording at once, before any click on the row.
    EXPECT_EQ(w.statusPanel(3)->text(), QStringLiteral("INP : Yes"));
    EXPECT_EQ(w.statusPanel(2)->text(), QStringLiteral("INI : Yes"));
    EXPECT_TRUE(w.actDeleteRecordedGame->isEnabled());
    emit w.menuGame->aboutToShow();
    EXPECT_TRUE(w.actDeleteRecordedGame->isEnabled()) << "the Game menu reads the panel";

    // The playback changes no counter but still rewrites the line.
    const std::string before = st.database().front();
    w.actPlaybackRecorded->trigger();
    ASSERT_TRUE(h.launch()->running());
    EXPECT_EQ(st.mame()->commandLine(), QStringLiteral("\"mame\" -playback ") + QString::fromStdString(*recording));
    EXPECT_EQ(st.mame()->arguments().mid(0, 3),
              (QStringList{QStringLiteral("-playback"), QString::fromStdString(*recording), QStringLiteral("pong")}));
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(st.cycleTimer()->isActive()) << "a playback leaves the cycling as it is";
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(st.database().front(), before);
    EXPECT_TRUE(h.messages.isEmpty()) << h.messages.join(QLatin1Char('|')).toStdString();
}

// Our standard error goes to a file while the object lives (the terminal a player started us
// from, as "Show Commandline" sees it).
class CapturedStderr
{
public:
    explicit CapturedStderr(const std::filesystem::path &file)
        : m_file(file)
    {
        std::fflush(stderr);
        m_saved = ::dup(2);
        m_out = std::fopen(file.c_str(), "w");
        ::dup2(::fileno(m_out), 2);
    }
    ~CapturedStderr() { release(); }
    std::string release()
    {
        if (m_out) {
            std::fflush(stderr);
            ::dup2(m_saved, 2);
            ::close(m_saved);
            std::fclose(m_out);
            m_out = nullptr;
        }
        return test::readFile(m_file);
    }

private:
    std::filesystem::path m_file;
    std::FILE *m_out = nullptr;
    int m_saved = -1;
};

// A game whose ROM files are missing: the emulator ends at once with its error. Neither the
// play nor the time is counted, the line stays as it was, and the player reads why, in the
// emulator's own words; with "Show Commandline" ticked they also reach our standard error.
TEST(GameLaunch, AGameTheEmulatorCannotRunIsNotCountedAndSaysWhy)
{
    LaunchHarness h(true, {launchGameLine("galaga", "5", "01:00:00")});
    std::filesystem::create_directories(h.dir / "roms");
    h.start(true);
    // With the installed emulator's shader folder in mame.ini, its automatic renderer opens a
    // display before it looks for the files; there is none here.
    writeHeadlessGameIni(h, "galaga");
    MainWindow &w = h.main();
    RunState &st = h.state();
    ASSERT_NE(st.selectedGame(), nullptr);
    ASSERT_EQ(st.selectedGame()->romname, "galaga");
    const std::string before = st.database().front();
    QSignalSpy finished(h.launch(), &LaunchController::gameFinished);

    for (const bool showCommand : {false, true}) {
        h.messages.clear();
        st.preferences().showCommand = showCommand;
        CapturedStderr terminal(h.dir / "stderr.txt");
        w.actPlayGame->trigger();
        ASSERT_TRUE(h.launch()->running()) << h.messages.join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(finished.wait(60000));
        const std::string echoed = terminal.release();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(st.database().front(), before) << showCommand;
        EXPECT_EQ(st.selectedGame()->played, "5") << "the list shows the old count";
        EXPECT_EQ(st.selectedGame()->playtime, "01:00:00");
        ASSERT_EQ(h.messages.size(), 1) << h.messages.join(QLatin1Char('|')).toStdString();
        const std::string message = h.messages.front().toStdString();
        for (const char *part : {"galaga", "exit code", "Required files are missing, the machine cannot be run.",
                                 "NOT FOUND", "not counted"})
            EXPECT_NE(message.find(part), std::string::npos) << part << "\n" << message;
        EXPECT_EQ(echoed.find("Required files are missing") != std::string::npos, showCommand) << echoed;
    }
}

// A normal end with a stored play time that cannot be read: the play counts, the stored text
// is kept, and the player is told which game's time could not be read.
TEST(GameLaunch, AnUnreadablePlayTimeIsKeptAndTold)
{
    LaunchHarness h(true, {launchGameLine("pong", "3", "1:2")});
    writeHeadlessGameIni(h);
    h.start(true);
    QSignalSpy finished(h.launch(), &LaunchController::gameFinished);
    h.main().actPlayGame->trigger();
    ASSERT_TRUE(h.launch()->running()) << h.messages.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(finished.wait(60000));
    const Tgameinfo line = h.databaseRecord("pong");
    EXPECT_EQ(line.played, "4");
    EXPECT_EQ(line.playtime, "1:2");
    ASSERT_EQ(h.messages.size(), 1);
    EXPECT_TRUE(h.messages.front().contains(QStringLiteral("pong"))) << h.messages.front().toStdString();
    EXPECT_TRUE(h.messages.front().contains(QStringLiteral("could not be read"))) << h.messages.front().toStdString();
}

} // namespace
} // namespace kestrune
