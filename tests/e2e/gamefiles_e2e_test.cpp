/*
 * Drives the main window through two game starts, one picked at random from a list with
 * unavailable rows and one that records. The harness holds the window, database and folders, and
 * each start must finish before its counter or its recording is checked. The recording left by the
 * second start is then deleted through the dialog, so the status panel and the trash folder depend
 * on the steps before them.
 */
#include "core/emulator/recordingfile.h"
#include "gui/emulator/deleterecordingdialog.h"
#include "gui/emulator/gamefilescontroller.h"
#include "gui/emulator/launchcontroller.h"
#include "gui/frame/processrunner.h"

#include "launchharness.h"
#include "qtprint.h"
#include "trashfolder.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kestrune {
namespace {

using test::launchGameLine;
using test::LaunchHarness;
using test::writeHeadlessGameIni;

// Overwrites the first character of a normal game line with '1' and the last with the first
// character of status, so "2" turns the line for "aaagone" into one that ends in 2.
std::string unavailableLine(const std::string &romname, const std::string &status)
{
    std::string line = launchGameLine(romname);
    line[0] = '1';
    line.back() = status[0];
    return line;
}

TEST(GameFilesEndToEnd, ControllerRandomStartAndTheRecordingsIndicator)
{
    LaunchHarness h(true,
                    {unavailableLine("aaagone", "2"), launchGameLine("pong"), unavailableLine("baddisk", "6"),
                     launchGameLine("breakout"), unavailableLine("badrom", "5")},
                    [](SettingsStore &s) {
                        s.writeText("kestruneui", "list", "0");
                        s.writeText("kestruneui", "showbadroms", "1");
                    });
    // Either game can be the random pick, so both need their ini file.
    writeHeadlessGameIni(h, "pong");
    writeHeadlessGameIni(h, "breakout");
    const test::TrashInTestFolder trash(h.dir.path());
    h.start(true);
    RunState &st = h.state();
    // One spy serves both starts, because wait() returns on the next signal after it is called.
    QSignalSpy finished(h.launch(), &LaunchController::gameFinished);
    auto *table = h.main().findChild<QTableView *>(QStringLiteral("gameviewDetails"));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(h.gameList()->listed().count(), 5);

    // Key "2" of an X-Arcade stick picks a random playable game and starts it.
    st.preferences().xarcadeNav = true;
    // An unavailable row is selected first, so starting the selected row instead of a random one
    // would fail the name check below.
    h.gameList()->selectRow(h.gameList()->listed().findRomName("aaagone"));
    QTest::keyClick(table, Qt::Key_2);
    ASSERT_TRUE(h.launch()->running()) << h.messages.join(QLatin1Char('|')).toStdString();
    // Copied as text because the selection moves to another row later in the test.
    const std::string started = st.selectedGame()->romname;
    EXPECT_TRUE(started == "pong" || started == "breakout") << started;
    EXPECT_TRUE(st.mame()->arguments().contains(QString::fromStdString(started)));
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(h.databaseRecord(started).played, "1");
    for (const char *other : {"aaagone", "baddisk", "badrom"})
        EXPECT_EQ(h.databaseRecord(other).played, "0") << other;
    st.preferences().xarcadeNav = false;

    // A recording made by the emulator shows in the status bar and goes to the trash.
    h.gameList()->selectRow(h.gameList()->listed().findRomName("pong"));
    h.main().actPlayAndRecord->trigger();
    ASSERT_TRUE(h.launch()->running());
    ASSERT_TRUE(finished.wait(60000));
    const auto recording = FindRecording(h.front + "inp", "pong");
    ASSERT_TRUE(recording.has_value());
    h.windows->gameFiles->RefreshFileIndicators();
    EXPECT_EQ(h.main().statusPanel(3)->text(), QStringLiteral("INP : Yes"));

    // Queued before the trigger, because the action returns only once the dialog is answered: the
    // recording is checked right after it. The callback runs inside the dialog's own event loop
    // and presses the button there.
    QTimer::singleShot(0, h.windows->deleteRecording, [&h] {
        ASSERT_TRUE(QTest::qWaitFor([&h] { return h.windows->deleteRecording->isVisible(); }, 5000));
        h.windows->deleteRecording->acceptButton()->click();
    });
    h.main().actDeleteRecordedGame->trigger();
    EXPECT_FALSE(FindRecording(h.front + "inp", "pong").has_value());
    EXPECT_TRUE(std::filesystem::exists(h.dir / "share" / "Trash" / "files" / *recording));
    EXPECT_EQ(h.main().statusPanel(3)->text(), QStringLiteral("INP : N/A"));
}

} // namespace
} // namespace kestrune
