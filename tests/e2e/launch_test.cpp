#include "core/emulator/launchplan.h"
#include "core/emulator/recordingfile.h"
#include "core/options/emulatoriniwrite.h"
#include "gui/emulator/launchcontroller.h"
#include "gui/emulator/processrunner.h"

#include "launchharness.h"
#include "qtprint.h"

#include <QAction>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace kestrune {
namespace {

using test::launchGameLine;
using test::LaunchHarness;

// pong needs no ROM: its own ini file, written by our writer, makes the run headless and
// lets it end by itself after two emulated seconds.
void writeHeadlessGameIni(const LaunchHarness &h)
{
    OptionSet options;
    ResetOptions(options);
    options.renderer = Renderer::none;
    options.frames = "2";
    EmulatorFolders folders;
    folders.inipath = h.front + "ini";
    OptionsContext context;
    context.target = OptionsTarget::Game;
    context.frontDir = h.front;
    context.romname = "pong";
    const auto written = WriteEmulatorIni(context, options, folders);
    ASSERT_TRUE(written.ok) << written.error;
}

std::uint64_t playTime(const Tgameinfo &game)
{
    return ParsePlayTime(game.playtime).value_or(~0ULL);
}

TEST(GameLaunch, PlainRecordingAndPlaybackRunsOfTheRealEmulator)
{
    LaunchHarness h(true, {launchGameLine("pong"), launchGameLine("breakout")});
    writeHeadlessGameIni(h);
    h.start(true);
    MainWindow &w = h.main();
    // The game list selected its top row; that record is what starts.
    ASSERT_NE(w.selectedGame(), nullptr);
    ASSERT_EQ(w.selectedGame()->romname, "pong");
    ASSERT_TRUE(std::filesystem::exists(h.dir / "mame.ini")) << "written at the first activation";
    QSignalSpy finished(w.launch(), &LaunchController::gameFinished);

    // A plain start: counted at once, timed at the end.
    QElapsedTimer wall;
    wall.start();
    w.actPlayGame->trigger();
    ASSERT_TRUE(w.launch()->running()) << h.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.mame()->commandLine(), QStringLiteral("\"mame\"  pong"));
    EXPECT_EQ(w.mame()->startupInfo().title, "pong");
    // The console follows the options dialog's renderer, which is the reset one here.
    EXPECT_TRUE(w.mame()->startupInfo().redirectConsole);
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_TRUE(w.isVisible());
    Tgameinfo line = h.databaseRecord("pong");
    EXPECT_EQ(line.played, "1");
    EXPECT_EQ(w.selectedGame()->played, "1") << "the list shows the new count";
    EXPECT_GE(playTime(line), 1000u) << line.playtime;
    // The counted time cannot exceed the run as this test saw it (rounded up to a whole
    // second); a loaded machine makes the run itself longer than its one emulated second.
    EXPECT_LE(playTime(line), static_cast<std::uint64_t>(wall.elapsed()) + 1000u) << line.playtime;
    const std::uint64_t afterPlain = playTime(line);
    EXPECT_FALSE(w.actPlaybackRecorded->isEnabled());

    // A recording start leaves the recording in the input folder.
    w.actPlayAndRecord->trigger();
    ASSERT_TRUE(w.launch()->running());
    EXPECT_EQ(w.mame()->commandLine(), QStringLiteral("\"mame\"  pong -rec pong"));
    EXPECT_EQ(w.mame()->startupInfo().title, "pong -rec pong");
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_TRUE(w.isVisible());
    const auto recording = FindRecording(h.front + "inp", "pong");
    ASSERT_TRUE(recording.has_value());
    line = h.databaseRecord("pong");
    EXPECT_EQ(line.played, "2");
    EXPECT_GE(playTime(line), afterPlain + 1000);
    EXPECT_TRUE(w.actPlaybackRecorded->isEnabled());

    // The playback changes no counter but still rewrites the line.
    const std::string before = w.database().front();
    w.actPlaybackRecorded->trigger();
    ASSERT_TRUE(w.launch()->running());
    EXPECT_EQ(w.mame()->commandLine(), QStringLiteral("\"mame\" -playback ") + QString::fromStdString(*recording));
    EXPECT_EQ(w.mame()->arguments().mid(0, 3),
              (QStringList{QStringLiteral("-playback"), QString::fromStdString(*recording), QStringLiteral("pong")}));
    EXPECT_FALSE(w.isVisible());
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.database().front(), before);
    EXPECT_TRUE(h.messages.isEmpty()) << h.messages.join(QLatin1Char('|')).toStdString();
}

} // namespace
} // namespace kestrune
