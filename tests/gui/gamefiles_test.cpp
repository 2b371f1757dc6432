/*
 * Drives the front end's real windows in a temporary folder and checks what the game file commands
 * and the controller keys do to the disk, the database and the list. A test builds a FilesHarness
 * from database lines, puts files in its folder, calls start() and then triggers the same actions
 * and keys a user would. The confirm dialogs hold up the trigger() that opens them, so their
 * answer has to be queued with answerNext before the action is triggered. The test that kills a
 * move to the trash uses no windows: it forks child processes and looks only at the folders.
 */
#include "core/database/gamedatabase.h"
#include "gui/app/appwindows.h"
#include "gui/app/mainwindow.h"
#include "gui/emulator/deleteinidialog.h"
#include "gui/emulator/deleterecordingdialog.h"
#include "gui/emulator/gamefilescontroller.h"
#include "gui/emulator/moveromdialog.h"
#include "gui/emulator/navigationcontroller.h"
#include "gui/frame/runstate.h"
#include "gui/gamelist/gamelistcontroller.h"

#include "launchharness.h"
#include "qtprint.h"
#include "tempdir.h"
#include "trashfolder.h"

#include <QAbstractItemView>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <iostream>
#include <random>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kestrune {
namespace {

using test::launchGameLine;
using test::LaunchHarness;
using test::readFile;
using test::writeFile;
namespace fs = std::filesystem;

// Changes the tail of a launchGameLine, which must hold "||rom|0": the empty field becomes cloneof
// and the 0 becomes status. For ("clonea", "0", "parent") "||clonea|0" turns into
// "|parent|clonea|0". If the tail is not found, replace throws, so a changed line layout cannot go
// unnoticed.
std::string lineWithStatus(const std::string &rom, const std::string &status, const std::string &cloneof = "")
{
    // rfind takes the last match, because the rom name may also occur earlier in the line.
    std::string line = launchGameLine(rom);
    line.replace(line.rfind("||" + rom + "|0"), std::string("||" + rom + "|0").size(), "|" + cloneof + "|" + rom + "|" + status);
    // The comparison is by text, which is enough for one-digit codes. Statuses 2 to 6 are the
    // unavailable games, and their lines begin with '1'; for 0 and 1 the first character stays as
    // launchGameLine wrote it.
    if (status >= "2" && status <= "6")
        line[0] = '1';
    return line;
}

// Answers the next question of dialog with its accept or reject button once it is shown, and
// keeps the text it asked.
void answerNext(ConfirmDialog *dialog, bool accept, QString *asked = nullptr)
{
    // The timer first fires in the event loop that the dialog itself runs; until the dialog is
    // visible the function queues itself again. An answer whose dialog never opens therefore stays
    // pending and would answer a later opening. With dialog as the context the call is dropped
    // when the dialog is destroyed; asked has to live until the answer is given.
    QTimer::singleShot(0, dialog, [dialog, accept, asked] {
        if (!dialog->isVisible()) {
            answerNext(dialog, accept, asked);
            return;
        }
        // The text is read before the click, because the dialog may change it once it is answered:
        // "Delete inp/pong ?" becomes "Delete inp/pong" after accepting.
        if (asked)
            *asked = dialog->text();
        (accept ? dialog->acceptButton() : dialog->rejectButton())->click();
    });
}

// "Show All Games" with the unavailable ones, so that every status is listed.
void listEverything(SettingsStore &s)
{
    // These settings are in place before the windows are built, so the first list already holds
    // the unavailable games.
    s.writeText("kestruneui", "list", "0");
    s.writeText("kestruneui", "showbadroms", "1");
}

// Windows on a temporary folder, with shortcuts to the controllers under test. The constructor
// only prepares the folder and the settings; a test adds its files and then calls start().
struct FilesHarness : LaunchHarness
{
    // A test that needs another list mode passes its own settings function, which replaces
    // listEverything instead of adding to it.
    FilesHarness(bool emulator, const std::vector<std::string> &lines,
                 const std::function<void(SettingsStore &)> &settings = listEverything)
        : LaunchHarness(emulator, lines, settings)
    {
        // The trash of these tests is in their own folder, not in the user's.
        std::filesystem::create_directories(dir / "share");
    }
    GameFilesController &files() { return *windows->gameFiles; }
    NavigationController &navigation() { return *windows->navigation; }
    QString panel(int index) { return main().statusPanel(index)->text(); }
    // The rom must be in the current list, since findRomName gives -1 for one that is filtered
    // out. The indicators are refreshed at once, so the panels and the Game menu go by the files
    // as they are now.
    void selectGame(const std::string &rom)
    {
        gameList()->selectRow(gameList()->listed().findRomName(rom));
        files().RefreshFileIndicators();
    }
};

TEST(GameFiles, IndicatorsAndTheDeleteQuestionsSendTheFilesToTheTrash)
{
    FilesHarness h(false, {launchGameLine("pong"), launchGameLine("breakout")});
    const test::TrashInTestFolder trash(h.dir.path());
    // Both files are written before start(), because the first refresh already looks for them.
    writeFile(h.dir / "ini" / "pong.ini", "video none\n");
    writeFile(h.dir / "inp" / "pong", "recorded input"); // today's emulator adds no .inp
    h.start(true);
    // The first showing refreshes the panes for the row the list selected, and with them the
    // indicators.
    ASSERT_NE(h.state().selectedGame(), nullptr);
    // Which of the two games the list selects at the start is left open, so the expected texts
    // follow from the selected one.
    const bool pong = h.state().selectedGame()->romname == "pong";
    EXPECT_EQ(h.panel(2), pong ? QStringLiteral("INI : Yes") : QStringLiteral("INI : N/A"));
    EXPECT_EQ(h.panel(3), pong ? QStringLiteral("INP : Yes") : QStringLiteral("INP : N/A"));

    // Going to breakout and back shows the indicators change in both directions, and that no Yes
    // is left over from the game before.
    h.selectGame("breakout");
    EXPECT_EQ(h.panel(2), QStringLiteral("INI : N/A"));
    EXPECT_EQ(h.panel(3), QStringLiteral("INP : N/A"));
    h.selectGame("pong");
    EXPECT_EQ(h.panel(2), QStringLiteral("INI : Yes"));
    EXPECT_EQ(h.panel(3), QStringLiteral("INP : Yes"));

    // "No" keeps the file.
    QString asked;
    answerNext(h.windows->deleteRecording, false, &asked);
    h.main().actDeleteRecordedGame->trigger();
    EXPECT_EQ(asked, QStringLiteral("Delete inp/pong ?")) << "the file that is there";
    EXPECT_TRUE(fs::exists(h.dir / "inp" / "pong"));

    answerNext(h.windows->deleteRecording, true);
    h.main().actDeleteRecordedGame->trigger();
    EXPECT_FALSE(fs::exists(h.dir / "inp" / "pong"));
    EXPECT_EQ(h.windows->deleteRecording->text(), QStringLiteral("Delete inp/pong"));
    // The file is moved and not erased: it lies in the trash under its own name with its content
    // unchanged.
    EXPECT_EQ(readFile(h.dir / "share" / "Trash" / "files" / "pong"), "recorded input");
    EXPECT_EQ(h.panel(3), QStringLiteral("INP : N/A"));

    // In German the ini question reads "Lösche ".
    h.state().preferences().languageIndex = 2;
    // The language is changed after the windows were built, so the question has to be put together
    // when it is asked.
    answerNext(h.windows->deleteIni, true, &asked);
    h.main().actDeleteGameIni->trigger();
    EXPECT_EQ(asked, QStringLiteral("Lösche pong.ini ?"));
    EXPECT_FALSE(fs::exists(h.dir / "ini" / "pong.ini"));
    EXPECT_EQ(h.panel(2), QStringLiteral("INI : N/A"));
    EXPECT_EQ(h.windows->deleteIni->windowTitle(), QStringLiteral("Warning !"));

    // A file that went between the refresh and the answer: nothing happens, nothing is said.
    writeFile(h.dir / "ini" / "pong.ini", "");
    // The deletion above left the indicator at N/A; this refresh makes it count the new file
    // before that file disappears.
    h.files().RefreshFileIndicators();
    // Queued ahead of the answer, so it runs while the question is open: the action has already
    // found the file, and accepting then meets an empty place.
    QTimer::singleShot(0, [&] { fs::remove(h.dir / "ini" / "pong.ini"); });
    answerNext(h.windows->deleteIni, true);
    h.main().actDeleteGameIni->trigger();
    EXPECT_TRUE(h.messages.isEmpty()) << h.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(h.panel(2), QStringLiteral("INI : N/A"));
}

// "Delete Recorded Game" and "Delete Game .Ini" move the file to the trash; killed at any moment
// of that (kill -9, a hundred times), the file is either in place or in the trash, whole, never
// gone and never in both.
TEST(GameFiles, ATrashMoveKilledAtAnyMomentLeavesTheFileWholeInOnePlace)
{
    test::TempDir dir;
    const test::TrashInTestFolder trash(dir.path());
    const fs::path file = dir / "inp" / "pong";
    const fs::path trashFiles = dir / "share" / "Trash" / "files";
    std::string recording(1u << 20, '\0');
    // The bytes repeat every 256 but shift by one every 2048: byte 0 is 0 and byte 2048 is 1. A
    // cut or misplaced block therefore shows up in the comparison, which a file of equal bytes
    // would hide.
    for (std::size_t i = 0; i < recording.size(); ++i)
        recording[i] = static_cast<char>(i * 7 + (i >> 11));
    const auto trashedFiles = [&] {
        std::vector<fs::path> files;
        // With an error code a missing folder gives an empty list instead of an exception. A child
        // killed early may not have made the trash folder yet.
        std::error_code ec;
        for (const auto &entry : fs::directory_iterator(trashFiles, ec))
            files.push_back(entry.path());
        return files;
    };
    // Starts the move in a process of its own, which can be killed without ending the test. The
    // caller must wait for the returned pid. The child leaves through _exit, so it neither runs
    // the test program's exit handlers nor writes out its buffered output a second time.
    const auto trashInChild = [&] {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(QFile::moveToTrash(QString::fromStdString(file.string())) ? 0 : 1);
        return child;
    };
    writeFile(file, recording);
    // One undisturbed move gives the time span for the kills, and proves that the trash works
    // here; if it did not, every round would find the file in place and the test would pass for
    // nothing.
    const auto started = std::chrono::steady_clock::now();
    int status = 0;
    ::waitpid(trashInChild(), &status, 0);
    const auto wholeMove = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the trash cannot be used here";
    ASSERT_EQ(trashedFiles().size(), 1u);

    // The fixed seed gives the same series of random numbers in each run; how far the child gets
    // before the kill still depends on the machine.
    std::mt19937 random(22);
    int inPlace = 0, trashed = 0;
    for (int round = 0; round < 100; ++round) {
        std::error_code ec;
        // Each round starts with no trash and a fresh file, so a copy from an earlier round cannot
        // be counted.
        fs::remove_all(dir / "share" / "Trash", ec);
        writeFile(file, recording);
        const pid_t child = trashInChild();
        // The wait is between 0 and the whole move's time, both included: for 900 microseconds it
        // is 0 to 900. The added 1 also keeps the divisor above zero.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % (wholeMove.count() + 1)));
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        // The child has been waited for, so nothing moves any more. A child that had finished
        // before the signal keeps its pid until that wait, so the kill cannot hit another process.
        const std::vector<fs::path> inTrash = trashedFiles();
        const bool there = fs::exists(file);
        // The two values must differ: in place with no single file in the trash, or gone with
        // exactly one there. Both places gives true and true, neither gives false and false. Once
        // this holds, front() below is only used when the trash has a file.
        ASSERT_NE(there, inTrash.size() == 1) << "round " << round << ": in both places or in none";
        ASSERT_LE(inTrash.size(), 1u) << "round " << round;
        ASSERT_EQ(readFile(there ? file : inTrash.front()), recording) << "round " << round;
        inPlace += there;
        trashed += !there;
    }
    // The split is printed and not checked, because it depends on timing.
    std::cout << "100 kills of a move to the trash: " << inPlace << " left the file in place, " << trashed
              << " in the trash\n";
}

TEST(GameFiles, GameMenuAndPopupOfferTheMoveForDifferentStatuses)
{
    // Status 1 is offered the move only in the pop-up, status 4 only in the Game menu, and status
    // 0 in both.
    FilesHarness h(false, {lineWithStatus("one", "1"), lineWithStatus("four", "4"), lineWithStatus("zero", "0")});
    // An empty file is enough, since only its presence counts.
    writeFile(h.dir / "ini" / "four.ini", "");
    h.start(true);
    QAction *move = h.main().actMoveRomFile;
    QAction *deleteIni = h.main().actDeleteGameIni;
    struct Case
    {
        const char *rom;
        bool gameMenu;
        bool popup;
    };
    for (const Case &c : {Case{"one", false, true}, Case{"four", true, false}, Case{"zero", true, true}}) {
        h.selectGame(c.rom);
        // Both menus share one action and set its state just before they show. Emitting the signal
        // runs that step without opening a menu, so each check must directly follow its own
        // signal.
        emit h.main().menuGame->aboutToShow();
        EXPECT_EQ(move->isEnabled(), c.gameMenu) << c.rom;
        emit h.main().listPopupMenu->aboutToShow();
        EXPECT_EQ(move->isEnabled(), c.popup) << c.rom;
    }
    // The Game menu goes by the indicator of the last refresh, the pop-up by the file itself.
    h.selectGame("four");
    fs::remove(h.dir / "ini" / "four.ini");
    emit h.main().menuGame->aboutToShow();
    EXPECT_TRUE(deleteIni->isEnabled());
    emit h.main().listPopupMenu->aboutToShow();
    EXPECT_FALSE(deleteIni->isEnabled());
}

TEST(GameFiles, MoveTakesEveryCopyIntoBadromsAndMarksTheGameMissing)
{
    // Available games only: a moved game leaves the list.
    FilesHarness h(false,
                   {lineWithStatus("parent", "0"), lineWithStatus("clonea", "0", "parent"), lineWithStatus("merged", "0", "parent"),
                    lineWithStatus("pong", "0")},
                   [](SettingsStore &s) { s.writeText("kestruneui", "roms", "4/4"); });
    // The order of the folders decides the names later: the copy in roms is moved first and stays
    // parent.zip, the one in more becomes "parent (2).zip". merged and pong get no archive at all.
    writeFile(h.dir / "mame.ini", "rompath                   \"roms;more\"\r\n");
    writeFile(h.dir / "roms" / "parent.zip", "first copy");
    writeFile(h.dir / "more" / "parent.zip", "second copy");
    writeFile(h.dir / "more" / "clonea.zip", "clone");
    h.start(true);
    // The harness was started without an emulator; the name set here decides which ini file the
    // ROM folders are read from.
    h.state().setEmulatorFile(QStringLiteral("mame"));

    // A game that needs no files has no archive: that is said, nothing is asked, and no
    // quarantine folder is made for nothing.
    h.selectGame("pong");
    bool questioned = false;
    // Looks only once, where answerNext would go on waiting and answer the next question of this
    // dialog. If a question did appear it is rejected, so that trigger() returns and the test
    // fails instead of hanging.
    QTimer::singleShot(0, h.windows->moveRom, [&] {
        questioned = h.windows->moveRom->isVisible();
        if (questioned)
            h.windows->moveRom->rejectButton()->click();
    });
    h.main().actMoveRomFile->trigger();
    // Runs the queued look even though no dialog ran an event loop; otherwise it would fire during
    // the next question.
    QCoreApplication::processEvents();
    EXPECT_FALSE(questioned);
    ASSERT_EQ(h.messages.size(), 1);
    // Taking the message out leaves the list empty, so the size check for the merged clone starts
    // again from zero.
    EXPECT_EQ(h.messages.takeLast(), QStringLiteral("There is no pong.zip in the ROM folders: nothing to move."));
    EXPECT_FALSE(fs::exists(h.dir / "badroms"));

    // A parent warns about its clones; the dialog's caption names the archive. The list shows
    // a search result when the move is made.
    h.main().searchtag->setText(QStringLiteral("par"));
    h.gameList()->search();
    ASSERT_EQ(h.gameList()->listed().count(), 1);
    h.selectGame("parent");
    QString asked;
    answerNext(h.windows->moveRom, false, &asked);
    h.main().actMoveRomFile->trigger();
    EXPECT_EQ(asked, QStringLiteral("This is a parent Rom File.\nDeleting this file will render relevant clone(s) useless.\n\n"
                                    "Move parent.zip file to 'Bad Roms' folder?"));
    EXPECT_EQ(h.windows->moveRom->windowTitle(), QStringLiteral("Move parent.zip Rom File"));
    EXPECT_TRUE(fs::exists(h.dir / "roms" / "parent.zip")) << "Cancel moves nothing";

    answerNext(h.windows->moveRom, true);
    h.main().actMoveRomFile->trigger();
    EXPECT_EQ(readFile(h.dir / "badroms" / "parent.zip"), "first copy");
    EXPECT_EQ(readFile(h.dir / "badroms" / "parent (2).zip"), "second copy");
    EXPECT_FALSE(fs::exists(h.dir / "more" / "parent.zip"));
    const Tgameinfo parent = h.databaseRecord("parent");
    EXPECT_EQ(parent.status, "2");
    // parent is the first line of the database, and its leading character is now the mark
    // lineWithStatus gives to unavailable games.
    EXPECT_EQ(h.state().database()[0][0], '1');
    // Only available games are listed: the moved one has left the list, which is the normal
    // list again; the search box and the ROM count say so.
    EXPECT_EQ(h.gameList()->listed().findRomName("parent"), -1);
    // Of the four games clonea, merged and pong are left, although merged and pong have no
    // archive: the list goes by status, not by files.
    EXPECT_EQ(h.gameList()->listed().count(), 3);
    EXPECT_EQ(h.main().searchtag->text(), QString());
    // The available count drops from 4 to 3 while the total stays, and the new text is stored in
    // the settings as well.
    EXPECT_EQ(h.panel(1), QStringLiteral("Roms : 3/4"));
    EXPECT_EQ(h.state().settings().readText("kestruneui", "roms"), "3/4");

    // A clone gets no warning.
    h.selectGame("clonea");
    answerNext(h.windows->moveRom, true, &asked);
    h.main().actMoveRomFile->trigger();
    EXPECT_EQ(asked, QStringLiteral("Move clonea.zip file to 'Bad Roms' folder?"));
    EXPECT_TRUE(fs::exists(h.dir / "badroms" / "clonea.zip"));

    // A clone without an archive of its own is merged into its parent's: said so, nothing changed.
    h.selectGame("merged");
    // No answer is queued, as no question is expected. Like pong this game has no archive, but
    // because it names a parent it gets another message.
    h.main().actMoveRomFile->trigger();
    ASSERT_EQ(h.messages.size(), 1);
    EXPECT_EQ(h.messages.back(), QStringLiteral("This Rom File is merged within another Rom zipfile and cannot be deleted."));
    EXPECT_EQ(h.databaseRecord("merged").status, "0");
}

TEST(GameFiles, MoveRefusesABadromsFileAndReadsTheIniNamedAfterTheEmulator)
{
    FilesHarness h(false, {lineWithStatus("pacman", "5")});
    // mamep reads mamep.ini; without one the list is the folder's roms, whatever mame.ini says.
    writeFile(h.dir / "mame.ini", "rompath elsewhere\r\n");
    // A decoy: if mame.ini were read for mamep, this copy would be the one that is moved.
    writeFile(h.dir / "elsewhere" / "pacman.zip", "not looked at");
    writeFile(h.dir / "roms" / "pacman.zip", "archive");
    // A plain file with the folder's name keeps the folder from being made, so the move has to
    // stop before it touches the archive or the status.
    writeFile(h.dir / "badroms", "a file in the way");
    h.start(true);
    h.state().setEmulatorFile(QStringLiteral("mamep"));
    h.selectGame("pacman");

    answerNext(h.windows->moveRom, true);
    h.main().actMoveRomFile->trigger();
    ASSERT_EQ(h.messages.size(), 1);
    EXPECT_TRUE(h.messages.back().contains(QStringLiteral("nothing was moved"))) << h.messages.back().toStdString();
    EXPECT_TRUE(fs::exists(h.dir / "roms" / "pacman.zip"));
    EXPECT_EQ(h.databaseRecord("pacman").status, "5");

    // With the obstacle gone the same command succeeds, which shows that the refusal left the game
    // ready for another try.
    fs::remove(h.dir / "badroms");
    answerNext(h.windows->moveRom, true);
    h.main().actMoveRomFile->trigger();
    EXPECT_EQ(readFile(h.dir / "badroms" / "pacman.zip"), "archive");
    EXPECT_EQ(readFile(h.dir / "elsewhere" / "pacman.zip"), "not looked at");
}

TEST(ControllerNavigation, TheKeysOfEachSwitch)
{
    struct Case
    {
        const char *name;
        bool xarcade, hotrod, slikstik;
        Qt::Key key;
        ListMode mode; // the list mode after the key
    };
    // Each case starts in the All mode, so a row that expects All says that the key leaves the
    // mode alone. With slikstik the available games and favourites are on 5 and 6, where the other
    // two switches shown use 3 and 4.
    const Case cases[] = {
        {"x-arcade 3", true, false, false, Qt::Key_3, ListMode::Available},
        {"x-arcade 4", true, false, false, Qt::Key_4, ListMode::Favourites},
        {"hotrod 3", false, true, false, Qt::Key_3, ListMode::Available},
        {"slikstik 3", false, false, true, Qt::Key_3, ListMode::All},
        {"slikstik 5", false, false, true, Qt::Key_5, ListMode::Available},
        {"slikstik 6", false, false, true, Qt::Key_6, ListMode::Favourites},
        {"none 3", false, false, false, Qt::Key_3, ListMode::All},
        {"none 4", false, false, false, Qt::Key_4, ListMode::All},
    };
    for (const Case &c : cases) {
        // New windows for each case, so that no favourite, mode or switch carries over from the
        // one before.
        FilesHarness h(false, {launchGameLine("pong"), launchGameLine("breakout")});
        h.start(true);
        h.gameList()->addToFavourites(); // "Show Favorites" needs one
        h.main().actShowAllGames->trigger();
        ASSERT_EQ(h.gameList()->listMode(), ListMode::All);
        Preferences &p = h.state().preferences();
        p.xarcadeNav = c.xarcade;
        p.hotrodNav = c.hotrod;
        p.slikstikNav = c.slikstik;
        QTest::keyClick(h.gameList()->currentView(), c.key);
        EXPECT_EQ(h.gameList()->listMode(), c.mode) << c.name;
        EXPECT_EQ(h.main().actShowAvailableGames->isChecked(), c.mode == ListMode::Available) << c.name;
        EXPECT_EQ(h.main().actShowFavorites->isChecked(), c.mode == ListMode::Favourites) << c.name;
    }
}

TEST(ControllerNavigation, TabsWrapSkippingHiddenOnesAndInjectedKeysMoveTheList)
{
    std::vector<std::string> lines;
    // The numbers 1000 to 1199 all have four digits, so the names sort by text as they do by
    // number, and the rows run from 0 to 199.
    for (int i = 0; i < 200; ++i)
        lines.push_back(launchGameLine("game" + std::to_string(1000 + i)));
    FilesHarness h(false, lines);
    h.start(true);
    h.state().preferences().xarcadeNav = true;
    QTabWidget *pages = h.main().PageControl1;
    const int last = pages->count() - 1;
    pages->setTabVisible(last, false);
    pages->setTabVisible(0, true);
    // The start is the last visible page, so the next step must both skip the hidden page and wrap
    // around.
    pages->setCurrentIndex(last - 1);
    QAbstractItemView *view = h.gameList()->currentView();
    QTest::keyClick(view, Qt::Key_C);
    EXPECT_EQ(pages->currentIndex(), 0) << "the hidden last page is skipped and the first follows";

    // Space gives Home, X gives End, Control a Page Up: each reaches the list after the key.
    // Home and End move up and down only: the game names stay in sight in a narrow window.
    h.main().resize(525, 460);
    QCoreApplication::processEvents();
    QScrollBar *across = view->horizontalScrollBar();
    ASSERT_GT(across->maximum(), 0) << "the columns are wider than the list";
    ASSERT_EQ(across->value(), 0);
    // A row in the middle, so that both Home and End have somewhere to go.
    h.gameList()->selectRow(100);
    QTest::keyClick(view, Qt::Key_Space);
    // The replacement key arrives through the event queue and has no effect before the events are
    // processed. The real Home and End keys further down act within keyClick.
    QCoreApplication::processEvents();
    EXPECT_EQ(h.gameList()->selectedRow(), 0);
    QTest::keyClick(view, Qt::Key_X);
    QCoreApplication::processEvents();
    EXPECT_EQ(h.gameList()->selectedRow(), 199);
    EXPECT_EQ(across->value(), 0) << "Last Game scrolls down only";
    EXPECT_TRUE(view->viewport()->rect().intersects(view->visualRect(view->currentIndex()))) << "the last row is in sight";
    QTest::keyClick(view, Qt::Key_Home);
    EXPECT_EQ(h.gameList()->selectedRow(), 0);
    QTest::keyClick(view, Qt::Key_End);
    EXPECT_EQ(h.gameList()->selectedRow(), 199);
    EXPECT_EQ(across->value(), 0) << "End scrolls down only";
    QTest::keyPress(view, Qt::Key_Control);
    QCoreApplication::processEvents();
    // The length of a page depends on the window's height, so only the range is checked: above the
    // last row but not at the top.
    EXPECT_LT(h.gameList()->selectedRow(), 199);
    EXPECT_GT(h.gameList()->selectedRow(), 0);
    QTest::keyRelease(view, Qt::Key_Control);

    // Without a switch the same keys are the list's own.
    h.state().preferences().xarcadeNav = false;
    h.gameList()->selectRow(100);
    QTest::keyClick(view, Qt::Key_Space);
    QCoreApplication::processEvents();
    // Only the jump to the top is ruled out, since that is what an injected Home would have done.
    EXPECT_NE(h.gameList()->selectedRow(), 0);
}

TEST(ControllerNavigation, TheRandomGameIsAlwaysPlayable)
{
    std::vector<std::string> lines;
    // 25 unplayable games stand against 2 playable ones, so a choice that ignored the status would
    // soon hit a bad one.
    for (const char *status : {"2", "3", "4", "5", "6"})
        for (int i = 0; i < 5; ++i)
            lines.push_back(lineWithStatus(std::string("bad") + status + std::to_string(i), status));
    lines.push_back(lineWithStatus("goodzero", "0"));
    lines.push_back(lineWithStatus("goodone", "1"));
    FilesHarness h(false, lines);
    h.start(true);
    // The start is on an unplayable game, so a call that left the selection where it was would put
    // bad30 into the set.
    h.gameList()->selectRow(h.gameList()->listed().findRomName("bad30"));

    std::set<std::string> started;
    // Sixty rounds are enough to see both playable games: with even chances, missing one of them
    // has a probability of about 2 in 2^60.
    for (int i = 0; i < 60; ++i) {
        h.windows->navigation->PlayRandomGame();
        ASSERT_NE(h.state().selectedGame(), nullptr);
        started.insert(h.state().selectedGame()->romname);
    }
    EXPECT_EQ(started, (std::set<std::string>{"goodone", "goodzero"}));
}

TEST(ControllerNavigation, ARandomGameWithNothingPlayableStartsNothing)
{
    // Here an emulator is present, so that nothing starts can only come from the games, whose
    // statuses 2 and 6 are both unplayable.
    FilesHarness h(true, {lineWithStatus("gone", "2"), lineWithStatus("baddisk", "6")});
    h.start(true);
    // Row 1 is not the top row, so a selection that was reset to the top would be noticed below.
    h.gameList()->selectRow(1);
    h.main().actPlayRandomGame->trigger();
    EXPECT_FALSE(h.launch()->running());
    EXPECT_EQ(h.gameList()->selectedRow(), 1);
    // The user is told why nothing happened; the wording is left open.
    EXPECT_FALSE(h.main().Statusbalk->currentMessage().isEmpty());
}

} // namespace
} // namespace kestrune
