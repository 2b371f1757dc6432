/*
 * Drives the whole front end against a real emulator: a script builds a demo folder, the main
 * window starts on it, and the game list is built twice, at first start and again through the menu
 * action. Modal dialogs would hold the test up, so a polling timer answers them from inside the
 * running event loop and leaves its findings in shared counters. The checks then compare three
 * views of the same data: the database file on disk, the rows of the list model and the database
 * in memory. The second pass must reproduce what the first one made.
 */
#include "core/database/gamedatabase.h"
#include "core/gamelist/gamelistcolumns.h"
#include "core/settings/settingsdefaults.h"
#include "gui/app/appwindows.h"
#include "gui/app/mainwindow.h"
#include "gui/database/taskdialog.h"
#include "gui/frame/emulatorinicontroller.h"
#include "gui/frame/runstate.h"
#include "gui/gamelist/gamelistcontroller.h"
#include "gui/gamelist/gamelistmodel.h"

#include "tempdir.h"

#include <QAction>
#include <QHeaderView>
#include <QTableView>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace kestrune {
namespace {

namespace fs = std::filesystem;
using ::testing::StartsWith;

// Scans from the top and returns a copy of the first line whose set name matches. An unknown name
// gives an empty string, which the BIOS check below relies on.
std::string lineOf(const DatabaseList &lines, std::string_view romname)
{
    // The field comes back with its bars, so "pong" is compared as "|pong|" and a longer name that
    // merely contains it can't match.
    const std::string key = "|" + std::string(romname) + "|";
    for (const std::string &line : lines) {
        if (SetNameField(line) == key)
            return line;
    }
    return {};
}

// The demo folder the README's first command makes, with the real emulator's full list: first
// through the wizard, then through "Initialize Roms".
TEST(RomFlowsWithRealEmulator, WizardThenInitializeRomsOnTheFullList)
{
    if (!fs::exists("/usr/games/mame"))
        GTEST_SKIP() << "no /usr/games/mame";
    test::TempDir front;
    // The single quotes keep a space in either path from splitting the shell's arguments.
    const std::string makeDemo = std::string("bash '") + KESTRUNE_SOURCE_DIR + "/scripts/make-demo-folder.sh' '"
        + front.path().string() + "'";
    ASSERT_EQ(std::system(makeDemo.c_str()), 0) << makeDemo;
    ASSERT_TRUE(fs::is_symlink(front / "mame"));

    // The timer's lambda holds these by reference, so they are declared before the timer and
    // outlive it.
    int wizardClicks = 0;
    int okClicks = 0;
    QStringList progressSeen;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // The counter limits this to one click, so later polls leave the dialog alone while it is
        // still up.
        if (modal->objectName() == QLatin1String("TForm5") && wizardClicks == 0) {
            ++wizardClicks;
            QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("Button2")), Qt::LeftButton);
        } else if (modal->objectName() == QLatin1String("scannen")) {
            auto *box = static_cast<TaskDialog *>(modal);
            // Sampled every 20 ms, so the same text can appear many times, and a step shorter than
            // that can be missed. That is why the check on the running steps further down accepts
            // either of two texts.
            progressSeen << box->instruction();
            auto *ok = modal->findChild<QPushButton *>(QStringLiteral("ok"));
            // The button is polled until it becomes enabled; clicking it earlier would have no
            // effect.
            if (ok->isEnabled()) {
                ++okClicks;
                QTest::mouseClick(ok, Qt::LeftButton);
            }
        }
    });
    poll.start();

    AppWindows windows(QString::fromStdString(front.path().string()));
    windows.createAll();
    windows.showMain();
    // Waiting this way keeps events running, so the timer can answer the dialogs meanwhile. The
    // limit is 300,000 ms, five minutes, for the full list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return windows.state->activationDone(); }, 300000));
    EXPECT_EQ(wizardClicks, 1);

    DatabaseList lines;
    ASSERT_TRUE(LoadDatabase(DatabasePath(front.path()), lines));
    // That leaves out 5,922 machines: 45,294 - 5,922 = 39,372.
    EXPECT_EQ(lines.size(), 39372u); // 45,294 machines less devices, non-runnable ones and BIOS sets
    for (const char *game : {"pong", "breakout"})
        EXPECT_THAT(lineOf(lines, game), StartsWith("0|")) << game; // needs no files: available
    // The demo's own catver.ini and nplayers.ini fill their fields.
    EXPECT_THAT(lineOf(lines, "pong"), StartsWith("0|Pong (Rev E) [TTL]|Atari|Sports / Tennis|1972|"));
    EXPECT_THAT(lineOf(lines, "pong"), ::testing::HasSubstr("|.145|atari/pong.cpp|2P sim|0|00:00:00||pong|0"));
    // The list shows the available games, the two among them, with the Category column.
    GameListModel *model = windows.gameList->model();
    // Read from the model rather than the file, because the list filters: pacman has a line in the
    // database, but with status 1, so it must not be listed.
    QStringList listed;
    for (int row = 0; row < model->rowCount(); ++row)
        listed << model->index(row, static_cast<int>(GameColumn::RomName)).data().toString();
    EXPECT_TRUE(listed.contains(QStringLiteral("pong")));
    EXPECT_TRUE(listed.contains(QStringLiteral("breakout")));
    EXPECT_FALSE(listed.contains(QStringLiteral("pacman")));
    EXPECT_FALSE(windows.gameList->detailsView()->horizontalHeader()->isSectionHidden(
        static_cast<int>(GameColumn::Category)));
    EXPECT_THAT(lineOf(lines, "pacman"), StartsWith("1|"));
    EXPECT_TRUE(lineOf(lines, "neogeo").empty()); // a BIOS set
    SettingsStore &settings = windows.state->settings();
    EXPECT_THAT(settings.readText(kUiSection, "mameversion"), StartsWith("M.A.M.E. build : 0.251"));

    // "Initialize Roms" on the same folder reads the ROM folders from mame.ini.
    if (!fs::exists(front / "mame.ini"))
        test::writeFile(front / "mame.ini", "rompath                   roms\r\n");
    // Copied before the rebuild, so the new line can be compared with the old one field for field.
    const std::string pong = lineOf(windows.state->database(), "pong");
    windows.main->actInitializeRoms->trigger();
    // Checked right after the trigger without waiting, so the action must return after its dialog
    // has closed. The count covers both passes.
    EXPECT_EQ(okClicks, 1);
    EXPECT_TRUE(progressSeen.contains(QStringLiteral("Done!")));
    // The box kept processing events while the audit and the build ran.
    EXPECT_TRUE(progressSeen.contains(QStringLiteral("Verifying roms...")) || progressSeen.contains(QStringLiteral("Building database...")))
        << progressSeen.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(windows.state->database().size(), 39372u);
    EXPECT_EQ(lineOf(windows.state->database(), "pong"), pong);
    EXPECT_THAT(windows.main->statusPanel(4)->text().toStdString(), StartsWith("M.A.M.E. build : 0.251"));
    windows.main->close();
}

} // namespace
} // namespace kestrune
