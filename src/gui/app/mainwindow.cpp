/*
 * Builds the parts of the window as Qt objects and leaves their pointers in the members inherited
 * from MainFrame, where the features find them. The constructor makes the actions first, then
 * places them in the menus and pop-ups, mirrors some as tool bar buttons, and adds the splitter
 * and the status panels. The command buttons and some pop-up entries are separate actions that
 * forward their click to the menu's action, so a feature can handle a command in one place. Once a
 * StartupSequence is set, the window reports its painting, showing and closing to it.
 */
#include "gui/app/mainwindow.h"

#include "gui/frame/statuspanels.h"
#include "gui/languages/uitexts.h"

#include "gui/frame/imageset.h"
#include "gui/frame/startupsequence.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrune {

namespace {

// The ten language entries; the file of each but English is lang/<name>.lng.
constexpr std::array<const char *, 10> kLanguageEntries = {
    "English", "Dutch", "German", "French", "Italian", "Chinese (simp)", "Spanish", "Russian", "Greek", "Swedisch",
};
// Pane pages 0 … 7 and the tab entries and keys of pages 1 … 7.
constexpr std::array<const char *, 8> kPageTitles = {
    "Screenshot", "History", "Flyer", "Cabinet", "Marquee", "Control Panel", "Titles", "Movie",
};
// Entry i belongs to page i + 1: "Title" is entry 5 and stands for page 6, "Titles". The
// Screenshot page has no entry, so this table is one shorter than kPageTitles and the two must be
// changed together.
constexpr std::array<const char *, 7> kTabEntries = {
    "History", "Flyer", "Cabinet", "Marquee", "Control Panel", "Title", "Movie",
};
// Minimum widths in pixels, one for each status panel. The first four are also handed to
// FitStatusPanels whenever the panels are fitted to a language.
constexpr std::array<int, 5> kPanelWidths = {80, 110, 58, 58, 50};

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    // Gives code that holds only the MainFrame a way back to the window itself; set first, so that
    // it is valid during the build steps below.
    mainWindow = this;
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Kestrune ") + QStringLiteral(KESTRUNE_VERSION));
    setMinimumSize(525, 460);

    // The actions must come first: the menus insert them and the tool bar copies their enabled
    // state, so both would otherwise read pointers that are not set yet.
    buildActions();
    buildMenus();
    buildToolBar();
    buildCentralArea();
    buildStatusBar();
}

// Nothing is deleted by hand: the actions, menus and widgets have the window or one of its
// children as parent, and Qt deletes them with it. The sequence is only pointed to and is not
// owned here.
MainWindow::~MainWindow() = default;

// --- building the window ---------------------------------------------------------------------

void MainWindow::buildActions()
{
    // Makes an action that belongs to the window and registers it there. Entries created with
    // plain new QAction below skip that registration, so a shortcut set on one of them does not
    // work window-wide.
    auto make = [this](const char *text, const QKeySequence &shortcut = {}) {
        auto *action = new QAction(tr(text), this);
        if (!shortcut.isEmpty())
            action->setShortcut(shortcut);
        // Shortcuts keep working while the menu bar is hidden in full-screen mode.
        addAction(action);
        return action;
    };
    actDefaultMameOptions = make("Default Mame Options", QKeySequence(Qt::CTRL | Qt::Key_O));
    // The name "Exit1" belongs to this entry and not to actExit, which gets no object name; a
    // search by name must take this into account.
    actDefaultMameOptions->setObjectName(QStringLiteral("Exit1"));
    actPlayRandomGame = make("Play Random Game", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));
    actExit = make("Exit");
    // Leaving goes through close(), so closeEvent() runs and the Close phase is not skipped.
    // Quitting the application directly here could end the run without those steps.
    connect(actExit, &QAction::triggered, this, &QWidget::close);

    actPlayGame = make("Play Game");
    actPlayAndRecord = make("Play Game and Record", QKeySequence(Qt::CTRL | Qt::Key_R));
    actPlaybackRecorded = make("Playback Recorded Game");
    actGameOptions = make("Game Options", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O));
    actGameOptions->setObjectName(QStringLiteral("GameOptions1"));
    // The pop-up's entry runs the Game menu's and follows its enabling; its shortcut is only
    // shown (the main window's entry holds the key).
    actGameOptionsPopup = new QAction(tr("Game Options"), this);
    actGameOptionsPopup->setObjectName(QStringLiteral("GameOptions2"));
    actGameOptionsPopup->setShortcut(actGameOptions->shortcut());
    actGameOptionsPopup->setShortcutContext(Qt::WidgetShortcut);
    // enabledChanged reports changes only, so the state of the moment is copied first. The loop at
    // the end of this method then disables actGameOptions, and the connection below carries that
    // over to the pop-up's entry, which is why the entry is not in the loop's list.
    actGameOptionsPopup->setEnabled(actGameOptions->isEnabled());
    connect(actGameOptions, &QAction::enabledChanged, actGameOptionsPopup, &QAction::setEnabled);
    connect(actGameOptionsPopup, &QAction::triggered, actGameOptions, &QAction::trigger);
    actDeleteGameIni = make("Delete Game .Ini");
    actDeleteRecordedGame = make("Delete Recorded Game");
    actMoveRomFile = make("Move Rom File To ...");
    actAddToFavorites = make("Add to Favorites", QKeySequence(Qt::CTRL | Qt::Key_F));
    actRemoveFromFavorites = make("Remove from Favorites", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F));
    actShowDriverInfo = make("Show Game Driver Info", QKeySequence(Qt::CTRL | Qt::Key_D));
    actShowGameDetails = make("Show Game Details", QKeySequence(Qt::CTRL | Qt::Key_I));

    actInitializeRoms = make("Initialize Roms", QKeySequence(Qt::Key_F5));
    actPreferences = make("Preferences", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F11));
    // An action group is exclusive by default: checking one language unchecks the previous one.
    // Only entry 0, English, starts enabled; the other nine stay grey until something enables
    // them.
    languageGroup = new QActionGroup(this);
    for (std::size_t i = 0; i < actLanguage.size(); ++i) {
        actLanguage[i] = new QAction(tr(kLanguageEntries[i]), this);
        actLanguage[i]->setCheckable(true);
        actLanguage[i]->setEnabled(i == 0);
        languageGroup->addAction(actLanguage[i]);
    }
    actLanguage[0]->setChecked(true);

    actStatusBar = make("Status Bar");
    actToolBar = make("Tool Bar");
    actPictureArea = make("Picture Area");
    actShowTabs = make("Show Tabs");
    for (QAction *a : {actStatusBar, actToolBar, actPictureArea, actShowTabs}) {
        a->setCheckable(true);
        a->setChecked(true);
    }
    // Each tab gets two independent actions, one for the Views menu and one for the pane's pop-up.
    // Nothing here ties their check marks together, so code that changes one has to set the other
    // as well. Index i means page i + 1 in both arrays.
    for (std::size_t i = 0; i < actViewTab.size(); ++i) {
        actViewTab[i] = new QAction(tr(kTabEntries[i]), this);
        actViewTab[i]->setCheckable(true);
        actViewTab[i]->setChecked(true);
        actPaneTab[i] = new QAction(tr(kTabEntries[i]), this);
        actPaneTab[i]->setCheckable(true);
        actPaneTab[i]->setChecked(true);
    }
    actPaneShowTabs = new QAction(tr("Show Tabs"), this);
    actPaneShowTabs->setCheckable(true);

    actShowDetails = make("Show Details");
    actShowList = make("Show List");
    actShowIcons = make("Show Icons");
    // The three list styles exclude each other through the group. The default is checked only
    // after all are members, so that the group knows which one to uncheck when another is chosen.
    styleGroup = new QActionGroup(this);
    for (QAction *a : {actShowDetails, actShowList, actShowIcons}) {
        a->setCheckable(true);
        styleGroup->addAction(a);
    }
    actShowDetails->setChecked(true);

    actShowAllGames = make("Show All Games", QKeySequence(Qt::Key_F7));
    actShowAvailableGames = make("Show Available Games", QKeySequence(Qt::Key_F8));
    actShowFavorites = make("Show Favorites", QKeySequence(Qt::Key_F9));
    // Exclusive like the styles; the list mode starts at the available games. The check mark is
    // set before any feature can connect to these actions, so it sets off no handler.
    listModeGroup = new QActionGroup(this);
    for (QAction *a : {actShowAllGames, actShowAvailableGames, actShowFavorites}) {
        a->setCheckable(true);
        listModeGroup->addAction(a);
    }
    actShowAvailableGames->setChecked(true);

    actFullScreen = make("Full Screen", QKeySequence(Qt::SHIFT | Qt::Key_F11));
    actFullScreen->setCheckable(true);
    actCustomizeColumns = make("Customize Columns");
    actCustomizeToolbar = make("Customize Toolbar");
    actNoThePrefix = make("No 'The' Prefix");
    actNoThePrefix->setCheckable(true);
    actPopupCustomizeColumn = new QAction(tr("Customize Column"), this);
    // Only the click is forwarded here, not the enabled state. Triggering a disabled action does
    // nothing in Qt, so both this entry and actCustomizeColumns must be enabled before the
    // pop-up's entry has an effect.
    connect(actPopupCustomizeColumn, &QAction::triggered, actCustomizeColumns, &QAction::trigger);

    actHelp = make("Help", QKeySequence(Qt::Key_F1));
    actHomepage = make("Kestrune Homepage");
    actMameHomepage = make("Official Mame Homepage");
    actXArcadeHomepage = make("X-Arcade Homepage");
    actSlikStikHomepage = make("SlikStik Homepage");
    actHotRodHomepage = make("HotRod Homepage");
    actAbout = make("About");

    // Entries whose feature is not built yet stay present but disabled.
    for (QAction *a : {actDefaultMameOptions, actPlayRandomGame, actPlayGame, actPlayAndRecord, actPlaybackRecorded,
                       actGameOptions, actDeleteGameIni, actDeleteRecordedGame, actMoveRomFile, actAddToFavorites,
                       actRemoveFromFavorites, actShowGameDetails, actInitializeRoms, actPreferences, actShowTabs,
                       actShowDetails, actShowList, actShowIcons, actShowAllGames, actShowAvailableGames,
                       actShowFavorites, actCustomizeColumns, actCustomizeToolbar, actNoThePrefix, actHelp,
                       actHomepage, actMameHomepage, actXArcadeHomepage, actSlikStikHomepage, actHotRodHomepage,
                       actAbout, actPopupCustomizeColumn, actPaneShowTabs})
        a->setEnabled(false);
    // The tab entries are checked but cannot be clicked until they are enabled. All this disabling
    // has to happen before buildToolBar(), whose buttons start with the state their menu action
    // has at that time.
    for (std::size_t i = 0; i < actViewTab.size(); ++i) {
        actViewTab[i]->setEnabled(false);
        actPaneTab[i]->setEnabled(false);
    }
}

// The menus and the list's pop-up mostly share the same action objects, so enabling or renaming
// one shows in each place at once. Visibility is shared too: an entry that must be hidden in only
// one of the places needs an action of its own.
void MainWindow::buildMenus()
{
    menuFile = menuBar()->addMenu(tr("File"));
    menuFile->setObjectName(QStringLiteral("menuFile"));
    menuFile->addAction(actDefaultMameOptions);
    menuFile->addAction(actPlayRandomGame);
    menuFile->addSeparator();
    menuFile->addAction(actExit);

    menuGame = menuBar()->addMenu(tr("Game"));
    menuGame->setObjectName(QStringLiteral("menuGame"));
    menuGame->addAction(actPlayGame);
    menuGame->addSeparator();
    menuGame->addAction(actPlayAndRecord);
    menuGame->addAction(actPlaybackRecorded);
    menuGame->addSeparator();
    menuGame->addAction(actGameOptions);
    menuGame->addSeparator();
    menuGame->addAction(actDeleteGameIni);
    menuGame->addAction(actDeleteRecordedGame);
    menuGame->addAction(actMoveRomFile);
    menuGame->addSeparator();
    menuGame->addAction(actAddToFavorites);
    menuGame->addAction(actRemoveFromFavorites);
    menuGame->addSeparator();
    menuGame->addAction(actShowDriverInfo);
    menuGame->addAction(actShowGameDetails);

    menuSetup = menuBar()->addMenu(tr("Setup"));
    menuSetup->setObjectName(QStringLiteral("menuSetup"));
    menuSetup->addAction(actInitializeRoms);
    menuSetup->addAction(actPreferences);
    menuSetup->addSeparator();
    menuLanguage = menuSetup->addMenu(tr("Language"));
    menuLanguage->setObjectName(QStringLiteral("menuLanguage"));
    for (QAction *a : actLanguage)
        menuLanguage->addAction(a);

    menuView = menuBar()->addMenu(tr("View"));
    menuView->setObjectName(QStringLiteral("menuView"));
    menuView->addAction(actStatusBar);
    menuView->addAction(actToolBar);
    menuView->addAction(actPictureArea);
    menuView->addAction(actShowTabs);
    menuView->addSeparator();
    menuViews = menuView->addMenu(tr("Views"));
    menuViews->setObjectName(QStringLiteral("menuViews"));
    for (QAction *a : actViewTab)
        menuViews->addAction(a);
    menuView->addSeparator();
    menuView->addAction(actShowDetails);
    menuView->addAction(actShowList);
    menuView->addAction(actShowIcons);
    menuView->addSeparator();
    menuView->addAction(actShowAllGames);
    menuView->addAction(actShowAvailableGames);
    menuView->addAction(actShowFavorites);
    menuView->addSeparator();
    menuView->addAction(actFullScreen);
    menuView->addSeparator();
    menuView->addAction(actCustomizeColumns);
    menuView->addAction(actCustomizeToolbar);
    menuView->addSeparator();
    menuView->addAction(actNoThePrefix);
    // Qt menus hide a separator at the very end by default, so this one shows only when another
    // entry is added after it.
    menuView->addSeparator();

    menuHelp = menuBar()->addMenu(tr("Help"));
    menuHelp->setObjectName(QStringLiteral("menuHelp"));
    menuHelp->addAction(actHelp);
    menuHelp->addSeparator();
    menuHelp->addAction(actHomepage);
    menuHelp->addAction(actMameHomepage);
    menuHelp->addAction(actXArcadeHomepage);
    menuHelp->addAction(actSlikStikHomepage);
    menuHelp->addAction(actHotRodHomepage);
    menuHelp->addSeparator();
    menuHelp->addAction(actAbout);

    listPopupMenu = new QMenu(this);
    listPopupMenu->setObjectName(QStringLiteral("listPopupMenu"));
    listPopupMenu->addAction(actPlayGame);
    listPopupMenu->addSeparator();
    listPopupMenu->addAction(actPlayAndRecord);
    listPopupMenu->addAction(actPlaybackRecorded);
    listPopupMenu->addSeparator();
    listPopupMenu->addAction(actGameOptionsPopup);
    listPopupMenu->addSeparator();
    listPopupMenu->addAction(actDeleteGameIni);
    listPopupMenu->addAction(actDeleteRecordedGame);
    listPopupMenu->addAction(actMoveRomFile);
    listPopupMenu->addSeparator();
    listPopupMenu->addAction(actAddToFavorites);
    listPopupMenu->addAction(actRemoveFromFavorites);
    // Created hidden, so the favorites entries and the driver info entry appear as one block. It
    // is not part of popupFullScreenTail and therefore does not change along with that group.
    listPopupMenu->addSeparator()->setVisible(false);
    listPopupMenu->addAction(actShowDriverInfo);
    // popupFullScreenTail collects, in menu order, the separators and entries that are shown or
    // hidden as one group: separator, Full Screen, separator, Customize Column, separator, Exit.
    popupFullScreenTail[0] = listPopupMenu->addSeparator();
    // The pop-up's own "Full Screen" twin: the View menu's entry must stay visible there while
    // this one is hidden outside full-screen mode. Its shortcut works only inside the open
    // pop-up, so Shift+F11 is not claimed twice in the window.
    auto *popupFullScreen = new QAction(tr("Full Screen"), this);
    popupFullScreen->setCheckable(true);
    popupFullScreen->setShortcut(actFullScreen->shortcut());
    popupFullScreen->setShortcutContext(Qt::WidgetShortcut);
    // The two connections do not loop, because setChecked() emits toggled but not triggered. With
    // both unchecked, a click checks the twin, triggers actFullScreen, which becomes checked as
    // well, and the toggled signal then sets the twin to the value it already has. If
    // actFullScreen changes from elsewhere, only the second connection acts.
    connect(popupFullScreen, &QAction::triggered, actFullScreen, &QAction::trigger);
    connect(actFullScreen, &QAction::toggled, popupFullScreen, &QAction::setChecked);
    listPopupMenu->addAction(popupFullScreen);
    popupFullScreenTail[1] = popupFullScreen;
    popupFullScreenTail[2] = listPopupMenu->addSeparator();
    listPopupMenu->addAction(actPopupCustomizeColumn);
    popupFullScreenTail[3] = actPopupCustomizeColumn;
    popupFullScreenTail[4] = listPopupMenu->addSeparator();
    popupFullScreenTail[5] = nullptr;
    // The pop-up's own "Exit" entry: the File menu's stays visible there.
    auto *popupExit = new QAction(tr("Exit"), this);
    connect(popupExit, &QAction::triggered, this, &QWidget::close);
    listPopupMenu->addAction(popupExit);
    popupFullScreenTail[5] = popupExit;
    // Each slot is used without a null check, so all must be filled by now. The group starts
    // hidden, as the window does not start in full-screen mode here.
    for (QAction *a : popupFullScreenTail)
        a->setVisible(false);

    panePopupMenu = new QMenu(this);
    panePopupMenu->setObjectName(QStringLiteral("panePopupMenu"));
    for (QAction *a : actPaneTab)
        panePopupMenu->addAction(a);
    panePopupMenu->addSeparator();
    panePopupMenu->addAction(actPaneShowTabs);
}

// Fills toolbarElements 0 to 12 and toolbarSeparators 0 to 4. The index is the identity of an
// element, so inserting a button in the middle shifts the meaning of all that follow; element 12
// is the search box, which sits on the second bar.
void MainWindow::buildToolBar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    // Without this a right click would open the main window's built-in menu for hiding tool bars,
    // and the bar could vanish while actToolBar still shows a check mark.
    ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, ToolBar1);

    // Makes a button with an action of its own, so that its text and tool tip can differ from the
    // menu's. It takes over the enabled state now and on each change, and passes its click on. The
    // check mark is not mirrored: the Show Details button does not look pressed when that style is
    // active.
    auto button = [this](const char *tip, QAction *menuTwin) {
        auto *action = new QAction(tr(tip), this);
        action->setToolTip(tr(tip));
        if (menuTwin) {
            action->setEnabled(menuTwin->isEnabled());
            connect(menuTwin, &QAction::enabledChanged, action, &QAction::setEnabled);
            connect(action, &QAction::triggered, menuTwin, &QAction::trigger);
        }
        ToolBar1->addAction(action);
        return action;
    };
    // A drop-down needs a real QToolButton, as InstantPopup opens the menu on the first press. The
    // button is handed out through holder, disabled and without a menu. The returned action is
    // what must be used to show or hide it, because a tool bar controls the visibility of an added
    // widget through its action.
    auto dropDown = [this](const char *tip, QToolButton *&holder) {
        holder = new QToolButton(ToolBar1);
        holder->setToolTip(tr(tip));
        holder->setPopupMode(QToolButton::InstantPopup);
        holder->setEnabled(false);
        QAction *action = ToolBar1->addWidget(holder);
        action->setToolTip(tr(tip));
        return action;
    };

    toolbarElements[0] = button("Play Game", actPlayGame);
    toolbarSeparators[0] = ToolBar1->addSeparator();
    toolbarElements[1] = button("Play Game and Record", actPlayAndRecord);
    toolbarElements[2] = button("Playback recorded game", actPlaybackRecorded);
    toolbarSeparators[1] = ToolBar1->addSeparator();
    toolbarElements[3] = button("Show Details", actShowDetails);
    toolbarElements[4] = button("Show List", actShowList);
    toolbarElements[5] = button("Show Icons", actShowIcons);
    toolbarElements[6] = dropDown("Toggle All/Available/Favorites Games", listModeButton);
    toolbarElements[7] = dropDown("Filters", filterButton);
    toolbarSeparators[2] = ToolBar1->addSeparator();
    toolbarElements[8] = button("Default MAME options", actDefaultMameOptions);
    toolbarElements[8]->setObjectName(QStringLiteral("ToolButton8"));
    // The button is created by the tool bar, so it has to be asked for. It gets the same name as
    // its action, since a search among widgets would not find the action.
    if (QWidget *optionsButton = ToolBar1->widgetForAction(toolbarElements[8]))
        optionsButton->setObjectName(QStringLiteral("ToolButton8"));
    toolbarSeparators[3] = ToolBar1->addSeparator();
    toolbarElements[9] = button("Game Details", actShowGameDetails);
    toolbarElements[10] = button("Game Driver Info", actShowDriverInfo);
    toolbarSeparators[4] = ToolBar1->addSeparator();
    toolbarElements[11] = button("Help", actHelp);

    // The search box sits to the right of the buttons, in the same band, on a bar of its own:
    // in a narrow window the buttons that do not fit go behind the bar's arrow, while the
    // search box keeps its place.
    searchBand = new QToolBar(this);
    searchBand->setObjectName(QStringLiteral("SearchBand"));
    searchBand->setMovable(false);
    searchBand->setFloatable(false);
    searchBand->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, searchBand);
    auto *searchBox = new QWidget(searchBand);
    auto *searchLayout = new QHBoxLayout(searchBox);
    searchLayout->setContentsMargins(8, 0, 0, 0);
    searchLayout->setSpacing(2);
    searchtag = new QLineEdit(searchBox);
    searchtag->setObjectName(QStringLiteral("searchtag"));
    searchtag->setMinimumWidth(160);
    searchbutton = new QToolButton(searchBox);
    searchbutton->setObjectName(QStringLiteral("searchbutton"));
    searchbutton->setIcon(toolbarIcon(10, false));
    searchbutton->setAutoRaise(true);
    searchLayout->addWidget(searchtag);
    searchLayout->addWidget(searchbutton);
    // The action stands for the field and its button together; hiding it hides both.
    toolbarElements[12] = searchBand->addWidget(searchBox);

    // The search covers nested children too, so it reaches the buttons and the search field. It
    // must follow the last addition: a widget added later would keep Qt's default duration instead
    // of 8 seconds.
    for (QToolBar *bar : {ToolBar1, searchBand})
        for (QWidget *w : bar->findChildren<QWidget *>())
            w->setToolTipDuration(8000);
    // Comes last, when both bars and all their elements exist.
    setBigToolbar(true);
}

void MainWindow::buildCentralArea()
{
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    // While the handle is dragged only a line moves; the list and the panes are laid out once, on
    // release, instead of at each mouse step.
    m_splitter->setOpaqueResize(false);
    m_splitter->setHandleWidth(3);

    // Starts as an empty area with a margin-free layout, into which the game list can be put
    // later.
    m_gameviewArea = new QWidget(m_splitter);
    m_gameviewArea->setObjectName(QStringLiteral("gameviewArea"));
    auto *listLayout = new QVBoxLayout(m_gameviewArea);
    listLayout->setContentsMargins(0, 0, 0, 0);
    m_splitter->addWidget(m_gameviewArea);

    PageControl1 = new QTabWidget(m_splitter);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Eight tabs side by side are wider than the smallest window: with scroll buttons the pane
    // area can be narrower than its tab row, so the list keeps the width it is given.
    PageControl1->setUsesScrollButtons(true);
    for (std::size_t i = 0; i < kPageTitles.size(); ++i) {
        auto *page = new QWidget(PageControl1);
        page->setObjectName(QString::fromLatin1("page%1").arg(i));
        // The pane area puts its panes into the pages (the screenshot pane shows the logo
        // until a game with artwork is selected).
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        PageControl1->addTab(page, tr(kPageTitles[i]));
    }
    PageControl1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives relative to the tab widget and must be mapped to the screen for
    // popup(). The menu pointer is read at the click, not when connecting.
    connect(PageControl1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { panePopupMenu->popup(PageControl1->mapToGlobal(pos)); });
    m_splitter->addWidget(PageControl1);
    // Index 0 is the list and 1 the pane area, in the order of the addWidget() calls. When the
    // window grows by 200 pixels the list keeps its width and the pane area takes the 200. The
    // list cannot be dragged shut, while the pane area still can.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setCollapsible(0, false);
    setCentralWidget(m_splitter);
}

void MainWindow::buildStatusBar()
{
    Statusbalk = new QStatusBar(this);
    Statusbalk->setObjectName(QStringLiteral("Statusbalk"));
    Statusbalk->setSizeGripEnabled(true);
    // The last panel holds the emulator's version text once the settings give one.
    const std::array<QString, 5> texts = {tr("Listed : "), tr("Roms : "), tr("INI : "), tr("INP : "), QString()};
    for (std::size_t i = 0; i < m_panels.size(); ++i) {
        m_panels[i] = new QLabel(texts[i], Statusbalk);
        m_panels[i]->setObjectName(QString::fromLatin1("panel%1").arg(i));
        m_panels[i]->setMinimumWidth(kPanelWidths[i]);
        // Only the last panel gets stretch 1: for i = 4 the test 5 < 5 fails. It takes the width
        // the first four leave over, which is why it is not among the panels fitted below.
        Statusbalk->addWidget(m_panels[i], i + 1 < m_panels.size() ? 0 : 1);
    }
    // Fitted again for each language: "Angezeigt : " needs more room than "Listed : ".
    (new UiTexts(this))->add([this] {
        // Each panel is measured with sample texts instead of its current one, so that it need not
        // change width as the counts change. Both "Yes" and "N/A" are given, because which of them
        // is wider depends on the language.
        FitStatusPanels({m_panels[0], m_panels[1], m_panels[2], m_panels[3]},
                        {QStringList{tr("Listed : ") + QStringLiteral("99999")},
                         QStringList{tr("Roms : ") + QStringLiteral("99999/99999")},
                         QStringList{tr("INI : Yes"), tr("INI : N/A")}, QStringList{tr("INP : Yes"), tr("INP : N/A")}},
                        {kPanelWidths[0], kPanelWidths[1], kPanelWidths[2], kPanelWidths[3]});
        showVersionText();
    });
    setStatusBar(Statusbalk);
}

// --- start-up and close ------------------------------------------------------------------

// The start-up hears of each paint: a whole window is painted when it is exposed, parent before
// children, and the parts that changed while an update request is handled.
bool MainWindow::event(QEvent *event)
{
    // The base class handles the event first, so the report comes after the painting is done. One
    // request can lead to two reports, as paintEvent() may run inside it; windowPainted() has to
    // cope with repeated calls. Events that arrive during construction find m_sequence still null
    // and are only passed on.
    const bool update = event->type() == QEvent::UpdateRequest;
    const bool handled = QMainWindow::event(event);
    if (update && m_sequence)
        m_sequence->windowPainted();
    return handled;
}

void MainWindow::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    if (m_sequence)
        m_sequence->windowPainted();
}

// Qt sends a show event for later showings as well, for example when a minimized window is
// restored. Each is reported, and telling the first from the others is left to the sequence.
void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_sequence)
        m_sequence->windowShown();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The close steps run while the window and its widgets still exist, so they can read from them
    // and open messages above them. They cannot stop the close: the event is accepted whatever
    // they did.
    if (m_sequence)
        m_sequence->windowClosing();
    event->accept();
}

} // namespace kestrune
