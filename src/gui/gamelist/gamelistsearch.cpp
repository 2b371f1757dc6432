#include "gui/gamelist/gamelistcontroller.h"

// The game list's search box, search field and type-ahead.

#include "core/gamelist/filterentry.h"
#include "core/gamelist/searchfield.h"
#include "gui/frame/mainframe.h"
#include "gui/frame/runstate.h"
#include "gui/frame/textcodec.h"
#include "gui/gamelist/gamelistshared.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QToolButton>

namespace kestrune {

using namespace gamelist;

bool GameListController::quickSearch() const
{
    return m_state.preferences().quickSearch;
}

void GameListController::setQuickSearch(bool on)
{
    m_state.preferences().quickSearch = on;
}

void GameListController::connectSearchBox()
{
    MainFrame *w = &m_frame;
    w->searchtag->installEventFilter(this);
    w->searchbutton->setToolTip(tr("Quickly find game name, year, category, roms, ..."));
    connect(w->searchtag, &QLineEdit::textEdited, this, [w](const QString &text) {
        const QString lower = text.toLower();
        if (lower != text) {
            const int cursor = w->searchtag->cursorPosition();
            w->searchtag->setText(lower);
            w->searchtag->setCursorPosition(cursor);
        }
    });
    connect(w->searchtag, &QLineEdit::returnPressed, this, &GameListController::search);
    connect(w->searchbutton, &QToolButton::clicked, this, [this] {
        const QPoint at = m_frame.mainWindow->pos() + m_frame.searchtag->mapTo(m_frame.mainWindow, QPoint(0, 0));
        m_searchMenu->popup(at);
    });
}

void GameListController::search()
{
    const QString text = m_frame.searchtag->text();
    if (text.isEmpty())
        return;
    resetIcons();
    if (text.size() == 1) {
        // One character: back to the normal list of the current mode. The ticked entry is the
        // mode the switches give, the favourites mode included, so that it always says what the
        // list shows and the other modes can be chosen from it.
        const ListMode mode = listMode();
        tickListMode(mode);
        m_frame.setToolbarImage(kListModeButton, ListModeInfoFor(mode).image);
        setFavouriteEntries(ListModeInfoFor(mode).addToFavourites);
        m_dropFiltered->setEnabled(false);
        normalRebuild();
        return;
    }
    const std::string needle = encodeText(text);
    rebuildInto([&] { m_listed.search(m_state.database(), m_filter, m_state.settings(), needle); });
    m_frame.setToolbarImage(kListModeButton, kSearchResultImage);
    setFavouriteEntries(true);
    untickListModes();
    m_dropFiltered->setEnabled(true);
    m_dropFiltered->setChecked(true);
    m_frame.statusPanel(0)->setText(tr("Listed : ") + QString::number(m_listed.count()));
    // The result just shown was still filtered by the entry ticked before; afterwards the
    // filter is back at All Games.
    ResetFilterEntry(m_filter);
    m_filterIndex = kFilterEntryAllGames;
    m_filterActions[kFilterEntryAllGames]->setChecked(true);
    m_frame.setToolbarImage(kFilterButton, FilterEntryAt(kFilterEntryAllGames)->image);
}

void GameListController::chooseSearchField(int field)
{
    const int position = SearchFieldEntryIndex(field);
    if (position < 0)
        return;
    m_searchActions[static_cast<std::size_t>(position)]->setChecked(true);
    m_filter.searchField = field;
    // The box is emptied, the list stays as it is.
    const QSignalBlocker blocker(m_frame.searchtag);
    m_frame.searchtag->clear();
}

int GameListController::typeAhead(const QString &text, int start, bool wrap) const
{
    if (navigationActive && navigationActive())
        return -1;
    return m_listed.findPrefix(encodeText(text), start, wrap);
}

} // namespace kestrune
