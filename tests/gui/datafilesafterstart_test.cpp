#include "core/database/gameinfo.h"
#include "core/settings/settingsdefaults.h"
#include "core/settings/settingsstore.h"
#include "core/text/textfile.h"
#include "gui/app/appwindows.h"
#include "gui/app/mainwindow.h"
#include "gui/frame/messages.h"
#include "gui/frame/runstate.h"
#include "gui/frame/startupsequence.h"
#include "gui/gamelist/gamelistcontroller.h"
#include "gui/media/historycontroller.h"
#include "gui/media/infotextpane.h"

#include "tempdir.h"

#include <QAbstractItemView>
#include <QAction>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrune {
namespace {

using test::TempDir;
using test::writeFile;

const char *const kHistory = "$info=pacman,\r\n$bio\r\n\r\nPac-Man history.\r\n$end\r\n";
const char *const kMameinfo = "$info=pacman\r\n$mame\r\nPac-Man notes.\r\n$end\r\n";
const QString kShown = QStringLiteral("\n\nPac-Man history.\n\n\nPac-Man notes.");

// The history and mameinfo.dat texts are read while the window is already up: during the
// start-up they are not read at all, and what shows them fills in by itself once they are,
// with the text a refresh of the same row gives.
TEST(DataFilesAfterStart, TheTextsReachThePanesAndEntriesWithoutAClick)
{
    for (const bool combined : {false, true}) {
        SCOPED_TRACE(combined ? "combined pane" : "History tab");
        TempDir dir;
        SettingsStore store(dir / "ini" / "kestrune.ini");
        WriteFirstRunDefaults(store, dir.path().string() + "/", "");
        store.writeText(kUiSection, "tabselect", combined ? "0" : "1");
        store.writeText(kUiSection, "showtabs", combined ? "0" : "1");
        std::filesystem::create_directories(store.path().parent_path());
        ASSERT_TRUE(store.flush());
        Tgameinfo pacman;
        pacman.availability = "0";
        pacman.description = "Pac-Man";
        pacman.year = "1980";
        pacman.video = "Raster";
        pacman.played = "0";
        pacman.playtime = "00:00:00";
        pacman.romname = "pacman";
        pacman.sourcefile = "pacman.cpp";
        pacman.status = "0";
        writeFile(dir / "ini" / "kestrune.dat", FullGameLine(pacman) + "\r\n");
        writeFile(dir / "history.dat", kHistory);
        writeFile(dir / "mameinfo.dat", kMameinfo);

        Messages::setMessageHandler([](QMessageBox::Icon, const QString &, const QString &) {});
        AppWindows windows(QString::fromStdString(dir.path().string()));
        windows.createAll();
        bool readDuringStart = true;
        windows.sequence->add(StartupSequence::Activation::DataFiles,
                              [&] { readDuringStart = windows.state->dataFilesRead(); });
        windows.showMain();
        ASSERT_TRUE(QTest::qWaitFor([&] { return windows.state->activationDone(); }, 5000));
        EXPECT_FALSE(readDuringStart);

        ASSERT_EQ(windows.gameList->selectedRow(), 0);
        InfoTextPane *pane = combined ? windows.history->historyscherm2() : windows.history->historyscherm();
        // Nothing asks for the texts here: the panes must get them on their own.
        EXPECT_TRUE(QTest::qWaitFor([&] { return pane->shownText() == kShown; }, 5000))
            << pane->shownText().toStdString();
        EXPECT_TRUE(pane->isVisible());
        EXPECT_TRUE(windows.frame->actShowDriverInfo->isEnabled());
        EXPECT_TRUE(windows.frame->toolbarElements[10]->isVisible()) << "the Game Driver Info button";

        // The same text as a refresh of the row gives now.
        pane->clear();
        windows.gameList->selectRow(0);
        QTest::keyRelease(windows.gameList->currentView(), Qt::Key_Down);
        if (combined)
            windows.history->BuildInfoTextBelowScreenshot();
        EXPECT_EQ(pane->shownText(), kShown);
        Messages::setMessageHandler({});
    }
}

} // namespace
} // namespace kestrune
