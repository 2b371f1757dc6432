/*
 * Runs the real main window on a throwaway front-end folder and checks what the selected game puts
 * on the history panes, the details window and the driver window. Harness writes settings, a game
 * database and data files such as history.dat into that folder, then starts the window and waits
 * for its activation. A test moves the selection, usually with choose(), and reads the texts,
 * links and status panels that follow. Windows that block while they are open are inspected
 * through whileModal(), which queues its check before it opens them. Rows count the records in the
 * order the test passed them.
 */
#include "core/database/gameinfo.h"
#include "core/settings/settingsdefaults.h"
#include "core/settings/settingsstore.h"
#include "core/text/textfile.h"
#include "gui/app/appwindows.h"
#include "gui/app/mainwindow.h"
#include "gui/frame/messages.h"
#include "gui/frame/runstate.h"
#include "gui/gamelist/gamelistcontroller.h"
#include "gui/gamelist/gamelistmodel.h"
#include "gui/media/driverinfodialog.h"
#include "gui/media/gamedetailsdialog.h"
#include "gui/media/historycontroller.h"
#include "gui/media/imagepane.h"
#include "gui/media/infotextpane.h"
#include "gui/media/paneareacontroller.h"
#include "gui/preferences/preferencescontroller.h"
#include "gui/view/panetabscontroller.h"

#include "qtprint.h"
#include "tempdir.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QDesktopServices>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace kestrune {
namespace {

using test::TempDir;
using test::writeFile;

// Records the addresses the desktop was asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    // Addresses in the order they were opened; a test clears the list before the step it wants to
    // look at.
    QStringList opened;

public slots:
    // QDesktopServices finds this slot by the name "open" given to setUrlHandler, so renaming it
    // means changing that string too. The meta-object code it needs comes from the
    // history_test.moc include at the end.
    void open(const QUrl &url) { opened << url.toString(); }
};

// Builds a record with nearly every field the tests look at. An empty cloneof stands for a game
// without a parent, and the controls are left unset; the details window shows both as "N/A".
Tgameinfo record(const std::string &rom, const std::string &cloneof = {})
{
    Tgameinfo r;
    r.availability = "0";
    r.description = "Game " + rom;
    r.manufacturer = "Maker";
    r.year = "1981";
    r.sound = "Mono";
    r.video = "Raster";
    r.orientation = "Vertical";
    r.frequency = "60";
    r.sourcefile = "namco/pacman.cpp";
    r.players = "2";
    r.played = "0";
    r.playtime = "00:00:00";
    r.cloneof = cloneof;
    r.romname = rom;
    r.status = "0";
    r.driverstatus = "good";
    r.emulation = "GOOD";
    r.graphicstatus = "imperfect";
    r.colorstatus = "good";
    r.soundstatus = "preliminary";
    return r;
}

// A front-end folder from an earlier run: the settings, a database of the given games and the
// data files given; the window started and activated on it.
class Harness
{
public:
    Harness(const std::vector<Tgameinfo> &games, const std::vector<std::pair<const char *, std::string>> &files,
            const std::function<void(SettingsStore &)> &settings = {})
    {
        // The whole folder has to be on disk before AppWindows is made from its path: settings
        // first, then the database, then the data files.
        SettingsStore store(m_dir / "ini" / "kestrune.ini");
        WriteFirstRunDefaults(store, m_dir.path().string() + "/", "");
        // The History tab is the one shown (the first-run default is the combined pane).
        store.writeText(kUiSection, "tabselect", "1");
        store.writeText(kUiSection, "showtabs", "1");
        // The test's own settings come last, so they win over the values above: the combined
        // pane's test turns showtabs from "1" back to "0" here.
        if (settings)
            settings(store);
        // The ini folder does not exist in a fresh temporary folder, and flush() writes the
        // settings file into it.
        std::filesystem::create_directories(store.path().parent_path());
        EXPECT_TRUE(store.flush());
        std::vector<std::string> lines;
        for (const Tgameinfo &g : games)
            lines.push_back(FullGameLine(g));
        // One line per record, in the order given. With pacman, puckman, galaga the rows are 0, 1
        // and 2, and the tests' row numbers count on that.
        writeFile(m_dir / "ini" / "kestrune.dat", joinCrLf(lines));
        for (const auto &[name, content] : files)
            writeFile(m_dir / name, content);
        // Set before the windows are created, so that a message during the start is recorded too
        // and goes to the list.
        Messages::setMessageHandler([this](QMessageBox::Icon, const QString &, const QString &text) { messages << text; });
        windows = std::make_unique<AppWindows>(QString::fromStdString(m_dir.path().string()));
        windows->createAll();
        windows->showMain();
        // The activation finishes in the event loop, so the loop runs here for up to five seconds.
        // This is an EXPECT because GoogleTest's ASSERT macros return from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(QTest::qWaitFor([this] { return windows->state->activationDone(); }, 5000));
    }
    ~Harness()
    {
        // The windows go first, while the folder and the message list still exist. Left to the
        // members' own order, m_dir would go before them, since it is declared last. The handler
        // holds this object's address, so it is taken away before the object ends.
        windows.reset();
        Messages::setMessageHandler({});
    }

    MainWindow &main() { return *windows->main; }
    HistoryController &history() { return *windows->history; }
    GameListController &list() { return *windows->gameList; }
    // Looks the pane up by its object name and gives null when there is none; tests that use it at
    // length assert it first.
    InfoTextPane *pane() { return main().findChild<InfoTextPane *>(QStringLiteral("historyscherm")); }

    // Selects a row the way the player does: the selection moves, then the key comes up.
    void choose(int row)
    {
        list().selectRow(row);
        QTest::keyRelease(list().currentView(), Qt::Key_Down);
    }

    // Runs check while the modal window that trigger opens is up, then closes it.
    static void whileModal(QAction *trigger, const std::function<void(QWidget *)> &check)
    {
        bool seen = false;
        // Queued before the trigger, because the trigger does not return while a modal window is
        // open. The window's own event loop then runs this shot with the window up.
        QTimer::singleShot(0, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            seen = modal != nullptr;
            if (modal) {
                check(modal);
                // The check may have closed the window itself, as the Play button does. Otherwise
                // it is closed here, also after a failed ASSERT in the check, which leaves only
                // the check; without that the trigger would never return.
                if (modal->isVisible())
                    modal->close();
            }
        });
        trigger->trigger();
        EXPECT_TRUE(seen) << "no window opened";
    }

    QStringList messages;
    std::unique_ptr<AppWindows> windows;

private:
    TempDir m_dir;
};

// Three entries, each with another kind of link: pacman and puckman share one with a web address,
// galaga has a script and dkong a local file. A game named in none of them has no history.
const char *const kHistory =
    "$info=pacman,puckman,\r\n"
    "$<a href=\"https://www.arcade-history.com/?n=pac-man&id=1\" target=_blank>\r\n"
    "$bio\r\n"
    "Pac-Man, see www.example.com and http://other.example/page.\r\n"
    "$end\r\n"
    "$info=galaga,\r\n"
    "$<a href=\"javascript:alert(1)\" x>\r\n"
    "$bio\r\n"
    "Galaga.\r\n"
    "$end\r\n"
    "$info=dkong,\r\n"
    "$<a href=\"file:///etc/passwd\" x>\r\n"
    "$bio\r\n"
    "Donkey Kong.\r\n"
    "$end\r\n";

// The notes are filed under the game's name and the driver's under the source file's name without
// its folder: a record with namco/pacman.cpp still finds the pacman.cpp section.
const char *const kMameinfo =
    "$info=pacman\r\n$mame\r\nPac-Man notes.\r\n$end\r\n"
    "$info=pacman.cpp\r\n$drv\r\nThe Pac-Man driver.\r\n$end\r\n";

TEST(HistoryPanes, TheHistoryTabFollowsTheSelectionAndOnlyTheEntrysWebLinkOpens)
{
    // Rows 0 to 4 in this order. Row 1, puckman, is a clone, and row 4 has neither history nor
    // notes.
    Harness h({record("pacman"), record("puckman", "pacman"), record("galaga"), record("dkong"), record("nohistory")},
              {{"history.dat", kHistory}, {"mameinfo.dat", kMameinfo}},
              [](SettingsStore &s) { s.writeText(kUiSection, "listfontcolor", "255"); });
    InfoTextPane *pane = h.pane();
    ASSERT_TRUE(pane);
    ASSERT_EQ(h.main().PageControl1->currentIndex(), 1);
    EXPECT_TRUE(pane->isReadOnly());
    auto *below = h.main().findChild<InfoTextPane *>(QStringLiteral("historyscherm2"));
    ASSERT_TRUE(below);
    EXPECT_TRUE(below->isHidden()) << "the combined pane shows it";

    h.choose(1);
    // The history names puckman itself, but the notes know only pacman: the last paragraph reaches
    // the clone through its parent.
    EXPECT_EQ(pane->shownText(), QStringLiteral("\nEdit this entry at https://www.arcade-history.com/\n\n"
                                                "Pac-Man, see www.example.com and http://other.example/page.\n\n\nPac-Man notes."));
    // The stored 255 is one number with red in its lowest byte, so it comes out as QColor(255, 0,
    // 0) and not as blue.
    EXPECT_EQ(pane->palette().color(QPalette::Text), QColor(255, 0, 0)) << "the list's master colour";
    // A colour confirmed in the preferences reaches both panes without a new text.
    h.windows->preferencesController->setHistoryColour(QColor(0, 128, 0));
    EXPECT_EQ(pane->palette().color(QPalette::Text), QColor(0, 128, 0));
    EXPECT_EQ(below->palette().color(QPalette::Text), QColor(0, 128, 0));
    // The addresses in the text are links.
    const QString html = pane->toHtml();
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"http://other.example/page\""))) << html.toStdString();
    // An address written without a scheme becomes a link just as it stands in the text.
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"www.example.com\"")));

    // A selection change alone waits for the key's release.
    h.list().selectRow(4);
    EXPECT_TRUE(pane->shownText().contains(QStringLiteral("Pac-Man,")));
    QTest::keyRelease(h.list().currentView(), Qt::Key_Down);
    EXPECT_EQ(pane->shownText(), QString()) << "no history, no notes: only the notes part's empty line";

    UrlRecorder recorder;
    // All four schemes go to the recorder, so an address that should stay closed would show up in
    // the list, and no browser starts during the test.
    for (const char *scheme : {"http", "https", "javascript", "file"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");
    const QStringList pacman{QStringLiteral("https://www.arcade-history.com/?n=pac-man&id=1")};
    struct Case { int row; QStringList opened; };
    // The order matters, since row 4 has no entry and shows what the row before it left: after row
    // 1 it still opens pacman's link, after row 2 it opens nothing.
    const Case cases[] = {
        {1, pacman},
        {4, pacman}, // a game without history keeps the previous entry's link
        {2, {}},     // javascript: is never opened
        {4, {}},
        {3, {}},     // nor file:
    };
    for (const Case &c : cases) {
        recorder.opened.clear();
        h.choose(c.row);
        // Whatever address is clicked, the entry's link is what opens.
        emit pane->anchorClicked(QUrl(QStringLiteral("http://other.example/page")));
        EXPECT_EQ(recorder.opened, c.opened) << c.row;
    }
    // The handlers hold for the whole program, so they are removed before the recorder goes out of
    // scope.
    for (const char *scheme : {"http", "https", "javascript", "file"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

TEST(HistoryPanes, TodaysHistoryXmlIsShownAndAFolderWithoutFilesEmptiesThePane)
{
    {
        // puckman is in both files with different texts, so the text shown tells which file was
        // used: the XML one.
        Harness h({record("pacman"), record("puckman", "pacman")},
                  {{"history.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<history>\n<entry><systems>"
                                   "<system name=\"pacman\"/><system name=\"puckman\"/></systems>"
                                   "<text>\nPac-Man &amp; Puck Man\n\nCaf\xC3\xA9 trivia.\n</text></entry>\n</history>\n"},
                   {"history.dat", "$info=puckman,\n$bio\n\nThe old file.\n$end\n"}});
        EXPECT_TRUE(h.windows->state->historyLoaded());
        h.choose(1);
        EXPECT_EQ(h.pane()->shownText().toStdString(), "\n\nPac-Man & Puck Man\n\nCaf\u00e9 trivia.");
    }
    {
        Harness h({record("pacman")}, {});
        // Text put in by hand, so that an empty pane afterwards means it was cleared and not
        // merely never filled.
        h.pane()->setPlainText(QStringLiteral("left over"));
        h.choose(0);
        EXPECT_EQ(h.pane()->shownText(), QString());
        EXPECT_FALSE(h.main().actShowDriverInfo->isEnabled());
        EXPECT_FALSE(h.main().toolbarElements[10]->isVisible());
    }
}

// The combined pane: the text below the screenshot is the selected game's from the first
// showing on, after every kind of list event and after the tabs came and went; no tab shows;
// a search that lists nothing leaves no game's picture, text or file panels behind.
TEST(CombinedPane, TheTextBelowTheScreenshotFollowsTheSelection)
{
    QImage red(32, 24, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    Harness h({record("dkong"), record("galaga"), record("pacman")},
              {{"history.dat", kHistory}, {"snap/dkong.png", png.toStdString()}},
              [](SettingsStore &s) {
                  s.writeText(kUiSection, "showtabs", "0");
                  s.writeText(kUiSection, "tabselect", "0");
              });
    auto *below = h.main().findChild<InfoTextPane *>(QStringLiteral("historyscherm2"));
    ASSERT_TRUE(below);
    QTabWidget *pages = h.main().PageControl1;
    ASSERT_TRUE(h.windows->paneTabs->combined());
    EXPECT_TRUE(below->isVisible());
    const auto shows = [&](const char *text) { return below->shownText().contains(QString::fromUtf8(text)); };
    ASSERT_EQ(h.list().selectedRow(), 0);
    // The texts are read after the window shows: the start's text arrives without a click.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shows("Donkey Kong."); }, 5000))
        << "at start: " << below->shownText().toStdString();

    h.choose(1);
    EXPECT_TRUE(shows("Galaga.")) << "after a key: " << below->shownText().toStdString();
    auto *table = qobject_cast<QTableView *>(h.list().currentView());
    ASSERT_TRUE(table);
    // An item view takes its mouse events on the viewport, and visualRect() is in the viewport's
    // coordinates.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(2, 0)).center());
    EXPECT_TRUE(shows("Pac-Man,")) << "after a click: " << below->shownText().toStdString();

    // The tabs and back: the text still follows the list.
    h.main().actShowTabs->trigger();
    EXPECT_FALSE(h.windows->paneTabs->combined());
    h.main().actShowTabs->trigger();
    ASSERT_TRUE(h.windows->paneTabs->combined());
    EXPECT_TRUE(shows("Pac-Man,"));
    h.choose(0);
    EXPECT_TRUE(shows("Donkey Kong.")) << "after the tabs: " << below->shownText().toStdString();

    // Only the screenshot and the text: not even the Screenshot tab, also after a full screen.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(pages->currentIndex(), 0);
        EXPECT_TRUE(below->isVisible());
        EXPECT_FALSE(pages->tabBar()->isVisible()) << round;
        for (int page = 1; page < pages->count(); ++page)
            EXPECT_FALSE(pages->isTabVisible(page)) << page;
        h.main().actFullScreen->trigger();
    }
    // The loop switched the full screen three times; this fourth switch leaves the window as it
    // was before the loop.
    h.main().actFullScreen->trigger();

    // A search that lists nothing.
    PaneAreaController &panes = *h.windows->panes;
    // The screenshot has to differ from the logo now, or finding them equal after the search would
    // prove nothing. The same goes for the file panel below.
    ASSERT_NE(panes.snap()->picture(), panes.mamelogo()->picture()) << "dkong's screenshot";
    ASSERT_FALSE(h.main().statusPanel(2)->text().endsWith(QLatin1String(": ")));
    h.main().searchtag->setFocus();
    QTest::keyClicks(h.main().searchtag, QStringLiteral("zzq"));
    ASSERT_EQ(h.list().listed().count(), 0);
    EXPECT_EQ(below->shownText(), QString());
    EXPECT_EQ(panes.snap()->picture(), panes.mamelogo()->picture());
    EXPECT_EQ(h.main().statusPanel(2)->text(), QStringLiteral("INI : "));
    EXPECT_EQ(h.main().statusPanel(3)->text(), QStringLiteral("INP : "));
}

TEST(GameDetailsWindow, LabelsNextAndPreviousWithoutWrapAndPlay)
{
    // With two games row 0 is the first and row 1 the last, so a single step reaches either end.
    Harness h({record("pacman"), record("puckman", "pacman")}, {{"history.dat", kHistory}});
    h.choose(0);
    QAction *open = h.main().actShowGameDetails;
    Harness::whileModal(open, [&](QWidget *modal) {
        auto *details = qobject_cast<GameDetailsDialog *>(modal);
        ASSERT_TRUE(details);
        EXPECT_EQ(details->objectName(), QStringLiteral("TForm12"));
        EXPECT_EQ(details->windowTitle(), QStringLiteral("\"pacman\" Details"));
        // The expected texts are the record's values made readable: "60" becomes "60 Hz", "GOOD"
        // becomes "Good", and status "0" becomes "OK".
        struct Label { const char *name; const char *text; };
        const Label labels[] = {
            {"game_description", "Game pacman"}, {"frequency", "60 Hz"}, {"rom_name", "pacman.zip"},
            {"clone_name", "N/A"}, {"controls", "N/A"}, {"driver", "namco/pacman.cpp"}, {"status", "OK"},
            {"emulation_status", "Good"}, {"graphic_status", "Imperfect"}, {"sound_status", "Preliminary"},
        };
        for (const Label &l : labels)
            EXPECT_EQ(details->valueLabel(l.name)->text(), QString::fromUtf8(l.text)) << l.name;
        EXPECT_EQ(details->findChild<QLabel *>(QStringLiteral("time_played_caption"))->text(), QStringLiteral("Playing Time : "));

        // Previous on the first row and Next on the last stay where they are.
        QTest::mouseClick(details->previousButton(), Qt::LeftButton);
        EXPECT_EQ(h.list().selectedRow(), 0);
        QTest::mouseClick(details->nextButton(), Qt::LeftButton);
        EXPECT_EQ(h.list().selectedRow(), 1);
        EXPECT_EQ(details->windowTitle(), QStringLiteral("\"puckman\" Details"));
        EXPECT_EQ(details->valueLabel("clone_name")->text(), QStringLiteral("pacman.zip"));
        // No key is released here: the dialog's own step to another game has to bring the pane
        // along.
        EXPECT_TRUE(h.pane()->shownText().contains(QStringLiteral("Pac-Man,"))) << "the History tab follows";
        QTest::mouseClick(details->nextButton(), Qt::LeftButton);
        EXPECT_EQ(h.list().selectedRow(), 1);
        EXPECT_EQ(details->windowTitle(), QStringLiteral("\"puckman\" Details"));
    });

    // Play closes the window and starts the selected game.
    QSignalSpy play(h.main().actPlayGame, &QAction::triggered);
    Harness::whileModal(open, [&](QWidget *modal) {
        QTest::mouseClick(static_cast<GameDetailsDialog *>(modal)->playButton(), Qt::LeftButton);
        EXPECT_FALSE(modal->isVisible());
    });
    EXPECT_EQ(play.count(), 1);
}

TEST(DriverInfoWindow, TheDriversNotesAndNothingWithoutASelection)
{
    {
        Harness h({record("pacman")}, {{"mameinfo.dat", kMameinfo}});
        h.choose(0);
        EXPECT_TRUE(h.main().actShowDriverInfo->isEnabled());
        Harness::whileModal(h.main().actShowDriverInfo, [](QWidget *modal) {
            EXPECT_EQ(modal->objectName(), QStringLiteral("TForm10"));
            auto *memo = modal->findChild<QPlainTextEdit *>(QStringLiteral("gamedrivermemo"));
            ASSERT_TRUE(memo);
            EXPECT_TRUE(memo->isReadOnly());
            EXPECT_EQ(memo->toPlainText(), QStringLiteral("Driver : namco/pacman.cpp\n\nThe Pac-Man driver."));
        });
    }
    {
        // An empty list: none of the four commands opens anything.
        Harness h({}, {{"mameinfo.dat", kMameinfo}});
        // A negative row means that nothing is selected.
        ASSERT_LT(h.list().selectedRow(), 0);
        for (QAction *command : {h.main().actShowDriverInfo, h.main().actShowGameDetails}) {
            bool opened = false;
            QTimer::singleShot(0, [&] {
                if (QWidget *modal = QApplication::activeModalWidget()) {
                    opened = true;
                    modal->close();
                }
            });
            command->trigger();
            // If no window opened, the queued shot is still waiting. It runs here, while the
            // variable it writes to exists.
            QApplication::processEvents();
            EXPECT_FALSE(opened) << command->text().toStdString();
        }
    }
}

} // namespace
} // namespace kestrune

#include "history_test.moc"
