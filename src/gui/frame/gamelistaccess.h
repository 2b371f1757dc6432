#pragma once

#include "core/gamelist/filterstate.h"
#include "core/gamelist/listedgames.h"
#include "core/settings/columnorder.h"

#include <QColor>

#include <functional>

class QAbstractItemView;
class QKeyEvent;
class QListView;
class QStackedWidget;
class QTableView;

namespace kestrune {

// The game list as the other features see it: the listed rows and the selection, its views, the
// filter it rebuilds from, its rebuilds and its colours. The game list implements it; the wiring
// hands it to the features that follow or steer the list, so that none of them depends on how
// the list is built.
class GameListAccess
{
public:
    virtual ~GameListAccess() = default;

    virtual FilterState &filter() = 0;
    virtual ListedGames &listed() = 0;

    // The stack of the three list styles, the details table, the icon list, and the one shown.
    virtual QStackedWidget *gameview() const = 0;
    virtual QTableView *detailsView() const = 0;
    virtual QListView *listView() const = 0;
    virtual QAbstractItemView *currentView() const = 0;

    // The selected row, or -1; a row selected (and scrolled to) as a click would.
    virtual int selectedRow() const = 0;
    virtual void selectRow(int row) = 0;

    // The rebuild from the filter, the search of the search box, and the icons read again.
    virtual void normalRebuild() = 0;
    virtual void search() = 0;
    virtual void resetIcons() = 0;
    virtual void setQuickSearch(bool on) = 0;

    virtual ColumnLayout columnLayout() const = 0;
    virtual void applyColumnLayout(const ColumnLayout &layout) = 0;

    virtual QColor masterColour() const = 0;
    virtual void setMasterColour(const QColor &colour) = 0;
    virtual void setCloneColour(const QColor &colour) = 0;

    // --- hooks the other features fill -------------------------------------------------------
    // Whether a controller navigation box (X-Arcade, HotRod, SlikStik) is ticked: type-ahead
    // then finds nothing.
    std::function<bool()> navigationActive;
    // A key for the controller navigation; returns true when it took the key.
    std::function<bool(QKeyEvent *)> navigationKey;
};

} // namespace kestrune
