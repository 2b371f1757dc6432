// The game list in the real windows: building, views, search, modes, sort and styles.
#include "gamelistharness.h"

#include <iostream>

namespace kestrune {
namespace {

using test::Game;
using test::GameListHarness;
using test::joinLines;
using test::lineOf;
using test::manyGames;
using test::readFile;
using test::Roms;
using test::TempDir;
using test::whenModal;
using test::writeFile;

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

} // namespace
} // namespace kestrune
