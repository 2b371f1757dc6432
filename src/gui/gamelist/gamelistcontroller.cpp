#include "gui/gamelist/gamelistcontroller.h"

#include "core/gamelist/articles.h"
#include "core/gamelist/filterentry.h"
#include "core/gamelist/gamelistcolumns.h"
#include "core/gamelist/searchfield.h"
#include "core/settings/settingsdefaults.h"
#include "core/text/strictconversion.h"
#include "gui/app/appwindows.h"
#include "gui/app/imageset.h"
#include "gui/app/mainframe.h"
#include <QMainWindow>
#include "gui/app/runstate.h"
#include "gui/app/startupsequence.h"
#include "gui/app/textcodec.h"
#include "gui/database/initromsdialog.h"
#include "gui/gamelist/customizecolumnsdialog.h"
#include "gui/gamelist/customizetoolbardialog.h"

#include <QActionGroup>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace kestrune {

namespace {

constexpr int kFilterButton = 7;
constexpr int kListModeButton = 6;

std::string ui(const SettingsStore &store, const char *key)
{
    return store.readText(kUiSection, key);
}

void setUi(SettingsStore &store, const char *key, std::string_view value)
{
    store.writeText(kUiSection, key, value);
}

const char *flag(bool on)
{
    return on ? "1" : "0";
}

} // namespace

GameListController::GameListController(RunState &state, MainFrame &frame, StartupSequence &sequence, AppWindows *app)
    : QObject(frame.mainWindow)
    , m_state(state)
    , m_frame(frame)
    , m_app(app)
    , m_favourites(state.settings())
{
    setObjectName(QStringLiteral("gameListController"));
    m_icons = std::make_unique<GameIcons>(state.artwork(), [&state] { return state.folder("icondir"); });
    m_model = new GameListModel(m_listed, *m_icons, this);
    buildViews();
    buildMenus();
    connectActions();
    sequence.add(StartupSequence::Show::GameListSettings, [this] { applySettings(); });
    sequence.add(StartupSequence::Activation::GameListBuild, [this] { buildAtActivation(); });
    sequence.add(StartupSequence::Close::WriteGameList, [this] { writeSettings(); });
}

GameListController::~GameListController() = default;

// --- building ------------------------------------------------------------------------------

void GameListController::buildViews()
{
    QWidget *area = m_frame.gameviewArea();
    m_stack = new QStackedWidget(area);
    m_stack->setObjectName(QStringLiteral("gameview"));
    area->layout()->addWidget(m_stack);

    m_table = new QTableView(m_stack);
    m_table->setObjectName(QStringLiteral("gameviewDetails"));
    m_table->setModel(m_model);
    m_table->setSortingEnabled(false);
    m_table->setShowGrid(false);
    m_table->setWordWrap(false);
    m_table->setTabKeyNavigation(false);
    m_table->verticalHeader()->hide();
    // Fixed row heights: the view never measures 40,000 rows.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 4);
    m_table->setIconSize(QSize(16, 16));
    QHeaderView *header = m_table->horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    header->setHighlightSections(false);
    header->setMinimumSectionSize(8);
    header->setStretchLastSection(false);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    for (int column = 0; column < kGameColumnCount; ++column)
        header->resizeSection(column, DialogDefaultColumnWidths(true)[static_cast<std::size_t>(column)]);

    m_list = new QListView(m_stack);
    m_list->setObjectName(QStringLiteral("gameviewList"));
    m_list->setModel(m_model);
    m_list->setSelectionModel(m_table->selectionModel());
    m_list->setUniformItemSizes(true);
    m_list->setLayoutMode(QListView::Batched);
    m_list->setBatchSize(500);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);

    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(m_table), static_cast<QAbstractItemView *>(m_list)}) {
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &pos) {
            // The menu's commands act on the selected game: the panes show which one that is.
            emit refreshPanesRequested();
            m_frame.listPopupMenu->popup(view->viewport()->mapToGlobal(pos));
        });
        connect(view, &QAbstractItemView::doubleClicked, this, &GameListController::startSelectedGame);
        m_stack->addWidget(view);
    }
    m_stack->setCurrentWidget(m_table);

    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { onCurrentRowChanged(current.isValid() ? current.row() : -1); });
    connect(header, &QHeaderView::sectionClicked, this, &GameListController::columnClicked);
    // The header's right click opens the column dialog, never the list's pop-up menu.
    connect(header, &QWidget::customContextMenuRequested, this, &GameListController::openCustomizeColumns);
}

void GameListController::buildMenus()
{
    // The list-mode drop-down: four entries in one radio group.
    m_listModeMenu = new QMenu(m_frame.mainWindow);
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
            m_filterActions.push_back(m_filterMenu->addSeparator());
            continue;
        }
        QAction *a = m_filterMenu->addAction(tr(entries[i].caption.data()));
        a->setCheckable(true);
        a->setIcon(toolbarIcon(entries[i].image, false));
        filterGroup->addAction(a);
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
    m_searchActions.front()->setChecked(true);
}

void GameListController::connectActions()
{
    MainFrame *w = &m_frame;
    for (QAction *a : {w->actAddToFavorites, w->actRemoveFromFavorites, w->actShowDetails, w->actShowList,
                       w->actShowIcons, w->actShowAllGames, w->actShowAvailableGames, w->actShowFavorites,
                       w->actCustomizeColumns, w->actCustomizeToolbar, w->actNoThePrefix, w->actPopupCustomizeColumn})
        a->setEnabled(true);
    w->actRemoveFromFavorites->setEnabled(false);

    // Mode entries are ticked by the mode routine itself, so a click on a ticked entry, or
    // one the routine refuses, leaves the ticks as they were.
    w->listModeGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const std::pair<QAction *, ListMode> modes[] = {
        {w->actShowAllGames, ListMode::All}, {m_dropAll, ListMode::All},
        {w->actShowAvailableGames, ListMode::Available}, {m_dropAvailable, ListMode::Available},
        {w->actShowFavorites, ListMode::Favourites}, {m_dropFavourites, ListMode::Favourites},
    };
    for (const auto &[action, mode] : modes) {
        const ListMode m = mode;
        connect(action, &QAction::triggered, this, [this, m] {
            setListMode(m);
            syncListModeTicks();
        });
    }
    connect(m_dropFiltered, &QAction::triggered, this, &GameListController::syncListModeTicks);

    connect(w->actShowDetails, &QAction::triggered, this, [this] { setStyle(GameListModel::Details); });
    connect(w->actShowList, &QAction::triggered, this, [this] { setStyle(GameListModel::List); });
    connect(w->actShowIcons, &QAction::triggered, this, [this] { setStyle(GameListModel::LargeIcons); });
    connect(w->actAddToFavorites, &QAction::triggered, this, &GameListController::addToFavourites);
    connect(w->actRemoveFromFavorites, &QAction::triggered, this, &GameListController::removeFromFavourites);
    connect(w->actCustomizeColumns, &QAction::triggered, this, &GameListController::openCustomizeColumns);
    connect(w->actCustomizeToolbar, &QAction::triggered, this, &GameListController::openCustomizeToolbar);
    connect(w->actNoThePrefix, &QAction::triggered, this, &GameListController::toggleNoThePrefix);

    // The search box.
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

    // A right mouse press on the tool bar opens the tool-bar dialog.
    w->ToolBar1->installEventFilter(this);
    for (QWidget *child : w->ToolBar1->findChildren<QToolButton *>())
        child->installEventFilter(this);
}

// --- rows and selection -----------------------------------------------------------------------

QAbstractItemView *GameListController::currentView() const
{
    return m_stack->currentWidget() == m_table ? static_cast<QAbstractItemView *>(m_table) : m_list;
}

ListMode GameListController::listMode() const
{
    if (m_filter.favouritesOnly)
        return ListMode::Favourites;
    return m_filter.includeUnavailable ? ListMode::All : ListMode::Available;
}

int GameListController::selectedRow() const
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

Tgameinfo *GameListController::selectedGame()
{
    const int row = selectedRow();
    return m_listed.isValidRow(row) ? &m_listed.at(row) : nullptr;
}

std::string GameListController::rememberSelectedGame() const
{
    const int row = selectedRow();
    return m_listed.isValidRow(row) ? m_listed.at(row).romname : std::string();
}

void GameListController::selectRow(int row)
{
    if (!m_listed.isValidRow(row))
        return;
    const QModelIndex index = m_model->index(row, 0);
    m_table->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    currentView()->scrollTo(index);
}

void GameListController::reselectGame(const std::string &romname)
{
    const int row = romname.empty() ? -1 : m_listed.findRomName(romname);
    if (row >= 0) {
        selectRow(row);
        currentView()->setFocus();
    }
    if (selectedRow() < 0)
        selectRow(0);
    emit refreshPanesRequested();
}

void GameListController::resetIcons()
{
    m_listed.resetIcons();
}

void GameListController::onCurrentRowChanged(int row)
{
    if (row < 0)
        return;
    emit selectedRowChanged(row);
    if (!panesWaitForKeyRelease())
        emit refreshPanesRequested();
}

bool GameListController::panesWaitForKeyRelease() const
{
    // Tabs whose picture comes out of an archive (or the history text) wait for the key's
    // release, so that holding an arrow key does not extract artwork for every row passed.
    const ArtworkArchives &art = m_state.artwork();
    switch (m_frame.PageControl1->currentIndex()) {
    case 0: return art.available(ArtworkKind::Snap);
    case 1: return true;
    case 2: return art.available(ArtworkKind::Flyers);
    case 3: return art.available(ArtworkKind::Cabinets);
    case 4: return art.available(ArtworkKind::Marquees);
    case 5: return art.available(ArtworkKind::ControlPanel);
    case 6: return art.available(ArtworkKind::Titles);
    case 7: return true;
    default: return false;
    }
}

void GameListController::refreshAfterKeyRelease()
{
    const ArtworkArchives &art = m_state.artwork();
    const int tab = m_frame.PageControl1->currentIndex();
    const ArtworkKind kinds[] = {ArtworkKind::Snap, ArtworkKind::Icons, ArtworkKind::Flyers, ArtworkKind::Cabinets,
                                 ArtworkKind::Marquees, ArtworkKind::ControlPanel, ArtworkKind::Titles};
    // Folder-backed panes were refreshed when the row changed.
    if ((tab == 0 || (tab >= 2 && tab <= 6)) && !art.available(kinds[tab]))
        return;
    emit refreshPanesRequested();
}

void GameListController::startSelectedGame()
{
    // The launch feature owns "Play Game"; the list only asks for it.
    if (selectedRow() >= 0)
        m_frame.actPlayGame->trigger();
}

int GameListController::typeAhead(const QString &text, int start, bool wrap) const
{
    if (navigationActive && navigationActive())
        return -1;
    return m_listed.findPrefix(encodeText(text), start, wrap);
}

bool GameListController::eventFilter(QObject *watched, QEvent *event)
{
    const bool isView = watched == m_table || watched == m_list;
    const bool isViewport = watched == m_table->viewport() || watched == m_list->viewport();
    if (isView && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (navigationActive && navigationActive() && navigationKey && navigationKey(key))
            return true;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            startSelectedGame();
            return true;
        }
        const QString text = key->text();
        if (!text.isEmpty() && text.at(0).isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Typed letters within the keyboard interval make one prefix; a new prefix starts
            // below the current row, a longer one at it.
            const bool continues = m_typedTimer.isValid() && m_typedTimer.elapsed() < QApplication::keyboardInputInterval();
            m_typed = continues ? m_typed + text : text;
            m_typedTimer.start();
            const int current = selectedRow();
            const int found = typeAhead(m_typed, continues ? std::max(current, 0) : current + 1, true);
            if (found >= 0)
                selectRow(found);
            return true;
        }
        return false;
    }
    if (isView && event->type() == QEvent::KeyRelease) {
        if (!static_cast<QKeyEvent *>(event)->isAutoRepeat())
            refreshAfterKeyRelease();
        return false;
    }
    if (isViewport && event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            emit refreshPanesRequested();
        return false;
    }
    if (watched == m_frame.searchtag && event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter already searched on its press.
        if (m_quickSearch && key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter && !key->isAutoRepeat())
            search();
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton &&
        (watched == m_frame.ToolBar1 || watched->parent() == m_frame.ToolBar1)) {
        openCustomizeToolbar();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// --- rebuilds ------------------------------------------------------------------------------------

void GameListController::rebuildInto(const std::function<void()> &fill)
{
    // The list keeps its selected row across a rebuild while the new list is long enough, as a
    // virtual list does: a reset model would otherwise leave nothing selected after every
    // keystroke in the search box or a "No 'The' Prefix" switch, and Play Game would do nothing.
    // Callers that want the same game again look for it afterwards.
    const int row = selectedRow();
    m_model->beginRebuild();
    fill();
    m_model->endRebuild();
    selectRow(row);
}

void GameListController::normalRebuild()
{
    rebuildInto([this] { m_listed.rebuild(m_state.database(), m_filter, m_state.settings()); });
    m_frame.statusPanel(0)->setText(tr("Listed : ") + QString::number(m_listed.count()));
    if (!m_versionText.isEmpty())
        m_frame.statusPanel(4)->setText(m_versionText);
}

void GameListController::setFavouriteEntries(bool addEnabled)
{
    // The Game menu and the list pop-up menu share these entries.
    m_frame.actAddToFavorites->setEnabled(addEnabled);
    m_frame.actRemoveFromFavorites->setEnabled(!addEnabled);
}

void GameListController::search()
{
    const QString text = m_frame.searchtag->text();
    if (text.isEmpty())
        return;
    resetIcons();
    if (text.size() == 1) {
        // One character: back to the normal list of the current mode.
        const ListMode mode = m_filter.includeUnavailable ? ListMode::All : ListMode::Available;
        tickListMode(mode);
        m_frame.setToolbarImage(kListModeButton, ListModeInfoFor(mode).image);
        setFavouriteEntries(true);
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

void GameListController::tickListMode(ListMode mode)
{
    QAction *view[] = {m_frame.actShowAllGames, m_frame.actShowAvailableGames, m_frame.actShowFavorites};
    QAction *drop[] = {m_dropAll, m_dropAvailable, m_dropFavourites};
    const auto i = static_cast<std::size_t>(mode);
    view[i]->setChecked(true);
    drop[i]->setChecked(true);
    m_ticked = mode;
}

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
    const std::string remembered = rememberSelectedGame();
    const bool alreadyTicked = m_ticked == mode;
    const bool refused = mode == ListMode::Favourites && !m_frame.actShowFavorites->isEnabled();
    if (!alreadyTicked && !refused) {
        const ListModeInfo &info = ListModeInfoFor(mode);
        resetIcons();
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
    reselectGame(remembered);
    m_frame.searchtag->clear();
}

void GameListController::chooseFilterEntry(int index)
{
    const FilterEntry *entry = FilterEntryAt(index);
    if (!entry)
        return;
    if (index == m_filterIndex) {
        m_filterActions[static_cast<std::size_t>(index)]->setChecked(true);
        return;
    }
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

// --- sorting and articles ----------------------------------------------------------------------

void GameListController::columnClicked(int column)
{
    const std::string remembered = rememberSelectedGame();
    const bool sorts = m_listed.count() > 0;
    m_sorter.columnClick(m_state.database(), column, sorts);
    if (sorts && column >= 0 && column < kGameColumnCount) {
        // The header shows which column the list is sorted by, and which way.
        QHeaderView *header = m_table->horizontalHeader();
        header->setSortIndicatorShown(true);
        header->setSortIndicator(column, m_sorter.isDescending(column) ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
    // An emptied search box would leave the rows pointing at lines that moved: then the normal
    // list is rebuilt instead.
    if (m_dropFiltered->isChecked() && !m_frame.searchtag->text().isEmpty())
        search();
    else
        normalRebuild();
    resetIcons();
    reselectGame(remembered);
}

void GameListController::toggleNoThePrefix()
{
    // The entry is checkable: its tick has already flipped.
    if (m_frame.actNoThePrefix->isChecked())
        MoveArticles(m_state.database());
    else
        RestoreArticles(m_state.database());
    normalRebuild();
    if (!m_frame.searchtag->text().isEmpty())
        search();
}

// --- favourites ---------------------------------------------------------------------------------

void GameListController::addToFavourites()
{
    const Tgameinfo *game = selectedGame();
    if (!game)
        return;
    // The run state holds the count and writes it at close.
    m_favourites.setCount(static_cast<std::uint8_t>(m_state.favoritesCount()));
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
    const bool wasLast = m_favourites.remove(romname);
    m_state.setFavoritesCount(m_favourites.count());
    if (wasLast) {
        m_frame.actShowFavorites->setEnabled(false);
        m_dropFavourites->setEnabled(false);
        setListMode(ListMode::All);
    }
    normalRebuild();
}

// --- styles ---------------------------------------------------------------------------------------

void GameListController::setStyle(GameListModel::Style style)
{
    QAction *entries[] = {m_frame.actShowDetails, m_frame.actShowList, m_frame.actShowIcons};
    entries[style]->setChecked(true);
    if (style == m_model->style())
        return;
    resetIcons();
    setUi(m_state.settings(), "viewtype", std::to_string(static_cast<int>(style)));
    const int row = selectedRow();
    m_model->setStyle(style);
    if (style == GameListModel::Details) {
        m_stack->setCurrentWidget(m_table);
    } else {
        const bool icons = style == GameListModel::LargeIcons;
        m_list->setViewMode(icons ? QListView::IconMode : QListView::ListMode);
        m_list->setFlow(icons ? QListView::LeftToRight : QListView::TopToBottom);
        m_list->setWrapping(true);
        m_list->setIconSize(icons ? QSize(32, 32) : QSize(16, 16));
        m_list->setGridSize(icons ? QSize(96, 72) : QSize());
        m_list->setWordWrap(icons);
        m_list->setMovement(QListView::Static);
        m_stack->setCurrentWidget(m_list);
    }
    m_model->refreshAll();
    if (m_listed.isValidRow(row))
        currentView()->scrollTo(m_model->index(row, 0));
}

// --- columns and tool bar ----------------------------------------------------------------------

ColumnLayout GameListController::columnLayout() const
{
    const QHeaderView *header = m_table->horizontalHeader();
    ColumnLayout layout;
    layout.positions.resize(kGameColumnCount);
    layout.widths.resize(kGameColumnCount);
    for (int i = 0; i < kGameColumnCount; ++i) {
        layout.positions[static_cast<std::size_t>(i)] = header->logicalIndex(i);
        layout.widths[static_cast<std::size_t>(i)] = header->isSectionHidden(i) ? 0 : header->sectionSize(i);
    }
    return layout;
}

void GameListController::applyColumnLayout(const ColumnLayout &layout)
{
    QHeaderView *header = m_table->horizontalHeader();
    const std::vector<int> positions = NormalizedPositions(layout.positions);
    for (int i = 0; i < kGameColumnCount; ++i)
        header->moveSection(header->visualIndex(positions[static_cast<std::size_t>(i)]), i);
    for (int column = 0; column < kGameColumnCount && column < static_cast<int>(layout.widths.size()); ++column) {
        const int width = layout.widths[static_cast<std::size_t>(column)];
        // A width of 0 hides a column; the header cannot draw a section that narrow.
        header->setSectionHidden(column, width <= 0);
        if (width > 0)
            header->resizeSection(column, width);
    }
}

void GameListController::openCustomizeColumns()
{
    AppWindows *windows = m_app;
    CustomizeColumnsDialog *dialog = windows ? windows->customizeColumns : nullptr;
    if (!dialog)
        return;
    QStringList captions;
    for (int column = 0; column < kGameColumnCount; ++column)
        captions << m_model->headerData(column, Qt::Horizontal).toString();
    dialog->load(captions, columnLayout());
    if (dialog->exec() != QDialog::Accepted)
        return;
    m_table->setUpdatesEnabled(false);
    applyColumnLayout(dialog->result(m_state.catverPresent()));
    m_table->setUpdatesEnabled(true);
}

void GameListController::setSeparators(const ToolbarBoxes &boxes)
{
    const auto visible = ToolbarSeparatorsVisible(boxes);
    for (std::size_t i = 0; i < visible.size(); ++i)
        m_frame.toolbarSeparators[i]->setVisible(visible[i]);
}

void GameListController::applyToolbarBoxes(const ToolbarBoxes &boxes)
{
    for (int i = 0; i < kToolbarBoxCount; ++i) {
        bool shown = boxes[static_cast<std::size_t>(i)];
        if (i == static_cast<int>(ToolbarBox::Info))
            shown = shown && m_state.mameinfoLoaded();
        m_frame.toolbarElements[static_cast<std::size_t>(i)]->setVisible(shown);
    }
    // The tool bar lays its elements out itself; the estimate is kept for the box's place.
    m_searchBoxLeft = kSearchBoxLeftMargin + EstimatedToolbarWidth(boxes, !m_frame.bigToolbar());
    setSeparators(boxes);
}

void GameListController::openCustomizeToolbar()
{
    AppWindows *windows = m_app;
    CustomizeToolbarDialog *dialog = windows ? windows->customizeToolbar : nullptr;
    if (!dialog)
        return;
    if (dialog->exec() == QDialog::Accepted)
        applyToolbarBoxes(dialog->boxes());
}

// --- start and close -----------------------------------------------------------------------------

void GameListController::databaseRebuilt(bool categoryFilePresent, bool playersFilePresent)
{
    // The column widths stay as the user left them: only the first run's wizard sets the
    // Category and Players columns from the optional files.
    Q_UNUSED(categoryFilePresent);
    Q_UNUSED(playersFilePresent);
    updateFavouriteModeEnabling();
    m_versionText = m_frame.statusPanel(4)->text();
    // The new database shows as the available games, from the top.
    m_frame.searchtag->clear();
    m_ticked.reset();
    setListMode(ListMode::Available);
    syncListModeTicks();
    selectRow(0);
    emit refreshPanesRequested();
}

void GameListController::applySettings()
{
    SettingsStore &s = m_state.settings();
    m_versionText = m_frame.statusPanel(4)->text();

    if (InitRomsDialog *initRoms = m_app ? m_app->initRoms : nullptr;
        initRoms && !m_initRomsConnected) {
        m_initRomsConnected = true;
        connect(initRoms, &InitRomsDialog::databaseRebuilt, this, &GameListController::databaseRebuilt);
        // The new lines hold the names as the emulator gives them: the articles move again.
        connect(initRoms, &InitRomsDialog::reapplyThePrefix, this, [this] {
            const std::string remembered = rememberSelectedGame();
            MoveArticles(m_state.database());
            normalRebuild();
            reselectGame(remembered);
        });
    }

    // Column order, then the widths; Category and Version Added only with catver.ini.
    ColumnLayout layout = DefaultColumnLayout();
    ReadColumnOrder(ui(s, "colorder"), layout);
    const bool catver = m_state.catverPresent();
    for (int column = 0; column < kGameColumnCount - 1; ++column) {
        const std::string key = "col" + std::to_string(column + 1);
        int width = ReadIntSetting(s, kUiSection, key);
        if (!catver && (column == static_cast<int>(GameColumn::Category) || column == static_cast<int>(GameColumn::VersionAdded)))
            width = 0;
        layout.widths[static_cast<std::size_t>(column)] = width;
    }
    applyColumnLayout(layout);

    // Tool-bar elements and the boxes of the tool-bar dialog.
    const ToolbarBoxes boxes = ToolbarBoxesFromSetting(ui(s, "toolbarbuttons"));
    if (AppWindows *windows = m_app; windows && windows->customizeToolbar)
        windows->customizeToolbar->setBoxes(boxes);
    applyToolbarBoxes(boxes);

    // Search field; a search result on show at close is searched again after loading.
    chooseSearchField(toIntOr(ui(s, "searchmenu"), 1));
    if (ui(s, "filter") == "1") {
        const QSignalBlocker blocker(m_frame.searchtag);
        m_frame.searchtag->setText(decodeText(ui(s, "keyword")).toLower());
    }
    m_quickSearch = ui(s, "quicksearch") == "1";

    // Filter switches.
    m_filter.clones = ui(s, "showclones") != "0";
    m_filter.noGoodDump = ui(s, "shownodump") == "1";
    // Unlike the other switches this one counts anything but "0" as on, a missing key too.
    m_filter.playableOnly = ui(s, "showplayable") != "0";
    m_filter.includeUnavailable = ui(s, "showbadroms") == "1";
    m_filter.favouritesOnly = ui(s, "showfav") == "1";

    // Favourites count (read into the run state) and the modes it allows.
    m_favourites.setCount(static_cast<std::uint8_t>(m_state.favoritesCount()));

    // The ticked list mode; the filtering itself came from the switches above.
    const int list = toIntOr(ui(s, "list"), 1);
    const ListMode mode = list == 0 ? ListMode::All : list == 2 ? ListMode::Favourites : ListMode::Available;
    tickListMode(mode);
    setFavouriteEntries(ListModeInfoFor(mode).addToFavourites);
    m_frame.setToolbarImage(kListModeButton, ListModeInfoFor(mode).image);

    // The filter entry, applied before the database is loaded so the first list uses it.
    const int entry = toIntOr(ui(s, "filtermenu"), 0);
    if (const FilterEntry *e = FilterEntryAt(entry)) {
        ApplyFilterEntry(m_filter, *e);
        m_filterIndex = entry;
        m_filterActions[static_cast<std::size_t>(entry)]->setChecked(true);
        m_frame.setToolbarImage(kFilterButton, e->image);
    }

    // The lines saved at the last close already hold the moved articles.
    m_frame.actNoThePrefix->setChecked(toIntOr(ui(s, "thesufix"), 0) == 1);

    const std::string viewtype = ui(s, "viewtype");
    if (viewtype == "0" || viewtype == "1" || viewtype == "2")
        setStyle(static_cast<GameListModel::Style>(viewtype[0] - '0'));

    updateFavouriteModeEnabling();
}

void GameListController::applyColours()
{
    // A stored colour is 0x00BBGGRR in decimal; system colours (negative) keep the palette's
    // text colour. An empty key leaves the holder as it is.
    auto colour = [this](const char *key) -> std::optional<QColor> {
        const auto value = parseDecimal(ui(m_state.settings(), key));
        if (!value)
            return std::nullopt;
        if (*value < 0 || *value > 0xffffff)
            return QColor();
        return QColor(static_cast<int>(*value & 0xff), static_cast<int>((*value >> 8) & 0xff),
                      static_cast<int>((*value >> 16) & 0xff));
    };
    if (const auto master = colour("listfontcolor"))
        m_model->setMasterColour(*master);
    if (const auto clone = colour("clonecolor"))
        m_model->setCloneColour(*clone);
}

void GameListController::buildAtActivation()
{
    applyColours();
    normalRebuild();
    if (ui(m_state.settings(), "filter") == "1")
        search();
    const int selected = toIntOr(ui(m_state.settings(), "selected"), -1);
    if (selected != -1 && m_listed.isValidRow(selected)) {
        selectRow(selected);
        currentView()->setFocus();
    } else {
        selectRow(0);
    }
    emit refreshPanesRequested();
}

void GameListController::writeSettings()
{
    SettingsStore &s = m_state.settings();
    const ColumnLayout layout = columnLayout();
    setUi(s, "colorder", WriteColumnOrder(layout));
    for (int column = 0; column < kGameColumnCount - 1; ++column)
        setUi(s, ("col" + std::to_string(column + 1)).c_str(), std::to_string(layout.widths[static_cast<std::size_t>(column)]));
    if (AppWindows *windows = m_app; windows && windows->customizeToolbar)
        setUi(s, "toolbarbuttons", ToolbarSetting(windows->customizeToolbar->boxes()));

    // After a search no mode entry is ticked; the switches then say which mode was on.
    setUi(s, "list", std::to_string(static_cast<int>(m_ticked.value_or(listMode()))));
    setUi(s, "filter", flag(m_dropFiltered->isChecked()));
    setUi(s, "filtermenu", std::to_string(m_filterIndex));
    setUi(s, "keyword", encodeText(m_frame.searchtag->text()));
    setUi(s, "searchmenu", std::to_string(m_filter.searchField));
    setUi(s, "quicksearch", flag(m_quickSearch));
    setUi(s, "selected", std::to_string(selectedRow()));
    setUi(s, "showbadroms", flag(m_filter.includeUnavailable));
    setUi(s, "showfav", flag(m_filter.favouritesOnly));
    setUi(s, "showplayable", flag(m_filter.playableOnly));
    setUi(s, "showclones", flag(m_filter.clones));
    setUi(s, "shownodump", flag(m_filter.noGoodDump));
    setUi(s, "thesufix", flag(m_frame.actNoThePrefix->isChecked()));
}

} // namespace kestrune
