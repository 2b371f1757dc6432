/*
 * Runs the whole front end through start-up, menu use and close in temporary folders, then checks
 * the widgets, the shared run state and the files left on disk. A test usually fills its folder
 * with settings, a game database or archives, builds a StartupHarness on it, calls start() and
 * inspects what came out. That order matters, because the windows are built in the harness
 * constructor and activation runs inside start(), so the files have to be in place before. Tests
 * that only look at menu texts or window names work on the windows as built and skip start(). What
 * a close saved is read back from disk with readFile or a fresh SettingsStore, not from the
 * running state.
 */
#include "core/database/gamedatabase.h"
#include "core/settings/columnorder.h"
#include "core/settings/settingsdefaults.h"
#include "gui/app/appwindows.h"
#include "gui/app/mainwindow.h"
#include "gui/emulator/launchcontroller.h"
#include "gui/frame/emulatorinicontroller.h"
#include "gui/frame/messages.h"
#include "gui/frame/runstate.h"
#include "gui/gamelist/gamelistcontroller.h"
#include "gui/options/optionsdialog.h"

#include "qtprint.h"
#include "tempdir.h"
#include "zipwriter.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QHelpEvent>
#include <QActionGroup>
#include <QSplitter>

#include <gtest/gtest.h>

namespace kestrune {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

// fromStdString reads the bytes as UTF-8, so the path is expected in that encoding.
QString qpath(const std::filesystem::path &path)
{
    return QString::fromStdString(path.string());
}

// Records what the user would have been told, and closes any dialog the start-up opens (the
// first run's wizard) so that the test goes on.
class StartupHarness
{
public:
    // The message handler and the dialog closer are set up before createAll(), so a message shown
    // while the windows are built is already recorded. The handler and the timer's lambda both
    // capture this, so a harness has to stay where it was built.
    explicit StartupHarness(const std::filesystem::path &folder)
        : windows(qpath(folder))
    {
        Messages::setMessageHandler([this](QMessageBox::Icon, const QString &, const QString &text) {
            messages << text;
        });
        // A modal dialog runs its own event loop, which would hold up the test for good. The timer
        // still fires inside that loop, so an open dialog gets a close request within about 20 ms.
        m_closer.setInterval(20);
        QObject::connect(&m_closer, &QTimer::timeout, [this] {
            // Only the modal widget active at this tick is closed; a dialog opened behind or after
            // it is taken at a later tick.
            if (QWidget *modal = QApplication::activeModalWidget()) {
                ++modalsClosed;
                modal->close();
            }
        });
        m_closer.start();
        windows.createAll();
    }
    // Clears the handler before the members go. Members are destroyed in reverse order, so
    // messages is gone before windows; a message shown while the windows are torn down would
    // otherwise be appended to a dead list.
    ~StartupHarness() { Messages::setMessageHandler({}); }

    MainWindow &main() { return *windows.main; }
    RunState &state() { return *windows.state; }
    GameListController *gameList() { return windows.gameList; }
    LaunchController *launch() { return windows.launch; }
    EmulatorIniController *emulatorIni() { return windows.emulatorIni; }

    // Shows the main window and processes events until the state reports activation done, for at
    // most 5 seconds. A failed ASSERT leaves only this function, so the calling test records the
    // failure but runs on.
    void start()
    {
        windows.showMain();
        ASSERT_TRUE(QTest::qWaitFor([this] { return state().activationDone(); }, 5000));
    }

    AppWindows windows;
    QStringList messages;
    // Counts close requests, so a dialog that stayed open after one would be counted again at the
    // next tick. Tests compare it with 1 for a first run and 0 when settings were already there.
    int modalsClosed = 0;

private:
    QTimer m_closer;
};

// A settings file as an earlier run left it: every default, the folder as front-end folder.
void writeStoredSettings(const TempDir &dir, const std::string &mameFile)
{
    SettingsStore store(dir / "ini" / "kestrune.ini");
    // The front-end folder is stored with a trailing slash; the start-up tests compare frontdir in
    // that form.
    WriteFirstRunDefaults(store, dir.path().string() + "/", mameFile);
    // Gives flush() a folder to write into, since a new TempDir has no ini folder yet.
    std::filesystem::create_directories(store.path().parent_path());
    ASSERT_TRUE(store.flush());
}

// Builds one database line of 25 fields separated by '|', with the rom name in the title and again
// as the second last field, and the status last. gameLine("pacman") starts with "0|Game pacman|"
// and ends with "||pacman|0". There is no line ending; callers add "\r\n" themselves.
std::string gameLine(const std::string &romname, const std::string &status = "0")
{
    return "0|Game " + romname + "|Maker||1981||Mono|Raster|256x224|Horizontal (0°)|Joy8way|60|Good|Good|good|good|good||drv.c|2|0|00:00:00||" +
           romname + "|" + status;
}

TEST(MainWindowStartup, EveryWindowExistsOnceWithItsDesignName)
{
    TempDir dir;
    StartupHarness harness(dir.path());
    const char *names[] = {"TForm1", "TForm2", "TForm3", "TForm4", "TForm5", "TForm6", "TOKBottomDlg", "TOKBottomDlg1",
                           "TForm9", "TFormcolumn", "TOKBottomDlg2", "TForm10", "TForm11", "TForm12", "TForm13"};
    for (const char *name : names) {
        const QString objectName = QString::fromLatin1(name);
        const bool isMain = objectName == QStringLiteral("TForm1");
        // findChildren() searches all descendants but not the object itself, so the main window
        // counts as found here and has its name checked after the loop. The other windows must be
        // descendants of the main window, and a second one with the same name would make the count
        // 2.
        const int found = isMain ? 1 : harness.main().findChildren<QWidget *>(objectName).size();
        EXPECT_EQ(found, 1) << name;
    }
    EXPECT_EQ(harness.main().objectName(), QStringLiteral("TForm1"));
    EXPECT_TRUE(harness.main().windowTitle().startsWith(QStringLiteral("Kestrune ")));
    EXPECT_EQ(harness.main().minimumSize(), QSize(525, 460));
}

// Follows a first run from start to close: the database file appears during the start, while the
// settings file must not exist until the window closes.
TEST(MainWindowStartup, FirstRunInAnEmptyFolderWritesEveryDefaultOnlyAtClose)
{
    TempDir dir;
    StartupHarness harness(dir.path());
    harness.start();
    EXPECT_EQ(harness.modalsClosed, 1); // the setup wizard
    EXPECT_TRUE(harness.state().emulatorFile().isEmpty());
    EXPECT_TRUE(std::filesystem::exists(dir / "ini" / "kestrune.dat"));
    EXPECT_FALSE(std::filesystem::exists(dir / "ini" / "kestrune.ini"));

    harness.main().close();
    const std::string text = readFile(dir / "ini" / "kestrune.ini");
    SettingsStore written(dir / "ini" / "kestrune.ini");
    ASSERT_TRUE(written.load());
    // This store only holds the defaults in memory as a list of expected keys. It is never
    // flushed, so its path does not matter.
    SettingsStore defaults("unused");
    WriteFirstRunDefaults(defaults, dir.path().string() + "/", "");
    // Compares key names and not values, so a default that the close replaces with a current value
    // still passes.
    for (const char *section : {"kestruneui", "mame", "favorites"}) {
        for (const auto &key : defaults.sectionKeys(section))
            EXPECT_TRUE(written.keyExists(section, key)) << section << "/" << key;
    }
    // With no favourites chosen, the section holds the count and no game entries.
    EXPECT_EQ(written.sectionKeys("favorites"), std::vector<std::string>{"count"});
    EXPECT_EQ(written.readText("kestruneui", "frontdir"), dir.path().string() + "/");
    // Looks at the raw bytes: lines end in CR LF and a blank line separates [mame] from the
    // section before it. Reading through SettingsStore would not show this.
    EXPECT_NE(text.find("\r\n\r\n[mame]\r\n"), std::string::npos);
    EXPECT_TRUE(harness.messages.isEmpty()) << harness.messages.join(QLatin1Char('\n')).toStdString();
}

TEST(MainWindowStartup, EmulatorLinkInTheFolderIsDetectedOnAFirstRun)
{
    TempDir dir;
    // The link sits directly in the front-end folder under the name "mame". The detected name is
    // kept without a folder, both in the state and in the settings.
    std::filesystem::create_symlink("/usr/games/mame", dir / "mame");
    StartupHarness harness(dir.path());
    harness.start();
    EXPECT_EQ(harness.state().emulatorFile(), QStringLiteral("mame"));
    EXPECT_EQ(harness.state().settings().readText("kestruneui", "mamefile"), "mame");
}

// Uses two folders to tell the lookups apart. The program starts in one, whose settings name the
// other as frontdir; the database and the emulator link exist only in the second.
TEST(MainWindowStartup, StoredSettingsAreAppliedAndFrontdirWins)
{
    TempDir start;
    TempDir front;
    writeFile(front / "ini" / "kestrune.dat", gameLine("pacman") + "\r\n" + gameLine("galaga") + "\r\n");
    std::filesystem::create_symlink("/usr/games/mame", front / "mame");
    SettingsStore store(start / "ini" / "kestrune.ini");
    WriteFirstRunDefaults(store, front.path().string() + "/", "mame");
    store.writeText("kestruneui", "statusbar", "0");
    store.writeText("kestruneui", "roms", "2/5");
    store.writeText("kestruneui", "historytab", "0");
    store.writeText("kestruneui", "winwidth", "not a number");
    // The count is 3 although no game is listed in the section; the state takes the stored number
    // as it is and does not count entries.
    store.writeText("favorites", "count", "3");
    store.writeText("kestruneui", "mameversion", "0.251 (Debian)");
    store.writeText("kestruneui", "cycle", "1");
    store.writeText("kestruneui", "cycletime", "5");
    std::filesystem::create_directories(store.path().parent_path());
    ASSERT_TRUE(store.flush());
    // This file lies in the start folder, not in frontdir, and is still expected to load. So
    // frontdir decides where the database and the emulator are looked up, while mameinfo.dat is
    // found beside the place the program started from.
    writeFile(start / "mameinfo.dat", "$info=pacman\r\n");

    StartupHarness harness(start.path());
    harness.start();
    MainWindow &w = harness.main();
    RunState &st = harness.state();
    // A stored settings file means this is not a first run, so no wizard opens.
    EXPECT_EQ(harness.modalsClosed, 0);
    EXPECT_EQ(st.frontDir(), qpath(front.path()) + QLatin1Char('/'));
    EXPECT_EQ(st.emulatorFile(), QStringLiteral("mame"));
    EXPECT_EQ(st.database().size(), 2u);
    // isVisibleTo() tells whether the bar itself was hidden, whatever the state of the main
    // window.
    EXPECT_FALSE(w.Statusbalk->isVisibleTo(&w));
    EXPECT_EQ(w.statusPanel(1)->text(), QStringLiteral("Roms : 2/5"));
    EXPECT_EQ(w.statusPanel(4)->text(), QStringLiteral("0.251 (Debian)"));
    EXPECT_FALSE(w.PageControl1->isTabVisible(1));
    EXPECT_EQ(w.width(), 925); // "not a number" falls back to the default width
    EXPECT_EQ(w.splitter()->sizes().value(0), 485) << "the pane area's tab row must not squeeze the list";
    EXPECT_EQ(st.favoritesCount(), 3);
    EXPECT_TRUE(st.cycleTimer()->isActive()) << "Cycle Mode starts the cycle timer";
    // cycletime is stored in seconds and the timer runs in milliseconds, so 5 becomes 5000.
    EXPECT_EQ(st.cycleTimer()->interval(), 5000);
    EXPECT_TRUE(st.mameinfoLoaded());
    EXPECT_TRUE(w.actShowDriverInfo->isEnabled());
    EXPECT_TRUE(harness.messages.isEmpty());
}

// The settings name "mame" but the folder has no such file, so the start drops the stored name and
// leaves the emulator file empty.
TEST(MainWindowStartup, AMissingEmulatorFileIsForgotten)
{
    TempDir dir;
    writeStoredSettings(dir, "mame");
    StartupHarness harness(dir.path());
    harness.start();
    EXPECT_TRUE(harness.state().emulatorFile().isEmpty());
    EXPECT_FALSE(harness.main().actShowDriverInfo->isEnabled());
}

// Starts with winmax=1, so the window opens full screen, then leaves that mode through the list's
// pop-up. The saved normal size, the splitter and the columns must survive both steps.
TEST(MainWindowStartup, AFullScreenStartKeepsTheColumnLayoutAndTheNormalGeometry)
{
    TempDir dir;
    SettingsStore store(dir / "ini" / "kestrune.ini");
    WriteFirstRunDefaults(store, dir.path().string() + "/", "");
    // Closed in full-screen mode: winwidth holds the maximised size, the *ex keys the size the
    // window had before it went full screen.
    store.writeText("kestruneui", "winmax", "1");
    store.writeText("kestruneui", "winwidthex", "700");
    store.writeText("kestruneui", "winheightex", "480");
    store.writeText("kestruneui", "winleftex", "30");
    store.writeText("kestruneui", "wintopex", "40");
    store.writeText("kestruneui", "splitterex", "250");
    // Each entry is position=width, one for each column in turn. The first, 1=201, puts column 0
    // at position 1 with width 201; the second, 0=61, puts column 1 at position 0 with width 61.
    // The keys col1 and col2 below repeat those widths, counting the columns from 1.
    store.writeText("kestruneui", "colorder", "1=201,0=61,2=98,3=150,4=70,5=78,6=68,7=91,8=78,9=91,10=66,11=69,12=74,"
                                              "13=74,14=50,15=48,16=69,17=69,18=134");
    store.writeText("kestruneui", "col1", "201");
    store.writeText("kestruneui", "col2", "61");
    std::filesystem::create_directories(store.path().parent_path());
    ASSERT_TRUE(store.flush());

    StartupHarness harness(dir.path());
    harness.start();
    MainWindow &w = harness.main();
    RunState &st = harness.state();
    EXPECT_TRUE(st.fullScreen());
    EXPECT_FALSE(w.menuBar()->isVisibleTo(&w));
    EXPECT_FALSE(w.ToolBar1->isVisibleTo(&w));
    EXPECT_TRUE(w.actFullScreen->isChecked());
    // Entries 1 and 5 of the tail are "Full Screen" and "Exit"; they show only while the menu bar
    // is hidden by full-screen mode.
    EXPECT_TRUE(w.popupFullScreenTail[5]->isVisible());
    const ColumnLayout layout = harness.gameList()->columnLayout();
    EXPECT_EQ(layout.positions[0], 1);
    EXPECT_EQ(layout.widths[0], 201);
    EXPECT_EQ(layout.widths[1], 61);
    // Going full screen at start must not store the current window size over these keys, or the
    // normal geometry would be lost before it was ever restored.
    EXPECT_EQ(st.settings().readText("kestruneui", "winwidthex"), "700");
    EXPECT_EQ(st.settings().readText("kestruneui", "splitterex"), "250");

    // The pop-up's "Full Screen" leaves full-screen mode like the View menu's.
    EXPECT_TRUE(w.popupFullScreenTail[1]->isChecked());
    w.popupFullScreenTail[1]->trigger();
    EXPECT_FALSE(st.fullScreen());
    EXPECT_FALSE(w.actFullScreen->isChecked());
    EXPECT_FALSE(w.popupFullScreenTail[1]->isVisible());
    // The size and the splitter come back from the *ex keys, 700 by 480 and 250, not from winwidth
    // and winheight.
    EXPECT_EQ(w.size(), QSize(700, 480));
    EXPECT_EQ(w.splitter()->sizes().value(0), 250);
    EXPECT_EQ(harness.gameList()->columnLayout().widths[0], 201);
    // The pop-up's "Exit" closes the window like File -> "Exit".
    w.popupFullScreenTail[5]->trigger();
    EXPECT_FALSE(w.isVisible());
    // The window had left full-screen mode before it closed, so the saved file must no longer ask
    // for it.
    EXPECT_EQ(readFile(dir / "ini" / "kestrune.ini").find("winmax=1"), std::string::npos);
    EXPECT_TRUE(harness.messages.isEmpty()) << harness.messages.join(QLatin1Char('\n')).toStdString();
}

// Feeds the start a damaged database and damaged settings. Bad numbers must fall back to defaults
// without a message, and the close must write back lines it could not make sense of.
TEST(MainWindowStartup, BadSettingsAndMalformedLinesNeitherStopTheStartNorLoseFiles)
{
    TempDir dir;
    // Lines that are not games, and games with too few and too many separators.
    const std::string database = gameLine("pacman") + "\r\n" + "garbage\r\n" + "\r\n" + "|\r\n" + "0|only|three\r\n" +
                                 gameLine("galaga") + "|extra|fields\r\n";
    writeFile(dir / "ini" / "kestrune.dat", database);
    SettingsStore store(dir / "ini" / "kestrune.ini");
    WriteFirstRunDefaults(store, dir.path().string() + "/", "");
    // Puts text where numbers and switches are expected, so each of these keys has to pass through
    // its fallback.
    for (const char *key : {"winwidth", "winheight", "winleft", "wintop", "winmax", "splitter", "tabselect", "language",
                            "cycletime", "showview", "showhints", "showtabs", "selected", "filtermenu", "searchmenu",
                            "list", "col1", "col5", "viewtype", "keepfav", "autoini", "cycle", "thesufix", "clonecolor"})
        store.writeText("kestruneui", key, "abc");
    // Covers the ways a column entry can be broken: no numbers on either side, both sides empty,
    // an empty entry, a number without '=', and a position with a width that is no number.
    store.writeText("kestruneui", "colorder", "x=y,=,,7,1=abc");
    store.writeText("favorites", "count", "many");
    std::filesystem::create_directories(store.path().parent_path());
    ASSERT_TRUE(store.flush());
    // Hand edits: lines before any section, an empty section name, the favourites section spelled
    // twice in other cases.
    const std::string settings = "stray=1\r\n[]\r\nx=1\r\n" + readFile(store.path()) +
                                 "[Favorites]\r\npacman=1\r\n[FAVORITES]\r\ngalaga=1\r\n";
    // Written as raw text after the flush, because the store would not produce stray lines or
    // doubled sections itself.
    writeFile(store.path(), settings);

    StartupHarness harness(dir.path());
    harness.start();
    MainWindow &w = harness.main();
    RunState &st = harness.state();
    EXPECT_TRUE(harness.messages.isEmpty()) << harness.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(st.databaseLoaded());
    // Six lines count as six entries: the two games, "garbage", the empty line, "|" and
    // "0|only|three". Malformed lines are kept in the database, and this is what lets the close
    // reproduce the file exactly.
    EXPECT_EQ(st.database().size(), 6u);
    EXPECT_EQ(w.size(), QSize(925, 600));
    EXPECT_FALSE(st.fullScreen());
    // The two lookups spell the section differently and the two games come from differently
    // spelled sections, so this holds only if section names ignore case and the doubled sections
    // are merged.
    EXPECT_TRUE(st.settings().keyExists("favorites", "pacman"));
    EXPECT_TRUE(st.settings().keyExists("Favorites", "galaga"));

    w.close();
    // The database was not changed, so the save has to give the same bytes, malformed lines
    // included.
    EXPECT_EQ(readFile(dir / "ini" / "kestrune.dat"), database);
    SettingsStore written(dir / "ini" / "kestrune.ini");
    ASSERT_TRUE(written.load());
    EXPECT_TRUE(written.keyExists("favorites", "pacman"));
    EXPECT_TRUE(written.keyExists("favorites", "galaga"));
    EXPECT_TRUE(harness.messages.isEmpty()) << harness.messages.join(QLatin1Char('\n')).toStdString();
}

// Two blocks, each with its own folder and harness, cover paths taken by the wrong kind of entry:
// a folder in place of the settings file, and a file in place of the ini folder.
TEST(MainWindowStartup, AnUnreadableSettingsFileOrIniFolderIsToldAndLeftAsItWas)
{
    // ini/kestrune.ini that is not a file.
    {
        TempDir dir;
        writeFile(dir / "ini" / "kestrune.dat", gameLine("pacman") + "\r\n");
        // The inner folder "keep" makes kestrune.ini a non-empty directory, which a plain remove
        // or rename cannot replace. Its survival after the close shows that nothing was cleared
        // away to make room.
        std::filesystem::create_directories(dir / "ini" / "kestrune.ini" / "keep");
        StartupHarness harness(dir.path());
        harness.start();
        EXPECT_EQ(harness.modalsClosed, 0) << "not a first run";
        EXPECT_EQ(harness.messages.size(), 1);
        // The settings problem does not stop the database beside it from loading.
        EXPECT_EQ(harness.state().database().size(), 1u);
        harness.main().close();
        EXPECT_TRUE(std::filesystem::is_directory(dir / "ini" / "kestrune.ini" / "keep"));
        EXPECT_EQ(readFile(dir / "ini" / "kestrune.dat"), gameLine("pacman") + "\r\n");
    }
    // A front-end folder where nothing can be made: "ini" is taken by a file.
    {
        TempDir dir;
        // With a regular file under this name, neither the settings nor the database can be
        // created below it.
        writeFile(dir / "ini", "not a folder");
        StartupHarness harness(dir.path());
        harness.start();
        harness.main().close();
        EXPECT_EQ(readFile(dir / "ini"), "not a folder");
        EXPECT_FALSE(harness.messages.isEmpty()) << "the lost settings are told";
    }
}

// Checks that each optional file switches on its own feature and that an absent or broken one
// leaves the feature off without a message. The close then has to let go of the archives and the
// pointer.
TEST(MainWindowStartup, OptionalFilesArchivesAndTheHiddenPointerAreTakenUpAndReleasedAtClose)
{
    TempDir dir;
    SettingsStore store(dir / "ini" / "kestrune.ini");
    WriteFirstRunDefaults(store, dir.path().string() + "/", "");
    store.writeText("kestruneui", "hidemouse", "1");
    std::filesystem::create_directories(store.path().parent_path());
    ASSERT_TRUE(store.flush());
    // The contents are not real icons; the checks use only the entry names. "Galaga.ico" has a
    // capital so that names in mixed case are counted as well.
    test::writeZip(dir / "icons" / "icons.zip", {{"pacman.ico", "i"}, {"Galaga.ico", "j"}});
    test::writeZip(dir / "snap" / "snap.zip", {{"pacman.png", "p"}});
    // The file exists but is no zip archive, so being present is not enough to make flyers
    // available.
    writeFile(dir / "flyers" / "flyers.zip", "not an archive");
    writeFile(dir / "history.dat", "$info=pacman\r\n$bio\r\n\r\nPac-Man\r\n$end\r\n");
    // An empty file is enough to enable the language. The entries follow the menu, so index 2 is
    // German and index 1 is Dutch, which has no file here.
    writeFile(dir / "lang" / "german.lng", "");

    StartupHarness harness(dir.path());
    harness.start();
    MainWindow &w = harness.main();
    RunState &st = harness.state();
    ArtworkArchives &art = st.artwork();
    EXPECT_TRUE(art.available(ArtworkKind::Icons));
    EXPECT_EQ(art.iconEntryNames().size(), 2u);
    EXPECT_TRUE(art.available(ArtworkKind::Snap));
    EXPECT_TRUE(art.anyPictureArchive());
    EXPECT_FALSE(art.available(ArtworkKind::Flyers)) << "an archive that fails to open is unavailable";
    EXPECT_FALSE(art.available(ArtworkKind::Titles));
    EXPECT_TRUE(st.historyLoaded());
    EXPECT_EQ(st.history().format(), HistoryFile::Format::Dat);
    EXPECT_EQ(st.history().entryCount(), 1u);
    EXPECT_FALSE(st.mameinfoLoaded());
    EXPECT_FALSE(w.toolbarElements[10]->isVisible()) << "Game Driver Info needs mameinfo.dat";
    EXPECT_FALSE(st.catverPresent());
    EXPECT_EQ(harness.gameList()->columnLayout().widths[3], 0) << "Category without catver.ini";
    EXPECT_TRUE(w.actLanguage[2]->isEnabled());
    EXPECT_FALSE(w.actLanguage[1]->isEnabled());
    // The cursor is dereferenced on the next line, so the test has to stop here if none is set.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
    EXPECT_TRUE(harness.messages.isEmpty()) << harness.messages.join(QLatin1Char('\n')).toStdString();

    w.close();
    // art refers to an object inside the run state, which outlives the close; only the archives it
    // held are released, so it can still be asked.
    EXPECT_FALSE(art.available(ArtworkKind::Icons));
    EXPECT_FALSE(art.available(ArtworkKind::Snap));
    EXPECT_TRUE(art.iconEntryNames().empty());
    // The override cursor belongs to the whole application, so one left behind would hide the
    // pointer in the tests that follow.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    SettingsStore written(dir / "ini" / "kestrune.ini");
    ASSERT_TRUE(written.load());
    // Giving the pointer back at close must not switch off the stored preference.
    EXPECT_EQ(written.readText("kestruneui", "hidemouse"), "1");
}

TEST(MainWindowClose, SavesTheDatabaseAndTheSettings)
{
    TempDir dir;
    writeFile(dir / "ini" / "kestrune.dat", gameLine("pacman") + "\r\n");
    writeStoredSettings(dir, "");

    StartupHarness harness(dir.path());
    harness.start();
    // Changes the live database directly. The line has no ending of its own, and the file below
    // shows that the save adds "\r\n" to each one.
    harness.state().database().push_back(gameLine("galaga"));
    harness.state().setFavoritesCount(257); // the count is 8-bit
    harness.main().close();
    EXPECT_EQ(readFile(dir / "ini" / "kestrune.dat"), gameLine("pacman") + "\r\n" + gameLine("galaga") + "\r\n");
    SettingsStore written(dir / "ini" / "kestrune.ini");
    ASSERT_TRUE(written.load());
    // 257 does not fit in 8 bits and wraps: 257 - 256 = 1.
    EXPECT_EQ(written.readText("favorites", "count"), "1");
    EXPECT_EQ(written.readText("kestruneui", "winmax"), "0");
    EXPECT_TRUE(harness.messages.isEmpty());
}

// A settings file that lacks the keys of the close gets them in the close's order: the window
// size, the columns, the list's colours, the list and search, and so on to the prefix switch.
TEST(MainWindowClose, WritesItsKeysInTheOrderOfTheClose)
{
    TempDir dir;
    writeFile(dir / "ini" / "kestrune.dat", gameLine("pacman") + "\r\n");
    // Only frontdir and mamefile are present, so the other keys are added as they are first
    // written and their order in the file shows the order of the writes.
    writeFile(dir / "ini" / "kestrune.ini", "[kestruneui]\r\nfrontdir=" + dir.path().string() + "/\r\nmamefile=\r\n");
    // The expected sequence is built in three parts: six keys up to colorder, then col1 to col18,
    // then the keys from stretchfilter to thesufix.
    std::vector<std::string> order = {"skinned", "hidemouse", "splitter", "winwidth", "winheight", "colorder"};
    for (int i = 1; i <= 18; ++i)
        order.push_back("col" + std::to_string(i));
    for (const char *key : {"stretchfilter", "clonecolor", "listfontcolor", "toolbarbuttons", "list", "filter", "filtermenu",
                            "keyword", "searchmenu", "quicksearch", "commandline", "notepadedit", "selected", "tabselect",
                            "language", "moveover", "showbadroms", "showfav", "showplayable", "showclones", "shownodump",
                            "winleft", "wintop", "winmax", "showtabs", "cycle", "cyclesnaps", "thesufix"})
        order.push_back(key);
    {
        // The inner block destroys the harness before the file is read, so the windows are gone by
        // then.
        StartupHarness harness(dir.path());
        harness.start();
        harness.main().close();
    }
    SettingsStore written(dir / "ini" / "kestrune.ini");
    ASSERT_TRUE(written.load());
    // Keeps the listed keys in file order and passes over others such as frontdir. Comparing the
    // result with the whole list catches a missing key as well as a misplaced one.
    std::vector<std::string> closeKeys;
    for (const std::string &key : written.sectionKeys("kestruneui"))
        if (std::find(order.begin(), order.end(), key) != order.end())
            closeKeys.push_back(key);
    EXPECT_EQ(closeKeys, order);
}

// In the smallest window the search box stays in the band, whole and usable; the buttons that
// no longer fit go behind the tool bar's arrow. Hiding the tool bar hides the box with it.
TEST(MainWindowStartup, TheSearchBoxStaysInTheSmallestWindow)
{
    TempDir dir;
    writeFile(dir / "ini" / "kestrune.dat", gameLine("pacman") + "\r\n");
    writeStoredSettings(dir, "");
    StartupHarness harness(dir.path());
    harness.start();
    MainWindow &w = harness.main();
    EXPECT_EQ(w.minimumSize(), QSize(525, 460));
    w.resize(w.minimumSize());
    // Lets the pending resize and layout events run, so the positions below are those of the small
    // window.
    QCoreApplication::processEvents();
    QLineEdit *box = w.searchtag;
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->window(), &w) << "not inside the tool bar's overflow pop-up";
    // Translates the box into main window coordinates, so that contains() fails if even a part of
    // it is cut off.
    const QRect inWindow(box->mapTo(&w, QPoint(0, 0)), box->size());
    EXPECT_TRUE(w.rect().contains(inWindow)) << inWindow.x() << "," << inWindow.y() << " " << inWindow.width();
    EXPECT_GE(box->width(), box->minimumWidth());
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("pa"));
    EXPECT_EQ(box->text(), QStringLiteral("pa"));
    // The action toggles: the first trigger hides the tool bar and the box with it, the second
    // brings both back.
    w.actToolBar->trigger();
    EXPECT_FALSE(box->isVisible());
    w.actToolBar->trigger();
    EXPECT_TRUE(box->isVisible());
}

TEST(MainWindowClose, AFailedSaveIsShownAndTheOldFilesStayWhole)
{
    TempDir dir;
    const std::string database = gameLine("pacman") + "\r\n";
    writeFile(dir / "ini" / "kestrune.dat", database);
    writeStoredSettings(dir, "");
    const std::string settings = readFile(dir / "ini" / "kestrune.ini");

    StartupHarness harness(dir.path());
    harness.start();
    // Both the database and the settings are changed in memory, so a save that got through would
    // be visible in the files.
    harness.state().database().clear();
    harness.state().settings().writeText("kestruneui", "keyword", "changed");
    // The block is set after the start, so loading is not affected and only the writes at close
    // fail.
    test::blockAtomicWrite(dir / "ini" / "kestrune.dat");
    test::blockAtomicWrite(dir / "ini" / "kestrune.ini");
    harness.main().close();
    // The list is indexed below, so the test stops unless there are exactly two messages. They
    // come in the order of the saves, the database first and then the settings.
    ASSERT_EQ(harness.messages.size(), 2);
    EXPECT_TRUE(harness.messages[0].contains(QStringLiteral("game database")));
    EXPECT_TRUE(harness.messages[1].contains(QStringLiteral("settings")));
    EXPECT_EQ(readFile(dir / "ini" / "kestrune.dat"), database);
    EXPECT_EQ(readFile(dir / "ini" / "kestrune.ini"), settings);
}

// An unread database is empty in memory, and saving it would wipe out whatever the path holds. The
// close therefore has to skip it without a second message, which is why the count stays at 1.
TEST(MainWindowClose, ADatabaseThatWasNeverLoadedIsNeverOverwritten)
{
    TempDir dir;
    writeStoredSettings(dir, "");
    // The database path is taken by a folder: it can be neither read nor created.
    std::filesystem::create_directories(dir / "ini" / "kestrune.dat" / "keep");

    StartupHarness harness(dir.path());
    harness.start();
    EXPECT_FALSE(harness.state().databaseLoaded());
    EXPECT_EQ(harness.messages.size(), 1);
    harness.main().close();
    EXPECT_TRUE(std::filesystem::is_directory(dir / "ini" / "kestrune.dat" / "keep"));
    EXPECT_EQ(harness.messages.size(), 1);
}

TEST(MainWindowMenus, EveryMenuHasItsEntriesInOrder)
{
    TempDir dir;
    StartupHarness harness(dir.path());
    MainWindow &w = harness.main();
    // Turns a menu into one string, with "-" for a separator and ";" between entries, so a single
    // comparison covers the texts, their order and their number.
    auto texts = [](QMenu *menu) {
        QStringList result;
        for (QAction *a : menu->actions())
            result << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return result.join(QLatin1Char(';'));
    };
    EXPECT_EQ(texts(w.menuFile), QStringLiteral("Default Mame Options;Play Random Game;-;Exit"));
    EXPECT_EQ(texts(w.menuGame),
              QStringLiteral("Play Game;-;Play Game and Record;Playback Recorded Game;-;Game Options;-;Delete Game .Ini;"
                             "Delete Recorded Game;Move Rom File To ...;-;Add to Favorites;Remove from Favorites;-;"
                             "Show Game Driver Info;Show Game Details"));
    EXPECT_EQ(texts(w.menuSetup), QStringLiteral("Initialize Roms;Preferences;-;Language"));
    EXPECT_EQ(texts(w.menuLanguage),
              QStringLiteral("English;Dutch;German;French;Italian;Chinese (simp);Spanish;Russian;Greek;Swedisch"));
    EXPECT_EQ(texts(w.menuView),
              QStringLiteral("Status Bar;Tool Bar;Picture Area;Show Tabs;-;Views;-;Show Details;Show List;Show Icons;-;"
                             "Show All Games;Show Available Games;Show Favorites;-;Full Screen;-;Customize Columns;"
                             "Customize Toolbar;-;No 'The' Prefix;-"));
    EXPECT_EQ(texts(w.menuHelp),
              QStringLiteral("Help;-;Kestrune Homepage;Official Mame Homepage;X-Arcade Homepage;SlikStik Homepage;"
                             "HotRod Homepage;-;About"));
    EXPECT_EQ(texts(w.panePopupMenu), QStringLiteral("History;Flyer;Cabinet;Marquee;Control Panel;Title;Movie;-;Show Tabs"));
    EXPECT_EQ(w.actInitializeRoms->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(w.actFullScreen->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F11));
    // Nine pages in all; the pane's pop-up lists seven of them by name and has no entry for
    // "Software".
    EXPECT_EQ(w.PageControl1->count(), 9);
    EXPECT_EQ(w.PageControl1->tabText(7), QStringLiteral("Movie"));
    EXPECT_EQ(w.PageControl1->tabText(8), QStringLiteral("Software")) << "shown for machines with software lists";

    // The list pop-up's full-screen tail is hidden outside full-screen mode.
    int visibleTail = 0;
    // Counts the visible entries of the tail, leaving out the View menu's own full-screen action.
    for (QAction *a : w.popupFullScreenTail)
        visibleTail += a->isVisible() && a != w.actFullScreen ? 1 : 0;
    EXPECT_EQ(visibleTail, 0);
    QStringList tips;
    for (QAction *a : w.toolbarElements)
        tips << a->toolTip();
    // Compares the first twelve elements only. Other tests use these positions: 0 is "Play Game",
    // 10 is "Game Driver Info" and 11 is "Help".
    EXPECT_EQ(tips.mid(0, 12).join(QLatin1Char(';')),
              QStringLiteral("Play Game;Play Game and Record;Playback recorded game;Show Details;Show List;Show Icons;"
                             "Toggle All/Available/Favorites Games;Filters;Default MAME options;Game Details;"
                             "Game Driver Info;Help"));
}

TEST(MainWindowMenus, ListPopupShortcutsRadioGroupsToolBarAndStatusBar)
{
    TempDir dir;
    StartupHarness harness(dir.path());
    MainWindow &w = harness.main();
    // Hidden entries stay in the pop-up and are marked "(hidden)" here. The last six are the
    // full-screen tail, from its separator at index 0 to "Exit" at index 5, so adding an entry in
    // between shifts the indexes used elsewhere.
    QStringList popup;
    for (QAction *a : w.listPopupMenu->actions())
        popup << QString(a->isSeparator() ? QStringLiteral("-") : a->text()) + (a->isVisible() ? "" : "(hidden)");
    EXPECT_EQ(popup.join(QLatin1Char(';')),
              QStringLiteral("Play Game;-;Play Game and Record;Playback Recorded Game;-;Game Options;-;Delete Game .Ini;"
                             "Delete Recorded Game;Move Rom File To ...;-;Add to Favorites;Remove from Favorites;"
                             "-(hidden);Show Game Driver Info;-(hidden);Full Screen(hidden);-(hidden);"
                             "Customize Column(hidden);-(hidden);Exit(hidden)"));

    // An empty QKeySequence means that the action must have no shortcut, as for "Play Game" and
    // "Exit".
    const std::pair<QAction *, QKeySequence> shortcuts[] = {
        {w.actDefaultMameOptions, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {w.actPlayRandomGame, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P)},
        {w.actPlayAndRecord, QKeySequence(Qt::CTRL | Qt::Key_R)},
        {w.actGameOptions, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O)},
        {w.actAddToFavorites, QKeySequence(Qt::CTRL | Qt::Key_F)},
        {w.actRemoveFromFavorites, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F)},
        {w.actShowDriverInfo, QKeySequence(Qt::CTRL | Qt::Key_D)},
        {w.actShowGameDetails, QKeySequence(Qt::CTRL | Qt::Key_I)},
        {w.actInitializeRoms, QKeySequence(Qt::Key_F5)},
        {w.actPreferences, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F11)},
        {w.actShowAllGames, QKeySequence(Qt::Key_F7)},
        {w.actShowAvailableGames, QKeySequence(Qt::Key_F8)},
        {w.actShowFavorites, QKeySequence(Qt::Key_F9)},
        {w.actFullScreen, QKeySequence(Qt::SHIFT | Qt::Key_F11)},
        {w.actHelp, QKeySequence(Qt::Key_F1)},
        {w.actPlayGame, QKeySequence()},
        {w.actExit, QKeySequence()},
    };
    for (const auto &[action, keys] : shortcuts)
        EXPECT_EQ(action->shortcut(), keys) << action->text().toStdString();

    // Radio groups: one entry ticked at a time.
    for (QActionGroup *group : {w.languageGroup, w.styleGroup, w.listModeGroup})
        EXPECT_TRUE(group->isExclusive());
    EXPECT_EQ(w.languageGroup->actions().size(), 10);
    EXPECT_TRUE(w.actLanguage[0]->isEnabled());
    EXPECT_FALSE(w.actLanguage[1]->isEnabled()) << "no lang/dutch.lng";
    // The order counts too, because the lists are compared entry by entry.
    EXPECT_EQ(w.styleGroup->actions(), (QList<QAction *>{w.actShowDetails, w.actShowList, w.actShowIcons}));

    // Tool bar: 12 buttons in their groups, then the search box on its bar in the same band.
    QStringList bar;
    // Joins the actions of both bars into one string. An action without a tool tip stands for the
    // search box and is written as "search".
    for (QToolBar *band : {w.ToolBar1, w.searchBand})
        for (QAction *a : band->actions())
            bar << (a->isSeparator() ? QStringLiteral("-") : a->toolTip().isEmpty() ? QStringLiteral("search") : a->toolTip());
    EXPECT_EQ(w.toolBarArea(w.searchBand), Qt::TopToolBarArea);
    EXPECT_FALSE(w.toolBarBreak(w.searchBand)) << "the same row";
    EXPECT_EQ(bar.join(QLatin1Char(';')),
              QStringLiteral("Play Game;-;Play Game and Record;Playback recorded game;-;Show Details;Show List;Show Icons;"
                             "Toggle All/Available/Favorites Games;Filters;-;Default MAME options;-;Game Details;"
                             "Game Driver Info;-;Help;search"));
    EXPECT_EQ(w.listModeButton->toolTip(), QStringLiteral("Toggle All/Available/Favorites Games"));
    // widgetForAction() gives the button the tool bar made for the action. The cast yields null if
    // it is some other widget, which the next line checks before the button is used.
    auto *play = qobject_cast<QToolButton *>(w.ToolBar1->widgetForAction(w.toolbarElements[0]));
    ASSERT_NE(play, nullptr);
    // Switches to the big tool bar and back, so that both the sizes and the return to the small
    // ones are checked.
    w.setBigToolbar(true);
    EXPECT_EQ(w.ToolBar1->iconSize(), QSize(32, 32));
    EXPECT_EQ(w.ToolBar1->height(), 40);
    EXPECT_EQ(play->size(), QSize(39, 38));
    EXPECT_FALSE(w.toolbarElements[0]->icon().pixmap(32, 32).isNull());
    w.setBigToolbar(false);
    EXPECT_EQ(w.ToolBar1->iconSize(), QSize(16, 16));
    EXPECT_EQ(w.ToolBar1->height(), 30);
    EXPECT_EQ(play->size(), QSize(25, 25));

    // Status bar: five panels, each at least its designed width, the first four wide enough
    // for their longest text in the bar's font.
    const int widths[] = {80, 110, 58, 58, 50};
    const QString texts[] = {QStringLiteral("Listed : "), QStringLiteral("Roms : "), QStringLiteral("INI : "),
                             QStringLiteral("INP : ")};
    const QString longest[] = {QStringLiteral("Listed : 99999"), QStringLiteral("Roms : 99999/99999"),
                               QStringLiteral("INI : N/A"), QStringLiteral("INP : N/A")};
    // The first four panels need room for both limits: panel 0 must be at least 80 wide and at
    // least as wide as "Listed : 99999" in its font. Equal minimum and maximum widths keep them
    // from changing with their text. The last panel has only the designed minimum.
    for (int i = 0; i < 5; ++i) {
        EXPECT_GE(w.statusPanel(i)->minimumWidth(), widths[i]) << i;
        if (i < 4) {
            EXPECT_EQ(w.statusPanel(i)->text(), texts[i]) << i;
            EXPECT_GE(w.statusPanel(i)->minimumWidth(), w.statusPanel(i)->fontMetrics().horizontalAdvance(longest[i])) << i;
            EXPECT_EQ(w.statusPanel(i)->minimumWidth(), w.statusPanel(i)->maximumWidth()) << i;
        }
    }
    // Without a version text from the emulator the last panel is empty: the front-end's own
    // version is not the emulator's.
    EXPECT_EQ(w.statusPanel(4)->text(), QString());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Kestrune ") + QStringLiteral(KESTRUNE_VERSION));
}

// Whether a hover over the widget would show a tool tip now.
bool showsToolTip(QWidget *widget)
{
    // A tip left over from another widget would make the answer true for this one, so it is
    // dismissed first.
    QToolTip::hideText();
    const QPoint centre = widget->rect().center();
    QHelpEvent event(QEvent::ToolTip, centre, widget->mapToGlobal(centre));
    // sendEvent() delivers the event at once, so there is no hover delay to wait for and the
    // handling is finished when isVisible() is asked.
    QCoreApplication::sendEvent(widget, &event);
    return QToolTip::isVisible();
}

TEST(MainWindowStartup, ShowHintsZeroSilencesEveryToolBarAndOptionPageTip)
{
    // The pass with "1" proves that these widgets do show tips when asked; without it, the silence
    // in the pass with "0" would prove nothing.
    for (const char *showhints : {"1", "0"}) {
        TempDir dir;
        SettingsStore store(dir / "ini" / "kestrune.ini");
        WriteFirstRunDefaults(store, dir.path().string() + "/", "");
        store.writeText("kestruneui", "showhints", showhints);
        std::filesystem::create_directories(store.path().parent_path());
        ASSERT_TRUE(store.flush());
        StartupHarness harness(dir.path());
        harness.start();
        MainWindow &w = harness.main();
        // Samples the first and the last of the twelve buttons and the two special ones, list mode
        // and filter.
        QWidget *buttons[] = {w.ToolBar1->widgetForAction(w.toolbarElements[0]), w.listModeButton, w.filterButton,
                              w.ToolBar1->widgetForAction(w.toolbarElements[11])};
        for (QWidget *button : buttons) {
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(showsToolTip(button), std::string(showhints) == "1")
                << showhints << " " << button->toolTip().toStdString();
        }
        // The option pages' tips follow the same switch.
        harness.windows.options->show();
        auto *sound = harness.windows.options->findChild<QWidget *>(QStringLiteral("sound"));
        ASSERT_NE(sound, nullptr);
        // The text is present in both passes, so the switch has to work by keeping tips from
        // showing and not by removing their text.
        EXPECT_FALSE(sound->toolTip().isEmpty());
        EXPECT_EQ(showsToolTip(sound), std::string(showhints) == "1") << showhints;
        harness.windows.options->hide();
        QToolTip::hideText();
    }
}

// Goes into full-screen mode and back with a window size and a column layout that differ from the
// defaults, so a reset to defaults on the way would be noticed.
TEST(MainWindowMenus, ExitClosesAndFullScreenRoundTripsTheGeometry)
{
    TempDir dir;
    writeStoredSettings(dir, "");
    StartupHarness harness(dir.path());
    harness.start();
    MainWindow &w = harness.main();
    RunState &st = harness.state();
    w.resize(800, 500);
    ColumnLayout layout = harness.gameList()->columnLayout();
    layout.widths[1] = 77;
    // Swaps the places of the first two columns, so the order is tested along with the width of
    // 77.
    std::swap(layout.positions[0], layout.positions[1]);
    harness.gameList()->applyColumnLayout(layout);
    w.actFullScreen->trigger();
    EXPECT_TRUE(st.fullScreen());
    EXPECT_FALSE(w.menuBar()->isVisible());
    // Entering full screen stores the normal width of 800 first; leaving it restores the window
    // from there.
    EXPECT_EQ(st.settings().readText("kestruneui", "winwidthex"), "800");
    w.actFullScreen->trigger();
    EXPECT_FALSE(st.fullScreen());
    EXPECT_TRUE(w.menuBar()->isVisible());
    EXPECT_EQ(w.width(), 800);
    // Every column keeps its place and width through both changes.
    EXPECT_EQ(harness.gameList()->columnLayout().widths[1], 77);
    EXPECT_EQ(harness.gameList()->columnLayout().positions, layout.positions);
    // "Exit" has to go through the normal close, which is what writes the settings file.
    w.actExit->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(std::filesystem::exists(dir / "ini" / "kestrune.ini"));
}

} // namespace
} // namespace kestrune
