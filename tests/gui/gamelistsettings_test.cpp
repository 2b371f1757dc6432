// The game list in the real windows: its customization dialogs, its stored state, the filter
// entries and the agreement of modes and switches.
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
