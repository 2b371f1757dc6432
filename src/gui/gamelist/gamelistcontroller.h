#pragma once

#include "core/gamelist/favourites.h"
#include "core/gamelist/filterstate.h"
#include "core/gamelist/gamesorter.h"
#include "core/gamelist/listedgames.h"
#include "core/gamelist/listmode.h"
#include "core/gamelist/toolbarlayout.h"
#include "core/settings/columnorder.h"
#include "gui/frame/gamelistaccess.h"
#include "gui/gamelist/gameicons.h"
#include "gui/gamelist/gamelistmodel.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAbstractItemView;
class QAction;
class QActionGroup;
class QKeyEvent;
class QListView;
class QMenu;
class QStackedWidget;
class QTableView;

namespace kestrune {

class CustomizeColumnsDialog;
class CustomizeToolbarDialog;
class EmptyListHint;
class MainFrame;
class RunState;
class StartupSequence;

// The game list of the main window: the model and the three styles of `gameview`, the filter
// state and its menus, the search box, the sort, favourites and the two customization dialogs.
// It puts its views into the frame's list area, adds its start and close steps to the sequence,
// and runs everything else from the list's own events and menu entries. Its code is split by
// seam: gamelistcontroller.cpp (views, rows, rebuilds, sort, styles), gamelistmenus.cpp (list
// modes, filter entries, favourites), gamelistsearch.cpp, gamelistcustomize.cpp (columns and
// tool bar) and gamelistsettings.cpp (start-up and close steps).
class GameListController : public QObject, public GameListAccess
{
    Q_OBJECT

public:
    GameListController(RunState &state, MainFrame &frame, StartupSequence &sequence);
    ~GameListController() override;

    // --- state other features read -----------------------------------------------------------
    FilterState &filter() override { return m_filter; }
    ListedGames &listed() override { return m_listed; }
    GameListModel *model() const { return m_model; }
    Favourites &favourites() { return m_favourites; }
    GameSorter &sorter() { return m_sorter; }
    QStackedWidget *gameview() const override { return m_stack; }
    QTableView *detailsView() const override { return m_table; }
    QListView *listView() const override { return m_list; }
    QAbstractItemView *currentView() const override;
    QMenu *listModeMenu() const { return m_listModeMenu; }
    QMenu *filterMenu() const { return m_filterMenu; }
    QMenu *searchFieldMenu() const { return m_searchMenu; }
    QAction *showFilteredGames() const { return m_dropFiltered; }
    int filterEntryIndex() const { return m_filterIndex; }
    ListMode listMode() const;
    // "Quick Search Mode": the preference, read and set in the run state.
    bool quickSearch() const;
    void setQuickSearch(bool on) override;

    // The selected row, or -1.
    int selectedRow() const override;
    // The selected row's record, or nullptr.
    Tgameinfo *selectedGame();

    // --- operations ----------------------------------------------------------------------------
    std::string rememberSelectedGame() const;
    void reselectGame(const std::string &romname);
    void resetIcons() override;
    // Replaces one of the list's three starting images (a skin's).
    void setBaseImage(int index, const QIcon &icon);
    void selectRow(int row) override;
    // Home and End: the first or last row, the list scrolled up or down only.
    void selectEdgeRow(bool last);

    void normalRebuild() override;
    void search() override;
    void setListMode(ListMode mode);
    void chooseFilterEntry(int index);
    void chooseSearchField(int field);
    void columnClicked(int column);
    void toggleNoThePrefix();
    void addToFavourites();
    void removeFromFavourites();
    void setStyle(GameListModel::Style style);
    int typeAhead(const QString &text, int start, bool wrap) const;

    ColumnLayout columnLayout() const override;
    void applyColumnLayout(const ColumnLayout &layout) override;
    QColor masterColour() const override { return m_model->masterColour(); }
    void setMasterColour(const QColor &colour) override { m_model->setMasterColour(colour); }
    void setCloneColour(const QColor &colour) override { m_model->setCloneColour(colour); }

    // The two customization dialogs of the list, created after it.
    void setCustomizeDialogs(CustomizeColumnsDialog *columns, CustomizeToolbarDialog *toolbar);
    void openCustomizeColumns();
    void openCustomizeToolbar();
    void applyToolbarBoxes(const ToolbarBoxes &boxes);
    int searchBoxLeft() const { return m_searchBoxLeft; }

    // After Initialize Roms rebuilt the database list.
    void databaseRebuilt(bool categoryFilePresent, bool playersFilePresent);
    // The new lines hold the names as the emulator gives them: the articles move again.
    void reapplyThePrefix();

    // Takes the master and clone colours from the preferences again (after the Preferences
    // dialog changed one).
    void applyColours();

    // Start and close steps.
    void applySettings();
    void buildAtActivation();
    // The list's keys of the close, in the groups the close writes between the others' keys.
    enum class CloseKeys { Columns, ListAndSearch, Selected, Switches, NoThePrefix };
    void writeSettings(CloseKeys keys);

signals:
    // A newly selected row: pane cycling starts again at its first step.
    void selectedRowChanged(int row);
    // The artwork and text panes should show the selected game.
    void refreshPanesRequested();
    // A list mode was chosen: the picture panes show the logo and the history text empties.
    void clearPanesRequested();
    // A rebuild (a search, a filter, a list mode) left no row: nothing is selected any more.
    void listEmptied();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildViews();
    void buildMenus();
    void connectActions();
    void connectSearchBox();
    // What the empty list says: how the list gets built, or that no emulator was found.
    void updateEmptyListHint();
    void rebuildInto(const std::function<void()> &fill);
    void setFavouriteEntries(bool addEnabled);
    void tickListMode(ListMode mode);
    void untickListModes();
    void syncListModeTicks();
    void updateFavouriteModeEnabling();
    void onCurrentRowChanged(int row);
    void refreshAfterKeyRelease();
    bool panesWaitForKeyRelease() const;
    void startSelectedGame();
    void setSeparators(const ToolbarBoxes &boxes);
    void showEmptyPanes();

    RunState &m_state;
    MainFrame &m_frame;
    CustomizeColumnsDialog *m_customizeColumns = nullptr;
    CustomizeToolbarDialog *m_customizeToolbar = nullptr;
    FilterState m_filter;
    ListedGames m_listed;
    GameSorter m_sorter;
    Favourites m_favourites;
    std::unique_ptr<GameIcons> m_icons;
    GameListModel *m_model = nullptr;

    QStackedWidget *m_stack = nullptr;
    QTableView *m_table = nullptr;
    QListView *m_list = nullptr;
    std::vector<EmptyListHint *> m_emptyHints; // one per view

    QMenu *m_listModeMenu = nullptr;
    QAction *m_dropAll = nullptr;
    QAction *m_dropAvailable = nullptr;
    QAction *m_dropFavourites = nullptr;
    QAction *m_dropFiltered = nullptr;
    QMenu *m_filterMenu = nullptr;
    std::vector<QAction *> m_filterActions;
    QMenu *m_searchMenu = nullptr;
    std::vector<QAction *> m_searchActions;

    // The list mode whose entries are ticked; none while a search result is shown.
    std::optional<ListMode> m_ticked = ListMode::Available;
    int m_filterIndex = 0;
    // The emulator's version text of the status bar: the stored one from the start, the short
    // form after a ROM re-initialisation.
    QString m_versionText;
    int m_searchBoxLeft = 0;
    // The tool-bar boxes last applied: the Game Driver Info button waits for mameinfo.dat.
    ToolbarBoxes m_toolbarBoxes{};
    QString m_typed;
    QElapsedTimer m_typedTimer;
};

} // namespace kestrune
