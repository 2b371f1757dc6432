/*
 * Turns menu choices into filter switches and a rebuilt list. buildMenus() creates the drop-downs
 * and has to run before the rest, because the other methods tick and enable the actions it makes.
 * setListMode() and chooseFilterEntry() follow one path: remember the selection where wanted,
 * change m_filter, call normalRebuild(), then update ticks and tool-bar images. m_ticked holds the
 * list mode now ticked and is empty while a search result is on show. The favourites commands pass
 * their count through the run state and open or close the favourites mode.
 */
#include "gui/gamelist/gamelistcontroller.h"

// The game list's menus: list modes, filter entries and favourites.

#include "core/gamelist/filterentry.h"
#include "core/gamelist/searchfield.h"
#include "gui/frame/imageset.h"
#include "gui/frame/mainframe.h"
#include "gui/frame/runstate.h"
#include "gui/gamelist/gamelistshared.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QToolButton>

namespace kestrune {

using namespace gamelist;

void GameListController::buildMenus()
{
    // The list-mode drop-down: four entries in one radio group.
    m_listModeMenu = new QMenu(m_frame.mainWindow);
    // The entries of this menu get no handlers here, unlike those of the other two menus below.
    m_listModeMenu->setObjectName(QStringLiteral("listModeMenu"));
    auto *dropGroup = new QActionGroup(this);
    auto addDrop = [&](const QString &text) {
        QAction *a = m_listModeMenu->addAction(text);
        a->setCheckable(true);
        dropGroup->addAction(a);
        return a;
    };
    m_dropAll = addDrop(tr("Show All Games"));
    m_dropAvailable = addDrop(tr("Show Available Games"));
    m_dropFavourites = addDrop(tr("Show Favorites Games"));
    m_dropFiltered = addDrop(tr("Show Filtered Games"));
    // Stays disabled until search() has a result to show; setListMode() disables it again.
    m_dropFiltered->setEnabled(false);
    m_dropAvailable->setChecked(true);
    m_frame.listModeButton->setMenu(m_listModeMenu);
    m_frame.listModeButton->setEnabled(true);

    m_filterMenu = new QMenu(m_frame.mainWindow);
    m_filterMenu->setObjectName(QStringLiteral("filtermenu"));
    auto *filterGroup = new QActionGroup(this);
    const auto entries = FilterEntries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].isSeparator()) {
            // Separators are stored too, so that a position in m_filterActions equals the position
            // in FilterEntries(). With a separator at 3, the entry after it is 4 in both, and
            // m_filterIndex can index either.
            m_filterActions.push_back(m_filterMenu->addSeparator());
            continue;
        }
        QAction *a = m_filterMenu->addAction(tr(entries[i].caption.data()));
        a->setCheckable(true);
        a->setIcon(toolbarIcon(entries[i].image, false));
        filterGroup->addAction(a);
        // Copied into the lambda by value, since the loop counter is gone by the time the entry is
        // clicked.
        const int index = static_cast<int>(i);
        connect(a, &QAction::triggered, this, [this, index] { chooseFilterEntry(index); });
        m_filterActions.push_back(a);
    }
    m_filterActions[kFilterEntryAllGames]->setChecked(true);
    m_frame.filterButton->setMenu(m_filterMenu);
    m_frame.filterButton->setEnabled(true);

    m_searchMenu = new QMenu(m_frame.mainWindow);
    m_searchMenu->setObjectName(QStringLiteral("searchFieldMenu"));
    auto *searchGroup = new QActionGroup(this);
    for (const SearchFieldEntry &entry : SearchFieldEntries()) {
        QAction *a = m_searchMenu->addAction(tr(entry.caption.data()));
        a->setCheckable(true);
        searchGroup->addAction(a);
        const int field = entry.field;
        connect(a, &QAction::triggered, this, [this, field] { chooseSearchField(field); });
        m_searchActions.push_back(a);
    }
    // front() needs at least one search field in the table.
    m_searchActions.front()->setChecked(true);
}

// Exactly one of the two entries is enabled after each call: adding in the modes that allow it,
// removing otherwise.
void GameListController::setFavouriteEntries(bool addEnabled)
{
    // The Game menu and the list pop-up menu share these entries.
    m_frame.actAddToFavorites->setEnabled(addEnabled);
    m_frame.actRemoveFromFavorites->setEnabled(!addEnabled);
}

// The enum value is the array index, so both arrays must keep the order All 0, Available 1,
// Favourites 2. writeSettings() stores the same numbers under "list", so renumbering would also
// change the meaning of saved settings.
void GameListController::tickListMode(ListMode mode)
{
    QAction *view[] = {m_frame.actShowAllGames, m_frame.actShowAvailableGames, m_frame.actShowFavorites};
    QAction *drop[] = {m_dropAll, m_dropAvailable, m_dropFavourites};
    const auto i = static_cast<std::size_t>(mode);
    view[i]->setChecked(true);
    drop[i]->setChecked(true);
    m_ticked = mode;
}

// Clears only the main window's actions. The drop-down entries share an exclusive group with
// m_dropFiltered, so the caller has to tick that one afterwards to move the tick off the old mode.
void GameListController::untickListModes()
{
    for (QAction *a : {m_frame.actShowAllGames, m_frame.actShowAvailableGames, m_frame.actShowFavorites})
        a->setChecked(false);
    m_ticked.reset();
}

void GameListController::syncListModeTicks()
{
    // A click may have ticked or unticked an entry on its own; the ticks follow the mode.
    if (m_ticked) {
        tickListMode(*m_ticked);
    } else {
        untickListModes();
        m_dropFiltered->setChecked(true);
    }
}

// The enabled state is more than display: setListMode() reads it to refuse the favourites mode
// while there are no favourites.
void GameListController::updateFavouriteModeEnabling()
{
    const bool any = m_state.favoritesCount() != 0;
    m_frame.actShowFavorites->setEnabled(any);
    m_dropFavourites->setEnabled(any);
}

void GameListController::showEmptyPanes()
{
    emit clearPanesRequested();
}

void GameListController::setListMode(ListMode mode)
{
    // Taken before anything is rebuilt, as the selected row belongs to the old list.
    const std::string remembered = rememberSelectedGame();
    // An empty m_ticked equals no mode, so after a search even the mode used before it counts as a
    // new choice and rebuilds the list.
    const bool alreadyTicked = m_ticked == mode;
    const bool refused = mode == ListMode::Favourites && !m_frame.actShowFavorites->isEnabled();
    if (!alreadyTicked && !refused) {
        const ListModeInfo &info = ListModeInfoFor(mode);
        resetIcons();
        // The switches are set ahead of normalRebuild() so that the new list is built from them.
        m_filter.includeUnavailable = info.includeUnavailable;
        m_filter.favouritesOnly = info.favouritesOnly;
        setFavouriteEntries(info.addToFavourites);
        tickListMode(mode);
        m_dropFiltered->setEnabled(false);
        m_frame.setToolbarImage(kListModeButton, info.image);
        showEmptyPanes();
        normalRebuild();
        if (mode == ListMode::Available)
            selectRow(0);
        if (mode != ListMode::Favourites)
            currentView()->setFocus();
    }
    // Reached for a refused or already ticked mode too: the list then stays as it was, but the
    // search box is still emptied.
    reselectGame(remembered);
    m_frame.searchtag->clear();
}

// The index is a position in FilterEntries(), separators counted. An index without an entry is
// ignored, and choosing the entry already in force only sets its tick again without a rebuild.
void GameListController::chooseFilterEntry(int index)
{
    const FilterEntry *entry = FilterEntryAt(index);
    if (!entry)
        return;
    if (index == m_filterIndex) {
        m_filterActions[static_cast<std::size_t>(index)]->setChecked(true);
        return;
    }
    // Has to be read before the rebuild; for an entry that does not keep the selection the string
    // stays empty and is not used.
    const std::string remembered = entry->keepsSelection ? rememberSelectedGame() : std::string();
    resetIcons();
    ApplyFilterEntry(m_filter, *entry);
    normalRebuild();
    emit refreshPanesRequested();
    m_frame.setToolbarImage(kFilterButton, entry->image);
    m_filterActions[static_cast<std::size_t>(index)]->setChecked(true);
    m_filterIndex = index;
    // "Sega X/Y Boards" does not look for the game again: the list keeps its selected row.
    if (entry->keepsSelection)
        reselectGame(remembered);
}

void GameListController::addToFavourites()
{
    const Tgameinfo *game = selectedGame();
    if (!game)
        return;
    // The run state holds the count and writes it at close.
    m_favourites.setCount(static_cast<std::uint8_t>(m_state.favoritesCount()));
    // The run state is updated only when add() reports success. The list is not rebuilt here,
    // unlike after a removal.
    if (m_favourites.add(game->romname)) {
        m_state.setFavoritesCount(m_favourites.count());
        m_frame.actShowFavorites->setEnabled(true);
        m_dropFavourites->setEnabled(true);
    }
}

void GameListController::removeFromFavourites()
{
    const Tgameinfo *game = selectedGame();
    if (!game)
        return;
    const std::string romname = game->romname;
    m_favourites.setCount(static_cast<std::uint8_t>(m_state.favoritesCount()));
    // A true result is taken to mean that no favourites remain, which closes the favourites mode
    // below.
    const bool wasLast = m_favourites.remove(romname);
    m_state.setFavoritesCount(m_favourites.count());
    if (wasLast) {
        m_frame.actShowFavorites->setEnabled(false);
        m_dropFavourites->setEnabled(false);
        // The favourites mode would have nothing left to list, so the list moves to all games.
        setListMode(ListMode::All);
    }
    // Needed in each case: setListMode() is not called while favourites remain, and it skips its
    // own rebuild when All is already ticked.
    normalRebuild();
}

} // namespace kestrune
