#include "core/database/gamedatabase.h"
#include "core/settings/settingsdefaults.h"
#include "gui/app/appwindows.h"
#include "gui/app/mainwindow.h"
#include "gui/database/initromsdialog.h"
#include "gui/emulator/launchcontroller.h"
#include "gui/frame/emulatorinicontroller.h"
#include "gui/frame/imageset.h"
#include "gui/frame/messages.h"
#include "gui/frame/runstate.h"
#include "gui/gamelist/customizecolumnsdialog.h"
#include "gui/gamelist/customizetoolbardialog.h"
#include "gui/gamelist/gamelistcontroller.h"

#include "qtprint.h"
#include "tempdir.h"
#include "zipwriter.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

namespace kestrune {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

struct Game
{
    std::string rom;
    std::string description = "";
    std::string status = "0";
    std::string cloneof = "";
    std::string orientation = "Horizontal (0\xc2\xb0)";
    std::string played = "0";
    std::string playtime = "00:00:00";
    std::string year = "1981";
    std::string driver = "drv.c";
};

std::string lineOf(const Game &g)
{
    Tgameinfo r;
    r.availability = (g.status >= "2" && g.status <= "6") ? "1" : "0";
    r.description = g.description.empty() ? "Game " + g.rom : g.description;
    r.manufacturer = "Maker";
    r.year = g.year;
    r.sound = "Mono";
    r.video = "Raster";
    r.orientation = g.orientation;
    r.sourcefile = g.driver;
    r.played = g.played;
    r.playtime = g.playtime;
    r.cloneof = g.cloneof;
    r.romname = g.rom;
    r.status = g.status;
    return FullGameLine(r);
}

std::string joinLines(const std::vector<std::string> &lines)
{
    std::string text;
    for (const auto &l : lines)
        text += l + "\r\n";
    return text;
}

// A front-end folder with stored settings and a database, and the real windows on it.
class GameListHarness
{
public:
    explicit GameListHarness(const std::vector<std::string> &lines,
                             const std::function<void(SettingsStore &)> &adjust = {})
    {
        SettingsStore store(m_dir / "ini" / "kestrune.ini");
        WriteFirstRunDefaults(store, m_dir.path().string() + "/", "");
        if (adjust)
            adjust(store);
        std::filesystem::create_directories(store.path().parent_path());
        EXPECT_TRUE(store.flush());
        writeFile(m_dir / "ini" / "kestrune.dat", joinLines(lines));
        Messages::setMessageHandler([this](QMessageBox::Icon, const QString &, const QString &text) { messages << text; });
    }
    ~GameListHarness()
    {
        Messages::setMessageHandler({});
        delete windows;
    }

    const TempDir &dir() const { return m_dir; }

    void start()
    {
        windows = new AppWindows(QString::fromStdString(m_dir.path().string()));
        windows->createAll();
        windows->showMain();
        ASSERT_TRUE(QTest::qWaitFor([this] { return state().activationDone(); }, 5000));
    }
    void close() { main().close(); }

    MainWindow &main() { return *windows->main; }
    RunState &state() { return *windows->state; }
    LaunchController *launch() { return windows->launch; }
    EmulatorIniController *emulatorIni() { return windows->emulatorIni; }
    GameListController &list() { return *windows->gameList; }
    QTableView *table() { return main().findChild<QTableView *>(QStringLiteral("gameviewDetails")); }

    // Rom names of the rows, read through the model as the view reads them.
    std::vector<std::string> roms()
    {
        std::vector<std::string> result;
        const QAbstractItemModel *model = table()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            result.push_back(model->index(row, 17).data().toString().toStdString());
        return result;
    }
    std::string selectedRom()
    {
        const int row = list().selectedRow();
        return row < 0 ? std::string() : table()->model()->index(row, 17).data().toString().toStdString();
    }
    void select(const std::string &rom)
    {
        const auto all = roms();
        const auto it = std::find(all.begin(), all.end(), rom);
        ASSERT_NE(it, all.end()) << rom;
        list().selectRow(static_cast<int>(it - all.begin()));
    }
    QString listed() { return main().statusPanel(0)->text(); }

    AppWindows *windows = nullptr;
    QStringList messages;

private:
    TempDir m_dir;
};

using Roms = std::vector<std::string>;

// A few hundred games with a mix of drivers, clones and statuses.
std::vector<std::string> manyGames(int count)
{
    const char *drivers[] = {"namcos1.c", "namcos11.c", "cps1.c", "galaxian.c", "segas16b.c"};
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        lines.push_back(lineOf({.rom = "g" + std::to_string(i),
                                .status = std::to_string(i % 5 == 4 ? 2 : 0),
                                .cloneof = i % 3 ? "g" + std::to_string(i - i % 3) : "",
                                .driver = drivers[i % 5]}));
    }
    return lines;
}

// Runs action once the modal dialog is up, from inside its event loop.
void whenModal(const std::function<void(QWidget *)> &action)
{
    QTimer::singleShot(0, [action] {
        QWidget *modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        action(modal);
    });
}

TEST(GameListView, StartBuildsTheListWithColumnsStatusTextsAndPanels)
{
    GameListHarness h({lineOf({.rom = "pacman", .description = "Pac-Man"}), lineOf({.rom = "odd", .status = "9"}),
                       lineOf({.rom = "gone", .status = "2"}), lineOf({.rom = "nodump", .status = "1"})},
                      [](SettingsStore &s) { s.writeText("kestruneui", "mameversion", "0.251"); });
    h.start();
    QStackedWidget *gameview = h.main().findChild<QStackedWidget *>(QStringLiteral("gameview"));
    ASSERT_NE(gameview, nullptr);
    EXPECT_EQ(gameview->currentWidget(), h.table());
    // The first-run state: available games, no-good-dump games shown.
    EXPECT_EQ(h.roms(), (Roms{"pacman", "odd", "nodump"}));
    EXPECT_EQ(h.listed(), QStringLiteral("Listed : 3"));
    EXPECT_EQ(h.main().statusPanel(4)->text(), QStringLiteral("0.251"));
    const QAbstractItemModel *model = h.table()->model();
    ASSERT_EQ(model->columnCount(), 19);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Game Name"));
    EXPECT_EQ(model->headerData(18, Qt::Horizontal).toString(), QStringLiteral("Status"));
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("Pac-Man"));
    EXPECT_EQ(model->index(0, 18).data().toString(), QStringLiteral("OK"));
    EXPECT_EQ(model->index(1, 18).data().toString(), QString()); // not a code 0–6
    EXPECT_EQ(model->index(2, 18).data().toString(), QStringLiteral("No good dump known"));
    // Without catver.ini Category and Version Added are hidden; the default order puts Played
    // right after Category.
    QHeaderView *header = h.table()->horizontalHeader();
    EXPECT_TRUE(header->isSectionHidden(3));
    EXPECT_TRUE(header->isSectionHidden(11));
    EXPECT_EQ(header->logicalIndex(4), 14);
    EXPECT_EQ(header->sectionSize(0), 270);
    EXPECT_EQ(h.selectedRom(), "pacman");
    EXPECT_TRUE(h.messages.isEmpty());
}

TEST(GameListView, RowColoursFollowCloneOf)
{
    GameListHarness h({lineOf({.rom = "pacman"}), lineOf({.rom = "puckman", .cloneof = "pacman"})}, [](SettingsStore &s) {
        s.writeText("kestruneui", "listfontcolor", "16711680"); // 0x00BBGGRR: blue
        s.writeText("kestruneui", "clonecolor", "255"); // red
    });
    h.start();
    const QAbstractItemModel *model = h.table()->model();
    EXPECT_EQ(qvariant_cast<QColor>(model->index(0, 3).data(Qt::ForegroundRole)), QColor(Qt::blue));
    EXPECT_EQ(qvariant_cast<QColor>(model->index(1, 3).data(Qt::ForegroundRole)), QColor(Qt::red));
    h.main().actShowIcons->trigger();
    EXPECT_FALSE(model->index(1, 0).data(Qt::ForegroundRole).isValid()); // the icon style keeps the list font
}

TEST(GameListView, ArchivePanesWaitForTheKeyRelease)
{
    for (const bool snapArchive : {true, false}) {
        GameListHarness h(manyGames(20));
        if (snapArchive) {
            std::filesystem::create_directories(h.dir() / "snap");
            test::writeZip(h.dir() / "snap" / "snap.zip", {{"g0.png", "not a picture"}});
        }
        h.start();
        ASSERT_EQ(h.state().artwork().available(ArtworkKind::Snap), snapArchive);
        h.main().PageControl1->setCurrentIndex(0);
        QSignalSpy rows(&h.list(), &GameListController::selectedRowChanged);
        QSignalSpy refreshes(&h.list(), &GameListController::refreshPanesRequested);
        h.table()->setFocus();
        for (int i = 0; i < 3; ++i)
            QTest::keyPress(h.table(), Qt::Key_Down); // held down: presses without releases
        EXPECT_EQ(rows.count(), 3);
        // With the archive nothing is extracted for the rows passed; from folders every row shows.
        EXPECT_EQ(refreshes.count(), snapArchive ? 0 : 3);
        QTest::keyRelease(h.table(), Qt::Key_Down);
        EXPECT_EQ(refreshes.count(), snapArchive ? 1 : 3);
    }
}

// The empty list says what fills it: the menu entry that builds it, or that there is no
// emulator to build it with; a list with games, or a filter finding none, shows no hint.
TEST(GameListView, AnEmptyListSaysWhatToDo)
{
    struct Case
    {
        bool emulator;
        std::vector<std::string> lines;
        const char *hint; // nullptr: no hint shown
    };
    const Case cases[] = {
        {true, {}, "Setup \u2192 Initialize Roms builds the game list"},
        {false, {}, "No emulator was found in the front-end folder"},
        {true, {lineOf({.rom = "pacman"})}, nullptr},
    };
    for (const Case &c : cases) {
        GameListHarness h(c.lines, [&c](SettingsStore &s) { s.writeText("kestruneui", "mamefile", c.emulator ? "mame" : ""); });
        if (c.emulator)
            std::filesystem::create_symlink("/usr/games/mame", h.dir() / "mame");
        h.start();
        h.main().show();
        auto *hint = h.table()->viewport()->findChild<QLabel *>(QStringLiteral("emptyListHint"));
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->isVisible(), c.hint != nullptr) << c.emulator << c.lines.size();
        if (c.hint) {
            EXPECT_TRUE(hint->text().contains(QString::fromUtf8(c.hint))) << hint->text().toStdString();
        }
        if (!c.lines.empty()) {
            h.list().filterMenu()->actions().at(25)->trigger(); // Namco System 1: nothing found
            EXPECT_TRUE(h.roms().empty());
            EXPECT_FALSE(hint->isVisible());
        }
    }
}

// An emulator put into the folder after a first run without one is found at the next start.
TEST(GameListView, AnEmulatorAddedLaterIsFoundAtTheNextStart)
{
    GameListHarness h({}, [](SettingsStore &s) { s.writeText("kestruneui", "mamefile", ""); });
    std::filesystem::create_symlink("/usr/games/mame", h.dir() / "mame");
    h.start();
    EXPECT_EQ(h.state().emulatorFile(), QStringLiteral("mame"));
}

TEST(GameListView, AnEmptyDatabaseListsNothing)
{
    GameListHarness h({});
    h.start();
    EXPECT_EQ(h.listed(), QStringLiteral("Listed : 0"));
    EXPECT_EQ(h.list().selectedRow(), -1);
    // A header click with nothing listed sorts nothing and changes no direction.
    h.list().columnClicked(1);
    EXPECT_FALSE(h.list().sorter().isDescending(1));
}

TEST(GameListSearch, QuickSearchBranchesAndTheFilterReset)
{
    GameListHarness h({lineOf({.rom = "pacman", .description = "Pac-Man"}), lineOf({.rom = "puckman", .description = "Puck Man", .cloneof = "pacman"}),
                       lineOf({.rom = "galaga", .description = "Galaga", .orientation = "Vertical (90\xc2\xb0)"}),
                       lineOf({.rom = "gone", .description = "Pac Gone", .status = "2"})});
    h.start();
    MainWindow &w = h.main();
    // Vertical Games first: the search does not test the orientation.
    h.list().filterMenu()->actions().at(4)->trigger();
    EXPECT_EQ(h.roms(), (Roms{"galaga"}));

    w.searchtag->setFocus();
    QTest::keyClick(w.searchtag, Qt::Key_P, Qt::ShiftModifier);
    EXPECT_EQ(w.searchtag->text(), QStringLiteral("p")); // the box turns text into lower case
    EXPECT_EQ(h.roms(), (Roms{"galaga"})); // one character: the normal list
    EXPECT_TRUE(w.actShowAvailableGames->isChecked());
    QTest::keyClick(w.searchtag, Qt::Key_A);
    EXPECT_EQ(h.roms(), (Roms{"pacman"})); // unavailable games stay out in the available mode
    EXPECT_EQ(h.listed(), QStringLiteral("Listed : 1"));
    EXPECT_TRUE(h.list().showFilteredGames()->isChecked());
    EXPECT_FALSE(w.actShowAvailableGames->isChecked());
    EXPECT_TRUE(w.actAddToFavorites->isEnabled());
    EXPECT_FALSE(w.actRemoveFromFavorites->isEnabled());
    // The result was still filtered by nothing; afterwards the filter is All Games again.
    EXPECT_EQ(h.list().filterEntryIndex(), 0);
    EXPECT_TRUE(h.list().filterMenu()->actions().at(0)->isChecked());

    // Back to one character.
    QTest::keyClick(w.searchtag, Qt::Key_Backspace);
    EXPECT_EQ(h.roms(), (Roms{"pacman", "puckman", "galaga"}));
    EXPECT_FALSE(h.list().showFilteredGames()->isEnabled());

    // Without quick search only Enter searches.
    h.list().setQuickSearch(false);
    w.searchtag->clear();
    QTest::keyClicks(w.searchtag, "uck");
    EXPECT_EQ(h.roms().size(), 3u);
    QTest::keyClick(w.searchtag, Qt::Key_Return);
    EXPECT_EQ(h.roms(), (Roms{"puckman"}));

    // Another search field: the box empties, the list stays.
    h.list().searchFieldMenu()->actions().at(5)->trigger(); // "Clone of"
    EXPECT_TRUE(w.searchtag->text().isEmpty());
    EXPECT_EQ(h.roms(), (Roms{"puckman"}));
    QTest::keyClicks(w.searchtag, "pac");
    QTest::keyClick(w.searchtag, Qt::Key_Return);
    EXPECT_EQ(h.roms(), (Roms{"puckman"}));
    EXPECT_EQ(w.searchbutton->toolTip(), QStringLiteral("Quickly find game name, year, category, roms, ..."));
}

TEST(GameListModes, ModesFavouritesAndTheirEntries)
{
    GameListHarness h({lineOf({.rom = "pacman"}), lineOf({.rom = "galaga"}), lineOf({.rom = "gone", .status = "2"})},
                      [](SettingsStore &s) { s.writeText("favorites", "ghost", "1"); });
    h.start();
    MainWindow &w = h.main();
    RunState &st = h.state();
    EXPECT_FALSE(w.actShowFavorites->isEnabled()); // count 0: the favourites mode cannot be chosen
    EXPECT_EQ(h.roms(), (Roms{"pacman", "galaga"}));

    w.actShowAllGames->trigger();
    EXPECT_EQ(h.roms(), (Roms{"pacman", "galaga", "gone"}));
    EXPECT_TRUE(w.actShowAllGames->isChecked());
    w.actShowAllGames->trigger(); // already ticked: nothing changes
    EXPECT_TRUE(w.actShowAllGames->isChecked());

    h.select("galaga");
    w.actAddToFavorites->trigger();
    w.actAddToFavorites->trigger(); // twice: one key, counted once
    EXPECT_EQ(st.favoritesCount(), 1);
    EXPECT_TRUE(st.settings().keyExists("favorites", "galaga"));
    EXPECT_TRUE(w.actShowFavorites->isEnabled());

    h.list().listModeMenu()->actions().at(2)->trigger(); // "Show Favorites Games"
    EXPECT_EQ(h.roms(), (Roms{"galaga"})); // the favourite not in the database is never listed
    EXPECT_TRUE(w.actShowFavorites->isChecked());
    EXPECT_FALSE(w.actAddToFavorites->isEnabled());
    EXPECT_TRUE(w.actRemoveFromFavorites->isEnabled());

    h.select("galaga");
    w.actRemoveFromFavorites->trigger();
    EXPECT_EQ(st.favoritesCount(), 0);
    EXPECT_FALSE(w.actShowFavorites->isEnabled());
    EXPECT_TRUE(w.actShowAllGames->isChecked());
    EXPECT_EQ(h.roms(), (Roms{"pacman", "galaga", "gone"}));
    EXPECT_TRUE(st.settings().keyExists("favorites", "ghost"));

    // F8 shows the available games and selects the top row.
    w.actShowAvailableGames->trigger();
    EXPECT_EQ(h.roms(), (Roms{"pacman", "galaga"}));
    EXPECT_FALSE(h.selectedRom().empty());
}

TEST(GameListSort, HeaderClicksSortTheDatabaseAndReselect)
{
    GameListHarness h({lineOf({.rom = "b", .description = "bosconian", .played = "9", .playtime = "20:00:00"}),
                       lineOf({.rom = "a", .description = "Asteroids", .played = "10", .playtime = "100:00:00"}),
                       lineOf({.rom = "c", .description = "Centipede", .played = "2", .playtime = "03:00:00", .year = "1980?x"})});
    h.start();
    h.select("a");
    QHeaderView *header = h.table()->horizontalHeader();
    EXPECT_FALSE(header->isSortIndicatorShown()); // nothing sorted by a click yet
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 5, 5));
    EXPECT_EQ(h.roms(), (Roms{"c", "b", "a"})); // Game Name's first click sorts descending
    EXPECT_EQ(h.selectedRom(), "a");
    EXPECT_EQ(ParseGameLine(h.state().database().front()).romname, "c");
    EXPECT_EQ(SplitGameLine(h.state().database().front())[static_cast<int>(LineField::Year)], "1980");
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), 0);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    h.list().columnClicked(14); // Played, by value: 2 < 9 < 10
    EXPECT_EQ(h.roms(), (Roms{"c", "b", "a"}));
    EXPECT_EQ(header->sortIndicatorSection(), 14);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    h.list().columnClicked(15); // Play Time, by value: 3 hours < 20 hours < 100 hours
    EXPECT_EQ(h.roms(), (Roms{"c", "b", "a"}));
    h.list().columnClicked(15);
    EXPECT_EQ(h.roms(), (Roms{"a", "b", "c"}));
    h.close();
    EXPECT_EQ(readFile(h.dir() / "ini" / "kestrune.dat"), joinLines(h.state().database()));
}

TEST(GameListSort, TheSwitchAppliedTwiceAndAfterASearch)
{
    const std::vector<std::string> lines = {lineOf({.rom = "simpsons", .description = "The Simpsons"}),
                                            lineOf({.rom = "theatre", .description = "Theatre of Pain"})};
    GameListHarness h(lines);
    h.start();
    MainWindow &w = h.main();
    RunState &st = h.state();
    w.actNoThePrefix->trigger();
    EXPECT_TRUE(w.actNoThePrefix->isChecked());
    EXPECT_EQ(h.table()->model()->index(0, 0).data().toString(), QStringLiteral("Simpsons,The"));
    EXPECT_EQ(h.table()->model()->index(1, 0).data().toString(), QStringLiteral("Theatre of Pain"));
    w.actNoThePrefix->trigger();
    EXPECT_FALSE(w.actNoThePrefix->isChecked());
    EXPECT_EQ(st.database(), lines);

    // With a search in the box the search runs again on the rewritten names.
    h.list().setQuickSearch(false);
    QTest::keyClicks(w.searchtag, "simpsons,");
    w.actNoThePrefix->trigger();
    EXPECT_EQ(h.roms(), (Roms{"simpsons"}));
    h.close();
    SettingsStore written(h.dir() / "ini" / "kestrune.ini");
    ASSERT_TRUE(written.load());
    EXPECT_EQ(written.readText("kestruneui", "thesufix"), "1");
}

TEST(GameListView, TypeAheadWrapsAndStopsWhileNavigationIsTicked)
{
    GameListHarness h({lineOf({.rom = "galaga", .description = "Galaga"}), lineOf({.rom = "pacman", .description = "Pac-Man"}),
                       lineOf({.rom = "galaxian", .description = "Galaxian"}), lineOf({.rom = "dkong", .description = "Donkey Kong"})});
    h.start();
    h.select("dkong");
    h.table()->setFocus();
    QTest::keyClicks(h.table(), "GALA");
    EXPECT_EQ(h.selectedRom(), "galaga"); // from below Donkey Kong, wrapped to the top
    QTest::keyClicks(h.table(), "x");
    EXPECT_EQ(h.selectedRom(), "galaxian");
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(h.table(), "p");
    EXPECT_EQ(h.selectedRom(), "pacman");

    h.list().navigationActive = [] { return true; };
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(h.table(), "d");
    EXPECT_EQ(h.selectedRom(), "pacman");
}

TEST(GameListView, EnterAndDoubleClickAskForTheGameToStart)
{
    GameListHarness h({lineOf({.rom = "pacman"}), lineOf({.rom = "galaga"})});
    h.start();
    MainWindow &w = h.main();
    w.actPlayGame->setEnabled(true); // as the launch feature does
    QSignalSpy started(w.actPlayGame, &QAction::triggered);
    h.select("galaga");
    QTest::keyClick(h.table(), Qt::Key_Return);
    EXPECT_EQ(started.count(), 1) << "Enter";
    const QRect cell = h.table()->visualRect(h.table()->model()->index(1, 0));
    // A double click is a click followed by the double-click event.
    QTest::mouseClick(h.table()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(h.table()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(started.count(), 2);
    EXPECT_EQ(h.selectedRom(), "galaga");

    // A right click in the list opens the pop-up menu and brings the panes up to date.
    QSignalSpy refreshes(&h.list(), &GameListController::refreshPanesRequested);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, cell.center(), h.table()->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(h.table()->viewport(), &rightClick);
    EXPECT_TRUE(w.listPopupMenu->isVisible());
    EXPECT_EQ(refreshes.count(), 1);
    w.listPopupMenu->hide();
}

TEST(GameListView, StylesAndIconsFromTheIconArchive)
{
    TempDir icons;
    GameListHarness h({lineOf({.rom = "pacman"}), lineOf({.rom = "puckman", .cloneof = "pacman"}),
                       lineOf({.rom = "noicon"}), lineOf({.rom = "gone", .status = "2"})},
                      [](SettingsStore &s) { s.writeText("kestruneui", "showbadroms", "1"); });
    // icons.zip with one icon, its entry name in upper case.
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray ico;
    QBuffer buffer(&ico);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "ICO"));
    std::filesystem::create_directories(h.dir() / "icons");
    const std::string bytes(ico.constData(), static_cast<std::size_t>(ico.size()));
    test::writeZip(h.dir() / "icons" / "icons.zip", {{"PACMAN.ico", bytes}, {"gone.ico", bytes}});

    h.start();
    const QAbstractItemModel *model = h.table()->model();
    auto iconIndex = [&](int row) {
        model->index(row, 0).data(Qt::DecorationRole); // what painting asks for
        return h.list().listed().at(row).iconindex;
    };
    EXPECT_GE(iconIndex(0), 3);
    EXPECT_EQ(iconIndex(1), iconIndex(0)); // the clone shows its parent's icon
    EXPECT_EQ(iconIndex(2), 1);
    EXPECT_EQ(iconIndex(3), 2); // not available: the not-working image although its icon exists
    const QIcon icon = qvariant_cast<QIcon>(model->index(0, 0).data(Qt::DecorationRole));
    EXPECT_EQ(icon.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));

    h.select("noicon");
    h.main().actShowIcons->trigger();
    EXPECT_EQ(h.main().findChild<QStackedWidget *>(QStringLiteral("gameview"))->currentWidget(), h.list().listView());
    EXPECT_EQ(h.list().listed().at(0).iconindex, 0); // a style change resolves icons again
    EXPECT_EQ(h.state().settings().readText("kestruneui", "viewtype"), "2");
    EXPECT_FALSE(model->index(0, 17).data().isValid()); // the icon style shows only the caption
    const QIcon large = qvariant_cast<QIcon>(model->index(0, 0).data(Qt::DecorationRole));
    EXPECT_EQ(large.availableSizes().value(0), QSize(32, 32));

    h.main().actShowList->trigger();
    EXPECT_EQ(h.list().listView()->viewMode(), QListView::ListMode);
    EXPECT_EQ(h.state().settings().readText("kestruneui", "viewtype"), "1");
    EXPECT_EQ(h.selectedRom(), "noicon"); // the views share one selection
    h.main().actShowDetails->trigger();
    EXPECT_EQ(h.main().findChild<QStackedWidget *>(QStringLiteral("gameview"))->currentWidget(), h.table());
    EXPECT_EQ(h.selectedRom(), "noicon");
}

TEST(GameListCustomize, ColumnDialogRules)
{
    // Played moved to the top: an order string starting with a two-digit index.
    GameListHarness h({lineOf({.rom = "pacman"})}, [](SettingsStore &s) {
        s.writeText("kestruneui", "colorder", "14=270,0=50,1=98,2=150,3=50,15=48,16=69,17=69,4=70,5=78,6=68,7=91,8=78,9=91,10=66,11=69,12=74,13=74,18=134");
        s.writeText("kestruneui", "col2", "333");
    });
    h.start();
    MainWindow &w = h.main();
    QHeaderView *header = h.table()->horizontalHeader();
    EXPECT_EQ(header->logicalIndex(0), 14);
    EXPECT_EQ(header->sectionSize(1), 333);

    bool checked = false;
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<CustomizeColumnsDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Customize Columns"));
        QTreeWidget *shown = dialog->rightview;
        QTreeWidget *available = dialog->leftview;
        EXPECT_EQ(shown->topLevelItem(0)->text(0), QStringLiteral("Played"));
        EXPECT_EQ(available->topLevelItemCount(), 2); // Category and Version Added
        EXPECT_FALSE(dialog->addButton->isEnabled());
        // Category shown without catver.ini, Played moved down one, Status removed.
        available->setCurrentItem(available->topLevelItem(0));
        available->itemClicked(available->topLevelItem(0), 0);
        EXPECT_TRUE(dialog->addButton->isEnabled());
        dialog->addButton->click();
        shown->setCurrentItem(shown->topLevelItem(0));
        shown->itemClicked(shown->topLevelItem(0), 0);
        dialog->downButton->click();
        EXPECT_EQ(shown->topLevelItem(1)->text(0), QStringLiteral("Played"));
        EXPECT_TRUE(shown->topLevelItem(1)->isSelected());
        const int last = shown->topLevelItemCount() - 2; // Status is before the added Category
        shown->setCurrentItem(shown->topLevelItem(last));
        shown->itemClicked(shown->topLevelItem(last), 0);
        EXPECT_EQ(shown->topLevelItem(last)->text(0), QStringLiteral("Status"));
        dialog->removeButton->click();
        checked = true;
        dialog->okButton->click();
    });
    w.actCustomizeColumns->trigger();
    ASSERT_TRUE(checked);
    EXPECT_EQ(header->logicalIndex(0), 0);
    EXPECT_EQ(header->logicalIndex(1), 14);
    EXPECT_EQ(header->sectionSize(1), 50); // OK puts the default widths back
    EXPECT_EQ(header->sectionSize(2), 197);
    EXPECT_TRUE(header->isSectionHidden(3)); // Category stays hidden without catver.ini
    EXPECT_TRUE(header->isSectionHidden(18));
    EXPECT_EQ(header->logicalIndex(18), 18); // hidden columns after the shown ones

    // Every column but one removed: the last cannot go. This time the dialog opens through a right click on the header, which does not open the list's pop-up menu.
    bool opened = false;
    whenModal([&](QWidget *modal) {
        auto *dialog = static_cast<CustomizeColumnsDialog *>(modal);
        QTreeWidget *shown = dialog->rightview;
        while (shown->topLevelItemCount() > 0) {
            const int before = shown->topLevelItemCount();
            shown->setCurrentItem(shown->topLevelItem(0));
            shown->itemClicked(shown->topLevelItem(0), 0);
            dialog->removeButton->click();
            if (shown->topLevelItemCount() == before)
                break;
        }
        EXPECT_EQ(shown->topLevelItemCount(), 1);
        EXPECT_FALSE(w.listPopupMenu->isVisible());
        opened = true;
        dialog->cancelButton->click();
    });
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(10, 5), header->mapToGlobal(QPoint(10, 5)));
    QApplication::sendEvent(header->viewport(), &rightClick);
    EXPECT_TRUE(opened);
    EXPECT_FALSE(w.listPopupMenu->isVisible());
    EXPECT_FALSE(header->isSectionHidden(0)); // Cancel changed nothing

    h.close();
    SettingsStore written(h.dir() / "ini" / "kestrune.ini");
    ASSERT_TRUE(written.load());
    EXPECT_EQ(written.readText("kestruneui", "colorder").substr(0, 12), "0=270,14=50,");
    EXPECT_EQ(written.readText("kestruneui", "col3"), "197");
    EXPECT_EQ(written.readText("kestruneui", "col4"), "0");
}

TEST(GameListCustomize, ToolbarDialogSeparatorsAndDefaultThenCancel)
{
    GameListHarness h({lineOf({.rom = "pacman"})},
                      [](SettingsStore &s) { s.writeText("kestruneui", "toolbarbuttons", "1111111110011"); });
    h.start();
    MainWindow &w = h.main();
    // At start: details and driver info hidden, and the separator after them.
    EXPECT_FALSE(w.toolbarElements[9]->isVisible());
    EXPECT_FALSE(w.toolbarSeparators[4]->isVisible());
    EXPECT_TRUE(w.toolbarSeparators[1]->isVisible());

    whenModal([](QWidget *modal) {
        auto *dialog = qobject_cast<CustomizeToolbarDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Customize Toolbar"));
        EXPECT_FALSE(dialog->findChild<QCheckBox *>(QStringLiteral("button_drivers"))->isChecked());
        dialog->findChild<QCheckBox *>(QStringLiteral("button_playrecord"))->setChecked(false);
        dialog->findChild<QCheckBox *>(QStringLiteral("button_playback"))->setChecked(false);
        dialog->okButton->click();
    });
    w.actCustomizeToolbar->trigger();
    EXPECT_FALSE(w.toolbarElements[1]->isVisible());
    EXPECT_FALSE(w.toolbarElements[2]->isVisible());
    EXPECT_FALSE(w.toolbarSeparators[1]->isVisible());
    EXPECT_TRUE(w.toolbarSeparators[0]->isVisible());
    EXPECT_EQ(h.list().searchBoxLeft(), 18 + 6 * 39 + 2 * 52 + 3 * 8 + 8);

    bool opened = false;
    whenModal([&opened](QWidget *modal) {
        auto *dialog = static_cast<CustomizeToolbarDialog *>(modal);
        opened = true;
        dialog->defaultButton->click();
        dialog->cancelButton->click();
    });
    // A right mouse press on the tool bar opens the dialog too.
    QTest::mousePress(w.ToolBar1, Qt::RightButton, {}, QPoint(w.ToolBar1->width() - 2, 2));
    EXPECT_TRUE(opened);
    EXPECT_FALSE(w.toolbarElements[1]->isVisible()); // Cancel applied nothing
    EXPECT_EQ(ToolbarSetting(h.windows->customizeToolbar->boxes()), "1111111111111");
    h.close();
    SettingsStore written(h.dir() / "ini" / "kestrune.ini");
    ASSERT_TRUE(written.load());
    EXPECT_EQ(written.readText("kestruneui", "toolbarbuttons"), "1111111111111"); // the boxes are saved
}

TEST(GameListSettings, StateIsWrittenAtCloseAndASearchRunsAgainAtStart)
{
    const std::vector<std::string> lines = manyGames(500);
    std::string folder;
    {
        GameListHarness h(lines);
        h.start();
        h.list().filterMenu()->actions().at(25)->trigger(); // Namco System 1
        h.main().actShowAllGames->trigger();
        h.list().searchFieldMenu()->actions().at(4)->trigger(); // Rom
        h.list().setQuickSearch(false);
        QTest::keyClicks(h.main().searchtag, "g1");
        QTest::keyClick(h.main().searchtag, Qt::Key_Return);
        ASSERT_FALSE(h.roms().empty());
        // The first result was still filtered by Namco System 1; the same search again is not.
        QTest::keyClick(h.main().searchtag, Qt::Key_Return);
        const Roms found = h.roms();
        ASSERT_GT(found.size(), 10u);
        h.close();
        SettingsStore written(h.dir() / "ini" / "kestrune.ini");
        ASSERT_TRUE(written.load());
        EXPECT_EQ(written.readText("kestruneui", "filter"), "1");
        EXPECT_EQ(written.readText("kestruneui", "keyword"), "g1");
        EXPECT_EQ(written.readText("kestruneui", "searchmenu"), "23");
        EXPECT_EQ(written.readText("kestruneui", "filtermenu"), "0"); // the search reset it
        EXPECT_EQ(written.readText("kestruneui", "showbadroms"), "1");
        EXPECT_EQ(written.readText("kestruneui", "quicksearch"), "0");
        EXPECT_EQ(written.readText("kestruneui", "list"), "0");

        // The next start shows the same result.
        GameListHarness again(lines, [&](SettingsStore &s) {
            for (const char *key : {"filter", "keyword", "searchmenu", "filtermenu", "showbadroms", "quicksearch", "list"})
                s.writeText("kestruneui", key, written.readText("kestruneui", key));
        });
        again.start();
        EXPECT_EQ(again.roms(), found);
        EXPECT_EQ(again.main().searchtag->text(), QStringLiteral("g1"));
        EXPECT_TRUE(again.list().showFilteredGames()->isChecked());
    }
}

TEST(GameListSettings, AfterInitializeRomsTheListShowsTheNewDatabase)
{
    GameListHarness h({lineOf({.rom = "simpsons", .description = "The Simpsons"}), lineOf({.rom = "gone", .status = "2"})},
                      [](SettingsStore &s) { s.writeText("kestruneui", "list", "0"); s.writeText("kestruneui", "showbadroms", "1"); });
    h.start();
    MainWindow &w = h.main();
    RunState &st = h.state();
    h.list().setQuickSearch(false);
    QTest::keyClicks(w.searchtag, "si");
    QTest::keyClick(w.searchtag, Qt::Key_Return);
    ASSERT_TRUE(h.list().showFilteredGames()->isChecked());
    st.database().push_back(lineOf({.rom = "mummy", .description = "The Mummy"}));
    w.actNoThePrefix->setChecked(true);
    QHeaderView *header = h.table()->horizontalHeader();
    const bool categoryHidden = header->isSectionHidden(3);
    const int playersWidth = header->sectionSize(13);
    emit h.windows->initRoms->databaseRebuilt(true, false);
    emit h.windows->initRoms->reapplyThePrefix();
    EXPECT_TRUE(w.searchtag->text().isEmpty());
    EXPECT_TRUE(w.actShowAvailableGames->isChecked());
    EXPECT_FALSE(h.list().showFilteredGames()->isChecked());
    EXPECT_EQ(h.roms(), (Roms{"simpsons", "mummy"}));
    EXPECT_EQ(h.table()->model()->index(1, 0).data().toString(), QStringLiteral("Mummy,The"));
    EXPECT_EQ(h.list().selectedRow(), 0);
    // A rebuild leaves the columns as the user had them, whatever files it found.
    EXPECT_EQ(header->isSectionHidden(3), categoryHidden);
    EXPECT_EQ(header->sectionSize(13), playersWidth);
}

TEST(GameListFilters, EntriesReselectTheGameExceptSegaXYBoards)
{
    GameListHarness h({lineOf({.rom = "a", .driver = "segaxbd.c"}), lineOf({.rom = "b", .driver = "namcos1.c"}),
                       lineOf({.rom = "c", .driver = "segaybd.c"}), lineOf({.rom = "d", .driver = "namcos1.c"})});
    h.start();
    QMenu *filters = h.list().filterMenu();
    h.select("d");
    filters->actions().at(25)->trigger(); // Namco System 1
    EXPECT_EQ(h.roms(), (Roms{"b", "d"}));
    EXPECT_EQ(h.selectedRom(), "d");
    QSignalSpy rebuilt(h.table()->model(), &QAbstractItemModel::modelReset);
    filters->actions().at(25)->trigger(); // already ticked: nothing happens
    EXPECT_EQ(rebuilt.count(), 0);
    // Sega X/Y Boards does not look for the game itself, but no rebuild keeps a row number:
    // d is not listed, so the top row is selected, not c at d's old row.
    filters->actions().at(17)->trigger();
    EXPECT_EQ(h.roms(), (Roms{"a", "c"}));
    EXPECT_EQ(h.selectedRom(), "a");
    EXPECT_EQ(h.list().filterEntryIndex(), 17);
    h.select("c");
    filters->actions().at(0)->trigger();
    EXPECT_EQ(h.selectedRom(), "c");
}

TEST(GameListSettings, StoredFilterEntryAppliesToTheFirstList)
{
    const std::vector<std::string> lines = manyGames(400);
    GameListHarness h(lines, [](SettingsStore &s) {
        s.writeText("kestruneui", "filtermenu", "27"); // Namco System 11
        s.writeText("kestruneui", "selected", "3");
    });
    h.start();
    ASSERT_FALSE(h.roms().empty());
    for (int row = 0; row < h.table()->model()->rowCount(); ++row)
        EXPECT_EQ(h.table()->model()->index(row, 12).data().toString(), QStringLiteral("namcos11.c"));
    EXPECT_EQ(h.list().selectedRow(), 3);
    EXPECT_TRUE(h.list().filterMenu()->actions().at(27)->isChecked());
}

// A one-character search goes back to the list of the mode the switches give: in the favourites
// mode that is the favourites mode, ticked as such, so F7 still leads to all games, and the
// state written at close is one the next start reads the same way.
TEST(GameListModes, TheTickedModeAlwaysAgreesWithTheSwitches)
{
    GameListHarness h({lineOf({.rom = "pacman"}), lineOf({.rom = "galaga"}), lineOf({.rom = "gone", .status = "2"})},
                      [](SettingsStore &s) {
                          s.writeText("favorites", "count", "1");
                          s.writeText("favorites", "galaga", "1");
                      });
    h.start();
    MainWindow &w = h.main();
    w.actShowFavorites->trigger();
    ASSERT_EQ(h.roms(), (Roms{"galaga"}));
    h.list().setQuickSearch(true);
    w.searchtag->setFocus();
    QTest::keyClick(w.searchtag, Qt::Key_G);
    EXPECT_EQ(h.roms(), (Roms{"galaga"}));
    EXPECT_TRUE(w.actShowFavorites->isChecked());
    EXPECT_FALSE(w.actShowAllGames->isChecked());
    EXPECT_FALSE(w.actAddToFavorites->isEnabled());
    EXPECT_TRUE(w.actRemoveFromFavorites->isEnabled());
    w.actShowAllGames->trigger(); // F7
    EXPECT_EQ(h.roms(), (Roms{"pacman", "galaga", "gone"}));
    EXPECT_TRUE(w.actShowAllGames->isChecked());
    h.close();
    SettingsStore written(h.dir() / "ini" / "kestrune.ini");
    ASSERT_TRUE(written.load());
    EXPECT_EQ(written.readText("kestruneui", "list"), "0");
    EXPECT_EQ(written.readText("kestruneui", "showfav"), "0");
}

// A file whose ticked mode and switches disagree (all games ticked over the favourites switch)
// starts with the tick of what is listed.
TEST(GameListSettings, AStoredTickThatDisagreesWithTheSwitchesFollowsThem)
{
    GameListHarness h({lineOf({.rom = "pacman"}), lineOf({.rom = "galaga"})}, [](SettingsStore &s) {
        s.writeText("favorites", "count", "1");
        s.writeText("favorites", "galaga", "1");
        s.writeText("kestruneui", "list", "0");
        s.writeText("kestruneui", "showbadroms", "1");
        s.writeText("kestruneui", "showfav", "1");
    });
    h.start();
    MainWindow &w = h.main();
    EXPECT_EQ(h.roms(), (Roms{"galaga"}));
    EXPECT_TRUE(w.actShowFavorites->isChecked());
    EXPECT_FALSE(w.actShowAllGames->isChecked());
    w.actShowAllGames->trigger();
    EXPECT_EQ(h.roms(), (Roms{"pacman", "galaga"}));
}

TEST(GameListSettings, SwitchKeysAtStartReadAsEachKeyIsTested)
{
    // showclones: only "0" is off; shownodump, showbadroms, showfav, quicksearch: only "1" is on;
    // showplayable: anything but "0" is on, a missing key too.
    struct Case
    {
        const char *value; // nullptr: the key is missing
        bool clones, noGoodDump, playableOnly, includeUnavailable, favouritesOnly, quickSearch;
    };
    const Case cases[] = {
        {nullptr, true, false, true, false, false, false},
        {"0", false, false, false, false, false, false},
        {"1", true, true, true, true, true, true},
        {"2", true, false, true, false, false, false},
    };
    for (const Case &c : cases) {
        GameListHarness h({lineOf({.rom = "pacman"})}, [&c](SettingsStore &s) {
            for (const char *key : {"showclones", "shownodump", "showplayable", "showbadroms", "showfav", "quicksearch"}) {
                if (c.value)
                    s.writeText("kestruneui", key, c.value);
                else
                    s.deleteKey("kestruneui", key);
            }
        });
        h.start();
        const FilterState &f = h.list().filter();
        const std::string name = c.value ? c.value : "missing";
        EXPECT_EQ(f.clones, c.clones) << name;
        EXPECT_EQ(f.noGoodDump, c.noGoodDump) << name;
        EXPECT_EQ(f.playableOnly, c.playableOnly) << name;
        EXPECT_EQ(f.includeUnavailable, c.includeUnavailable) << name;
        EXPECT_EQ(f.favouritesOnly, c.favouritesOnly) << name;
        EXPECT_EQ(h.list().quickSearch(), c.quickSearch) << name;
    }
}

TEST(GameListView, RebuildsKeepTheSelectedGame)
{
    GameListHarness h({lineOf({.rom = "pacman", .description = "Pac-Man"}), lineOf({.rom = "mummy", .description = "The Mummy"}),
                       lineOf({.rom = "galaga", .description = "Galaga"}), lineOf({.rom = "gaplus", .description = "Gaplus"})},
                      [](SettingsStore &s) {
                          s.writeText("favorites", "count", "2");
                          s.writeText("favorites", "mummy", "1");
                          s.writeText("favorites", "galaga", "1");
                      });
    h.start();
    MainWindow &w = h.main();
    // The order of the lines does not change, so the same game stays selected.
    h.select("mummy");
    w.actNoThePrefix->trigger();
    EXPECT_EQ(h.selectedRom(), "mummy");
    EXPECT_EQ(h.table()->model()->index(1, 0).data().toString(), QStringLiteral("Mummy,The"));

    // A search that no longer lists the selected game selects the top row, never the game that
    // happens to stand at the old row number (here gaplus): Play Game starts what is shown.
    h.list().setQuickSearch(false);
    QTest::keyClicks(w.searchtag, "ga");
    QTest::keyClick(w.searchtag, Qt::Key_Return);
    ASSERT_EQ(h.roms(), (Roms{"galaga", "gaplus"}));
    EXPECT_EQ(h.selectedRom(), "galaga");
    // A game still listed stays selected at its new row.
    w.searchtag->clear();
    QTest::keyClicks(w.searchtag, "p");
    QTest::keyClick(w.searchtag, Qt::Key_Return); // one character: the whole list again
    ASSERT_EQ(h.roms().size(), 4u);
    h.select("gaplus");
    ASSERT_EQ(h.list().selectedRow(), 3);
    w.searchtag->clear();
    QTest::keyClicks(w.searchtag, "gap");
    QTest::keyClick(w.searchtag, Qt::Key_Return);
    ASSERT_EQ(h.roms(), (Roms{"gaplus"}));
    EXPECT_EQ(h.selectedRom(), "gaplus");

    // Removing a favourite that is not the last leaves a row selected in the favourites list.
    w.actShowFavorites->trigger();
    h.select("mummy");
    w.actRemoveFromFavorites->trigger();
    EXPECT_EQ(h.roms(), (Roms{"galaga"}));
    EXPECT_EQ(h.selectedRom(), "galaga");
}

} // namespace
} // namespace kestrune
