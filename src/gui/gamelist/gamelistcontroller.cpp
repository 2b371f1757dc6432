#include "gui/gamelist/gamelistcontroller.h"

// The game list: its views, rows and selection, the rebuilds, sort, articles and styles.

#include "core/gamelist/articles.h"
#include "gui/frame/mainframe.h"
#include "gui/frame/runstate.h"
#include "gui/frame/startupsequence.h"
#include "gui/gamelist/emptylisthint.h"
#include "gui/gamelist/gamelistdelegate.h"
#include "gui/gamelist/gamelistshared.h"

#include <QActionGroup>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace kestrune {

using namespace gamelist;

GameListController::GameListController(RunState &state, MainFrame &frame, StartupSequence &sequence)
    : QObject(frame.mainWindow)
    , m_state(state)
    , m_frame(frame)
    , m_favourites(state.settings())
{
    setObjectName(QStringLiteral("gameListController"));
    m_icons = std::make_unique<GameIcons>(state.artwork(), [&state] { return state.folder("icondir"); });
    m_model = new GameListModel(m_listed, *m_icons, this);
    buildViews();
    buildMenus();
    connectActions();
    sequence.add(StartupSequence::Show::GameListSettings, [this] { applySettings(); });
    // mameinfo.dat is read after the window shows: its tool button appears when it is in.
    connect(&state, &RunState::dataFilesLoaded, this, [this] { applyToolbarBoxes(m_toolbarBoxes); });
    sequence.add(StartupSequence::Activation::GameListBuild, [this] { buildAtActivation(); });
    // The list's keys in the close's order, each at its place among the others' keys.
    sequence.add(StartupSequence::Close::WriteColumns, [this] { writeSettings(CloseKeys::Columns); });
    sequence.add(StartupSequence::Close::WriteGameList, [this] { writeSettings(CloseKeys::ListAndSearch); });
    sequence.add(StartupSequence::Close::WriteSelected, [this] { writeSettings(CloseKeys::Selected); });
    sequence.add(StartupSequence::Close::WriteListSwitches, [this] { writeSettings(CloseKeys::Switches); });
    sequence.add(StartupSequence::Close::WriteNoThePrefix, [this] { writeSettings(CloseKeys::NoThePrefix); });
}

GameListController::~GameListController() = default;

void GameListController::setCustomizeDialogs(CustomizeColumnsDialog *columns, CustomizeToolbarDialog *toolbar)
{
    m_customizeColumns = columns;
    m_customizeToolbar = toolbar;
}

void GameListController::buildViews()
{
    QWidget *area = m_frame.gameviewArea();
    m_stack = new QStackedWidget(area);
    m_stack->setObjectName(QStringLiteral("gameview"));
    area->layout()->addWidget(m_stack);

    m_table = new QTableView(m_stack);
    m_table->setObjectName(QStringLiteral("gameviewDetails"));
    m_table->setModel(m_model);
    m_table->setItemDelegate(new GameListDelegate(m_table));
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
    m_emptyHints = {new EmptyListHint(m_table), new EmptyListHint(m_list)};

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

    connectSearchBox();

    // A right mouse press on the tool bar opens the tool-bar dialog.
    w->ToolBar1->installEventFilter(this);
    for (QWidget *child : w->ToolBar1->findChildren<QToolButton *>())
        child->installEventFilter(this);
}

QAbstractItemView *GameListController::currentView() const
{
    return m_stack->currentWidget() == m_table ? static_cast<QAbstractItemView *>(m_table) : m_list;
}

ListMode GameListController::listMode() const
{
    return ListModeOfSwitches(m_filter.includeUnavailable, m_filter.favouritesOnly);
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

void GameListController::selectEdgeRow(bool last)
{
    if (m_listed.count() < 1)
        return;
    QScrollBar *across = currentView()->horizontalScrollBar();
    const int kept = across->value();
    selectRow(last ? m_listed.count() - 1 : 0);
    across->setValue(kept);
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

void GameListController::setBaseImage(int index, const QIcon &icon)
{
    m_icons->setBaseImage(index, icon);
    m_model->refreshAll();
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
    // An archive still being opened at start counts as open: the selection made by the start
    // itself does not wait for it.
    const auto archive = [this](ArtworkKind kind) { return m_state.archiveOpenOrOpening(kind); };
    switch (m_frame.PageControl1->currentIndex()) {
    case 0: return archive(ArtworkKind::Snap);
    case 1: return true;
    case 2: return archive(ArtworkKind::Flyers);
    case 3: return archive(ArtworkKind::Cabinets);
    case 4: return archive(ArtworkKind::Marquees);
    case 5: return archive(ArtworkKind::ControlPanel);
    case 6: return archive(ArtworkKind::Titles);
    case 7: return true;
    default: return false;
    }
}

void GameListController::refreshAfterKeyRelease()
{
    const int tab = m_frame.PageControl1->currentIndex();
    const ArtworkKind kinds[] = {ArtworkKind::Snap, ArtworkKind::Icons, ArtworkKind::Flyers, ArtworkKind::Cabinets,
                                 ArtworkKind::Marquees, ArtworkKind::ControlPanel, ArtworkKind::Titles};
    // Folder-backed panes were refreshed when the row changed.
    if ((tab == 0 || (tab >= 2 && tab <= 6)) && !m_state.archiveOpenOrOpening(kinds[tab]))
        return;
    emit refreshPanesRequested();
}

void GameListController::startSelectedGame()
{
    // The launch feature owns "Play Game"; the list only asks for it.
    if (selectedRow() >= 0)
        m_frame.actPlayGame->trigger();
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
        if ((key->key() == Qt::Key_Home || key->key() == Qt::Key_End) && !(key->modifiers() & Qt::ShiftModifier)) {
            // The first or the last row, with or without Control; the details view would go
            // to the first or last column as well and leave no game name in sight.
            selectEdgeRow(key->key() == Qt::Key_End);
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
        if (m_state.preferences().quickSearch && key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter && !key->isAutoRepeat())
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

void GameListController::rebuildInto(const std::function<void()> &fill)
{
    m_filter.playableOnly = m_state.preferences().showPlayable;
    m_filter.softwareOnly = m_state.preferences().softwareOnly;
    // The selected game stays selected across a rebuild when it is still listed, found by its
    // name; otherwise the top row is. Keeping the row number instead would put the highlight on
    // an unrelated game after a search, and Play Game would start that one. A reset model
    // would leave nothing selected at all.
    const std::string remembered = rememberSelectedGame();
    m_model->beginRebuild();
    fill();
    m_model->endRebuild();
    const int row = remembered.empty() ? -1 : m_listed.findRomName(remembered);
    selectRow(row >= 0 ? row : 0);
    updateEmptyListHint();
    if (m_listed.count() == 0)
        emit listEmptied();
}

void GameListController::updateEmptyListHint()
{
    // Only an empty database needs the words: a filter or a search that finds nothing shows
    // its own state in the menus and the search box.
    QString text;
    if (m_state.database().empty()) {
        text = m_state.emulatorFile().isEmpty()
            ? tr("No emulator was found in the front-end folder %1.\nPut the emulator there, or a link to it "
                 "(ln -s /usr/games/mame mame), and start Kestrune again.")
                  .arg(m_state.frontDir())
            : tr("The game list is empty.\nSetup \u2192 Initialize Roms builds the game list.");
    }
    for (EmptyListHint *hint : m_emptyHints)
        hint->setText(text);
}

void GameListController::normalRebuild()
{
    rebuildInto([this] { m_listed.rebuild(m_state.database(), m_filter, m_state.settings()); });
    m_frame.statusPanel(0)->setText(tr("Listed : ") + QString::number(m_listed.count()));
    if (!m_versionText.isEmpty())
        m_frame.setVersionText(m_versionText);
}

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

} // namespace kestrune
