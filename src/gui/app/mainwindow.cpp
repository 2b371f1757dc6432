#include "gui/app/mainwindow.h"

#include "core/emulator/commandline.h"
#include "core/settings/columnorder.h"
#include "core/settings/settingsdefaults.h"
#include "core/text/strictconversion.h"
#include "core/text/textfile.h"
#include "gui/app/application.h"
#include "gui/app/imageset.h"
#include "gui/app/appwindows.h"
#include "gui/app/textcodec.h"
#include "gui/database/setupwizard.h"
#include "gui/emulator/launchcontroller.h"
#include "gui/emulator/processrunner.h"
#include "gui/gamelist/gamelistcontroller.h"
#include "gui/options/emulatorinicontroller.h"


#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMovie>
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
constexpr std::array<const char *, 10> kLanguageNames = {
    "english", "dutch", "german", "french", "italian", "chinese(simp)", "spanish", "russian", "greek", "swedisch",
};

// Pane pages 0 … 7 and the tab entries and keys of pages 1 … 7.
constexpr std::array<const char *, 8> kPageTitles = {
    "Screenshot", "History", "Flyer", "Cabinet", "Marquee", "Control Panel", "Titles", "Movie",
};
constexpr std::array<const char *, 7> kTabEntries = {
    "History", "Flyer", "Cabinet", "Marquee", "Control Panel", "Title", "Movie",
};
constexpr std::array<const char *, 7> kTabKeys = {
    "historytab", "flyertab", "cabinettab", "marqueetab", "cpaneltab", "titletab", "mngtab",
};

constexpr std::array<int, 5> kPanelWidths = {80, 110, 58, 58, 50};

// The image each tool-bar button starts with (the list-mode and filter buttons change theirs).
constexpr std::array<int, 12> kToolbarImages = {1, 2, 3, 5, 4, 24, 7, 18, 0, 26, 25, 6};

std::string ui(const SettingsStore &store, const char *key)
{
    return store.readText(kUiSection, key);
}

// Eats the tool-tip requests of the widgets it watches. Emptying a tip is not enough: a tool
// button whose action has no tip shows the action's text instead.
class HintBlocker : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ToolTip)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

MainWindow::MainWindow(AppWindows *windows, const QString &frontDir, QWidget *parent)
    : QMainWindow(parent)
    , m_windows(windows)
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Kestrune ") + QStringLiteral(KESTRUNE_VERSION));
    setMinimumSize(525, 460);

    // Linux paths are case-sensitive: the folder keeps its letter case.
    QString folder = frontDir.isEmpty() ? QDir::currentPath() : QDir(frontDir).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    m_frontDir = folder;

    m_mame = new ProcessRunner(this);
    m_mame->setObjectName(QStringLiteral("mame"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(2000);

    buildActions();
    buildMenus();
    buildToolBar();
    buildCentralArea();
    buildStatusBar();
    createSteps();

    m_emulatorIni = new EmulatorIniController(this);
    m_launch = new LaunchController(this, m_emulatorIni);
    m_gameList = new GameListController(this);
    // The start commands take the record of the row the list has selected.
    setSelectedGameProvider([this] { return m_gameList->selectedGame(); });
    connect(m_gameList, &GameListController::selectedRowChanged, this, &MainWindow::notifySelectionChanged);
}

MainWindow::~MainWindow() = default;

std::filesystem::path MainWindow::frontPath() const
{
    return std::filesystem::path(encodePath(m_frontDir));
}

void MainWindow::setEmulatorFile(const QString &fileName)
{
    m_emulatorFile = fileName;
    m_mame->setWorkingDirectory(m_frontDir);
    m_mame->setProgram(fileName.isEmpty() ? QString() : m_frontDir + fileName);
}

QString MainWindow::folder(const char *key) const
{
    return decodeText(m_settings->readText(kMameSection, key));
}

// --- building the window ---------------------------------------------------------------------

void MainWindow::buildActions()
{
    auto make = [this](const char *text, const QKeySequence &shortcut = {}) {
        auto *action = new QAction(tr(text), this);
        if (!shortcut.isEmpty())
            action->setShortcut(shortcut);
        // Shortcuts keep working while the menu bar is hidden in full-screen mode.
        addAction(action);
        return action;
    };
    actDefaultMameOptions = make("Default Mame Options", QKeySequence(Qt::CTRL | Qt::Key_O));
    actPlayRandomGame = make("Play Random Game", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));
    actExit = make("Exit");
    connect(actExit, &QAction::triggered, this, &QWidget::close);

    actPlayGame = make("Play Game");
    actPlayAndRecord = make("Play Game and Record", QKeySequence(Qt::CTRL | Qt::Key_R));
    actPlaybackRecorded = make("Playback Recorded Game");
    actGameOptions = make("Game Options", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O));
    actDeleteGameIni = make("Delete Game .Ini");
    actDeleteRecordedGame = make("Delete Recorded Game");
    actMoveRomFile = make("Move Rom File To ...");
    actAddToFavorites = make("Add to Favorites", QKeySequence(Qt::CTRL | Qt::Key_F));
    actRemoveFromFavorites = make("Remove from Favorites", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F));
    actShowDriverInfo = make("Show Game Driver Info", QKeySequence(Qt::CTRL | Qt::Key_D));
    actShowGameDetails = make("Show Game Details", QKeySequence(Qt::CTRL | Qt::Key_I));

    actInitializeRoms = make("Initialize Roms", QKeySequence(Qt::Key_F5));
    actPreferences = make("Preferences", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F11));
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
    styleGroup = new QActionGroup(this);
    for (QAction *a : {actShowDetails, actShowList, actShowIcons}) {
        a->setCheckable(true);
        styleGroup->addAction(a);
    }
    actShowDetails->setChecked(true);

    actShowAllGames = make("Show All Games", QKeySequence(Qt::Key_F7));
    actShowAvailableGames = make("Show Available Games", QKeySequence(Qt::Key_F8));
    actShowFavorites = make("Show Favorites", QKeySequence(Qt::Key_F9));
    listModeGroup = new QActionGroup(this);
    for (QAction *a : {actShowAllGames, actShowAvailableGames, actShowFavorites}) {
        a->setCheckable(true);
        listModeGroup->addAction(a);
    }
    actShowAvailableGames->setChecked(true);

    actFullScreen = make("Full Screen", QKeySequence(Qt::SHIFT | Qt::Key_F11));
    actFullScreen->setCheckable(true);
    connect(actFullScreen, &QAction::triggered, this, [this] {
        if (m_fullScreen)
            leaveFullScreenLayout();
        else
            enterFullScreenLayout();
    });
    actCustomizeColumns = make("Customize Columns");
    actCustomizeToolbar = make("Customize Toolbar");
    actNoThePrefix = make("No 'The' Prefix");
    actNoThePrefix->setCheckable(true);
    actPopupCustomizeColumn = new QAction(tr("Customize Column"), this);
    connect(actPopupCustomizeColumn, &QAction::triggered, actCustomizeColumns, &QAction::trigger);

    actHelp = make("Help", QKeySequence(Qt::Key_F1));
    actHomepage = make("Kestrune Homepage");
    actMameHomepage = make("Official Mame Homepage");
    actXArcadeHomepage = make("X-Arcade Homepage");
    actSlikStikHomepage = make("SlikStik Homepage");
    actHotRodHomepage = make("HotRod Homepage");
    actAbout = make("About");

    // The view switches that this window owns.
    connect(actStatusBar, &QAction::triggered, this, [this](bool on) {
        setStatusBarShown(on);
        m_settings->writeText(kUiSection, "statusbar", on ? "1" : "0");
    });
    connect(actToolBar, &QAction::triggered, this, [this](bool on) {
        setToolBarShown(on);
        m_settings->writeText(kUiSection, "toolbar", on ? "1" : "0");
    });
    connect(actPictureArea, &QAction::triggered, this, [this](bool on) {
        setPictureAreaShown(on);
        m_settings->writeText(kUiSection, "showview", on ? "1" : "0");
        if (on)
            m_splitter->setSizes({width() / 2, width() - width() / 2});
    });

    // Entries whose feature is not built yet stay present but disabled.
    for (QAction *a : {actDefaultMameOptions, actPlayRandomGame, actPlayGame, actPlayAndRecord, actPlaybackRecorded,
                       actGameOptions, actDeleteGameIni, actDeleteRecordedGame, actMoveRomFile, actAddToFavorites,
                       actRemoveFromFavorites, actShowGameDetails, actInitializeRoms, actPreferences, actShowTabs,
                       actShowDetails, actShowList, actShowIcons, actShowAllGames, actShowAvailableGames,
                       actShowFavorites, actCustomizeColumns, actCustomizeToolbar, actNoThePrefix, actHelp,
                       actHomepage, actMameHomepage, actXArcadeHomepage, actSlikStikHomepage, actHotRodHomepage,
                       actAbout, actPopupCustomizeColumn, actPaneShowTabs})
        a->setEnabled(false);
    for (std::size_t i = 0; i < actViewTab.size(); ++i) {
        actViewTab[i]->setEnabled(false);
        actPaneTab[i]->setEnabled(false);
    }
}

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
    listPopupMenu->addAction(actGameOptions);
    listPopupMenu->addSeparator();
    listPopupMenu->addAction(actDeleteGameIni);
    listPopupMenu->addAction(actDeleteRecordedGame);
    listPopupMenu->addAction(actMoveRomFile);
    listPopupMenu->addSeparator();
    listPopupMenu->addAction(actAddToFavorites);
    listPopupMenu->addAction(actRemoveFromFavorites);
    listPopupMenu->addSeparator()->setVisible(false);
    listPopupMenu->addAction(actShowDriverInfo);
    popupFullScreenTail[0] = listPopupMenu->addSeparator();
    // The pop-up's own "Full Screen" twin: the View menu's entry must stay visible there while
    // this one is hidden outside full-screen mode. Its shortcut works only inside the open
    // pop-up, so Shift+F11 is not claimed twice in the window.
    auto *popupFullScreen = new QAction(tr("Full Screen"), this);
    popupFullScreen->setCheckable(true);
    popupFullScreen->setShortcut(actFullScreen->shortcut());
    popupFullScreen->setShortcutContext(Qt::WidgetShortcut);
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
    for (QAction *a : popupFullScreenTail)
        a->setVisible(false);

    panePopupMenu = new QMenu(this);
    panePopupMenu->setObjectName(QStringLiteral("panePopupMenu"));
    for (QAction *a : actPaneTab)
        panePopupMenu->addAction(a);
    panePopupMenu->addSeparator();
    panePopupMenu->addAction(actPaneShowTabs);
}

void MainWindow::buildToolBar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, ToolBar1);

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
    toolbarSeparators[3] = ToolBar1->addSeparator();
    toolbarElements[9] = button("Game Details", actShowGameDetails);
    toolbarElements[10] = button("Game Driver Info", actShowDriverInfo);
    toolbarSeparators[4] = ToolBar1->addSeparator();
    toolbarElements[11] = button("Help", actHelp);

    // The search box sits to the right of the buttons, in the same band.
    auto *searchBox = new QWidget(ToolBar1);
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
    toolbarElements[12] = ToolBar1->addWidget(searchBox);

    for (QWidget *w : ToolBar1->findChildren<QWidget *>())
        w->setToolTipDuration(8000);
    std::copy(kToolbarImages.begin(), kToolbarImages.end(), m_toolbarImages.begin());
    setBigToolbar(true);
}

void MainWindow::setBigToolbar(bool big)
{
    m_bigToolbar = big;
    const int icon = big ? 32 : 16;
    ToolBar1->setIconSize(QSize(icon, icon));
    ToolBar1->setFixedHeight(big ? 40 : 30);
    for (std::size_t i = 0; i < m_toolbarImages.size(); ++i)
        setToolbarImage(static_cast<int>(i), m_toolbarImages[i]);
}

void MainWindow::setToolbarImage(int element, int imageIndex)
{
    if (element < 0 || element >= static_cast<int>(m_toolbarImages.size()))
        return;
    m_toolbarImages[static_cast<std::size_t>(element)] = imageIndex;
    const QIcon icon = toolbarIcon(imageIndex, m_bigToolbar);
    const QSize size = m_bigToolbar ? QSize(39, 38) : QSize(25, 25);
    QAction *action = toolbarElements[static_cast<std::size_t>(element)];
    QToolButton *button = element == 6 ? listModeButton : element == 7 ? filterButton : nullptr;
    if (!button) {
        action->setIcon(icon);
        button = qobject_cast<QToolButton *>(ToolBar1->widgetForAction(action));
    } else {
        button->setIcon(icon);
        button->setIconSize(ToolBar1->iconSize());
    }
    if (button) {
        // The drop-down buttons are wider: they carry the arrow.
        button->setFixedSize(button == listModeButton || button == filterButton
                                 ? QSize(m_bigToolbar ? 52 : 40, size.height())
                                 : size);
    }
}

void MainWindow::buildCentralArea()
{
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    m_splitter->setOpaqueResize(false);
    m_splitter->setHandleWidth(3);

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
        if (i == 0) {
            // Until a game with artwork is selected the screenshot pane shows the logo.
            auto *pageLayout = new QVBoxLayout(page);
            auto *logo = new QLabel(page);
            logo->setObjectName(QStringLiteral("logoPlaceholder"));
            logo->setPixmap(logoPixmap());
            logo->setAlignment(Qt::AlignCenter);
            pageLayout->addWidget(logo);
        }
        PageControl1->addTab(page, tr(kPageTitles[i]));
    }
    PageControl1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(PageControl1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { panePopupMenu->popup(PageControl1->mapToGlobal(pos)); });
    m_splitter->addWidget(PageControl1);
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
    const std::array<QString, 5> texts = {
        tr("Listed : "), tr("Roms : "), tr("INI : "), tr("INP : "), QStringLiteral(KESTRUNE_VERSION),
    };
    for (std::size_t i = 0; i < m_panels.size(); ++i) {
        m_panels[i] = new QLabel(texts[i], Statusbalk);
        m_panels[i]->setObjectName(QString::fromLatin1("panel%1").arg(i));
        m_panels[i]->setMinimumWidth(kPanelWidths[i]);
        if (i + 1 < m_panels.size())
            m_panels[i]->setFixedWidth(kPanelWidths[i]);
        Statusbalk->addWidget(m_panels[i], i + 1 < m_panels.size() ? 0 : 1);
    }
    setStatusBar(Statusbalk);
}

// --- start-up ------------------------------------------------------------------------------

void MainWindow::createSteps()
{
    const std::filesystem::path front = frontPath();
    std::error_code ec;
    std::filesystem::create_directories(front / "ini", ec);

    m_settings = std::make_unique<SettingsStore>(front / "ini" / "kestrune.ini");
    m_settingsFileExisted = std::filesystem::exists(m_settings->path(), ec);
    std::string error;
    if (!m_settings->load(&error)) {
        // An unreadable file is not a first run: its contents must not be replaced by defaults
        // at close, so the store runs on defaults and is never flushed.
        m_settingsUnreadable = true;
        WriteFirstRunDefaults(*m_settings, encodePath(m_frontDir), "");
    }

    Timer1->stop();

    m_catverPresent = std::filesystem::is_regular_file(front / "catver.ini", ec);
    m_nplayersPresent = std::filesystem::is_regular_file(front / "nplayers.ini", ec);

    if (m_settingsFileExisted && parseDecimal(ui(*m_settings, "winmax")) == 1)
        setWindowFlag(Qt::FramelessWindowHint, true);

    if (std::filesystem::is_regular_file(front / "history.dat", ec))
        m_historyLoaded = readTextLines(front / "history.dat", m_historyLines);

    m_movieLibraryPresent = QMovie::supportedFormats().contains("mng");
    if (!m_movieLibraryPresent) {
        PageControl1->setTabVisible(7, false);
        for (QAction *a : {actPaneTab[6], actViewTab[6]}) {
            a->setChecked(false);
            a->setEnabled(false);
        }
        m_settings->writeText(kUiSection, "mngtab", "0");
        m_settings->writeText(kUiSection, "tabselect", "0");
    }

    if (std::filesystem::is_regular_file(front / "mameinfo.dat", ec))
        m_mameinfoLoaded = readTextLines(front / "mameinfo.dat", m_mameinfoLines);
    actShowDriverInfo->setEnabled(m_mameinfoLoaded);
    toolbarElements[10]->setVisible(m_mameinfoLoaded);

    for (std::size_t i = 1; i < kLanguageNames.size(); ++i) {
        const auto file = front / "lang" / (std::string(kLanguageNames[i]) + ".lng");
        actLanguage[i]->setEnabled(std::filesystem::is_regular_file(file, ec));
    }
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The settings are applied once the window and every other window exist; a first run's
    // wizard then opens over a visible main window.
    if (!m_startupQueued && !m_activationDone) {
        m_startupQueued = true;
        QTimer::singleShot(0, this, &MainWindow::runStartup);
    }
}

void MainWindow::runStartup()
{
    if (m_activationDone || m_closed)
        return;
    if (!m_settingsFileExisted && !m_settingsUnreadable)
        firstRun();
    applySettings();
    emit settingsApplied();
    firstActivation();
}

void MainWindow::firstRun()
{
    const std::string emulator = detectEmulator(frontPath());
    WriteFirstRunDefaults(*m_settings, encodePath(m_frontDir), emulator);
    setEmulatorFile(QString::fromStdString(emulator));
    // The setup wizard builds the database and may change the settings applied next.
    if (m_windows && m_windows->setupWizard)
        m_windows->setupWizard->exec();
}

void MainWindow::applySettings()
{
    SettingsStore &s = *m_settings;
    if (m_settingsUnreadable)
        Application::showMessage(this, QMessageBox::Warning, tr("Kestrune"),
                                 tr("The settings file %1 cannot be read. Kestrune runs on default settings and "
                                    "leaves the file as it is.")
                                     .arg(decodeText(s.path().string())));

    // 1. language: a value that is not a number selects English.
    const int language = toIntOr(ui(s, "language"), 0);
    if (language >= 0 && language < static_cast<int>(actLanguage.size())) {
        m_languageIndex = language;
        actLanguage[static_cast<std::size_t>(language)]->setChecked(true);
    }

    // 2. Window geometry.
    resize(ReadIntSetting(s, kUiSection, "winwidth"), ReadIntSetting(s, kUiSection, "winheight"));
    move(ReadIntSetting(s, kUiSection, "winleft"), ReadIntSetting(s, kUiSection, "wintop"));

    // 5. Tool-bar image size.
    const bool big = ui(s, "bigtoolbar") == "1";
    setBigToolbar(big);

    // 7. The mouse pointer.
    m_hideMouse = ui(s, "hidemouse") == "1";
    if (m_hideMouse)
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);

    // 8. Cycle interval: a value that is not a number leaves the interval as it is.
    if (const auto seconds = parseDecimal(ui(s, "cycletime")); seconds && *seconds > 0 && *seconds < 86400)
        Timer1->setInterval(static_cast<int>(*seconds) * 1000);

    // 10. Favourites count and the emulator's version text.
    m_favoritesCount = ReadIntSetting(s, kFavoritesSection, "count") & 0xff;
    m_mameVersion = decodeText(ui(s, "mameversion"));

    // 11. Width of the game list.
    const int listWidth = ReadIntSetting(s, kUiSection, "splitter");
    m_splitter->setSizes({listWidth, std::max(1, width() - listWidth)});

    // 15. Tabs hidden by their keys.
    for (std::size_t i = 0; i < kTabKeys.size(); ++i) {
        if (ui(s, kTabKeys[i]) == "0") {
            PageControl1->setTabVisible(static_cast<int>(i) + 1, false);
            actViewTab[i]->setChecked(false);
            actPaneTab[i]->setChecked(false);
        }
    }

    // 16. Status bar and tool bar.
    if (ui(s, "statusbar") == "0") {
        setStatusBarShown(false);
        actStatusBar->setChecked(false);
    }
    if (ui(s, "toolbar") == "0") {
        setToolBarShown(false);
        actToolBar->setChecked(false);
    }

    // 17. The extra command line and the active pane.
    m_commandLine = decodeText(ui(s, "commandline"));
    const int tab = ReadIntSetting(s, kUiSection, "tabselect");
    if (tab >= 0 && tab < PageControl1->count() && PageControl1->isTabVisible(tab))
        PageControl1->setCurrentIndex(tab);

    // 18. ROM count.
    statusPanel(1)->setText(tr("Roms : ") + decodeText(ui(s, "roms")));
    statusPanel(4)->setText(m_mameVersion.isEmpty() ? QStringLiteral(KESTRUNE_VERSION) : m_mameVersion);

    // 19. Artwork archives, each in its folder.
    const std::pair<ArtworkKind, const char *> archives[] = {
        {ArtworkKind::Icons, "icondir"},      {ArtworkKind::Snap, "snapdir"},        {ArtworkKind::Marquees, "marqueedir"},
        {ArtworkKind::ControlPanel, "controldir"}, {ArtworkKind::Cabinets, "cabinetdir"}, {ArtworkKind::Flyers, "flyerdir"},
        {ArtworkKind::Titles, "titledir"},
    };
    for (const auto &[kind, key] : archives)
        m_artwork.open(kind, std::filesystem::path(s.readText(kMameSection, key)));

    // 24. Cycle mode (the re-initialisation reads keepfav and keepcounters from the store itself).
    m_cycle = parseDecimal(ui(s, "cycle")) == 1;
    if (m_cycle)
        Timer1->start();
    m_cycleSnaps = parseDecimal(ui(s, "cyclesnaps")) == 1;

    // 25. Full-screen start. Only the layout: the column layout is not applied yet, and the
    // geometry keys of the last switch hold the normal size that leaving full screen restores,
    // so neither is saved here. The status bar keeps its own setting.
    if (ReadIntSetting(s, kUiSection, "winmax") != 0)
        applyFullScreenLayout();

    // 26. Picture area.
    if (toIntOr(ui(s, "showview"), 1) == 0) {
        setPictureAreaShown(false);
        actPictureArea->setChecked(false);
    }

    // 27. Tool tips.
    if (toIntOr(ui(s, "showhints"), 1) == 0)
        silenceToolBarHints();

    // 28. The emulator's console.
    m_showCommand = parseDecimal(ui(s, "showcommand")) == 1;
}

void MainWindow::silenceToolBarHints()
{
    auto *blocker = new HintBlocker(this);
    ToolBar1->installEventFilter(blocker);
    for (QWidget *w : ToolBar1->findChildren<QWidget *>())
        w->installEventFilter(blocker);
}

void MainWindow::firstActivation()
{
    m_activationDone = true;

    // 5. The emulator and the front-end folder as the settings say; frontdir wins over the
    // folder the program was started in.
    const QString storedFront = decodeText(ui(*m_settings, "frontdir"));
    if (!storedFront.isEmpty()) {
        QString folder = storedFront;
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        m_frontDir = folder;
    }
    const QString mameFile = decodeText(ui(*m_settings, "mamefile"));
    const QFileInfo emulator(m_frontDir + mameFile);
    setEmulatorFile(!mameFile.isEmpty() && emulator.isFile() ? mameFile : QString());

    // 3, 6, 7. The display lists, then a missing mame.ini and missing BIOS ini files.
    m_emulatorIni->firstActivation();

    // 8. The database. A failed load keeps the list empty and marks it unloaded, so the close
    // never writes an empty list over the file it could not read.
    std::string error;
    m_databaseLoaded = LoadDatabase(DatabasePath(frontPath()), m_database, &error);
    if (!m_databaseLoaded)
        Application::showMessage(this, QMessageBox::Warning, tr("Kestrune"),
                                 tr("The game database cannot be read: %1").arg(decodeText(error)));
    emit activated();
}

// --- switches ------------------------------------------------------------------------------

void MainWindow::setToolBarShown(bool shown)
{
    ToolBar1->setVisible(shown);
}

void MainWindow::setStatusBarShown(bool shown)
{
    Statusbalk->setVisible(shown);
}

void MainWindow::setPictureAreaShown(bool shown)
{
    PageControl1->setVisible(shown);
    m_splitter->handle(1)->setVisible(shown);
}

void MainWindow::saveColumnLayout()
{
    if (!m_gameList)
        return;
    const ColumnLayout layout = m_gameList->columnLayout();
    m_settings->writeText(kUiSection, "colorder", WriteColumnOrder(layout));
    for (int column = 0; column + 1 < kListColumnCount; ++column)
        m_settings->writeText(kUiSection, "col" + std::to_string(column + 1),
                              std::to_string(layout.widths[static_cast<std::size_t>(column)]));
}

void MainWindow::reapplyColumnLayout()
{
    if (!m_gameList)
        return;
    ColumnLayout layout = DefaultColumnLayout();
    ReadColumnOrder(ui(*m_settings, "colorder"), layout);
    for (int column = 0; column + 1 < kListColumnCount; ++column)
        layout.widths[static_cast<std::size_t>(column)] =
            ReadIntSetting(*m_settings, kUiSection, "col" + std::to_string(column + 1));
    if (!m_catverPresent)
        layout.widths[3] = 0;
    m_gameList->applyColumnLayout(layout);
    m_gameList->selectRow(0);
}

void MainWindow::enterFullScreenLayout()
{
    if (m_fullScreen)
        return;
    saveColumnLayout();
    m_settings->writeText(kUiSection, "winwidthex", std::to_string(width()));
    m_settings->writeText(kUiSection, "winheightex", std::to_string(height()));
    m_settings->writeText(kUiSection, "wintopex", std::to_string(y()));
    m_settings->writeText(kUiSection, "winleftex", std::to_string(x()));
    m_settings->writeText(kUiSection, "splitterex", std::to_string(m_splitter->sizes().value(0)));
    setStatusBarShown(false);
    actStatusBar->setChecked(false);
    applyFullScreenLayout();
    reapplyColumnLayout();
    m_settings->writeText(kUiSection, "winmax", "1");
}

void MainWindow::applyFullScreenLayout()
{
    m_fullScreen = true;
    setToolBarShown(false);
    actToolBar->setChecked(false);
    menuBar()->setVisible(false);
    for (QAction *a : popupFullScreenTail)
        a->setVisible(true);
    actFullScreen->setChecked(true);
    setWindowFlag(Qt::FramelessWindowHint, true);
    showMaximized();
}

void MainWindow::leaveFullScreenLayout()
{
    if (!m_fullScreen)
        return;
    saveColumnLayout();
    m_fullScreen = false;
    menuBar()->setVisible(true);
    actFullScreen->setChecked(false);
    const bool toolbar = ui(*m_settings, "toolbar") == "1";
    const bool statusbar = ui(*m_settings, "statusbar") == "1";
    setToolBarShown(toolbar);
    actToolBar->setChecked(toolbar);
    setStatusBarShown(statusbar);
    actStatusBar->setChecked(statusbar);
    for (QAction *a : popupFullScreenTail)
        a->setVisible(false);
    setWindowFlag(Qt::FramelessWindowHint, false);
    showNormal();
    resize(ReadIntSetting(*m_settings, kUiSection, "winwidthex"), ReadIntSetting(*m_settings, kUiSection, "winheightex"));
    move(ReadIntSetting(*m_settings, kUiSection, "winleftex"), ReadIntSetting(*m_settings, kUiSection, "wintopex"));
    // The splitter must have its new width before the list width is set, or its later resize
    // shares the change out over both sides.
    layout()->activate();
    const int listWidth = ReadIntSetting(*m_settings, kUiSection, "splitterex");
    m_splitter->setSizes({listWidth, std::max(1, width() - listWidth)});
    reapplyColumnLayout();
    m_settings->writeText(kUiSection, "winmax", "0");
}

// --- close ---------------------------------------------------------------------------------

bool MainWindow::saveDatabaseNow()
{
    if (!m_databaseLoaded)
        return true;
    std::string error;
    if (SaveDatabase(DatabasePath(frontPath()), m_database, &error))
        return true;
    showSaveError(tr("The game database"), error);
    return false;
}

void MainWindow::showSaveError(const QString &what, const std::string &reason)
{
    Application::showMessage(this, QMessageBox::Critical, tr("Kestrune"),
                             tr("%1 could not be saved: %2\nThe previous file was left as it was.")
                                 .arg(what, decodeText(reason)));
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_closed) {
        event->accept();
        return;
    }
    m_closed = true;

    // 1. The database: only a list that was loaded is written back.
    saveDatabaseNow();

    // 2. The artwork archives.
    m_artwork.closeAll();

    // 3. The settings, then the file.
    writeCloseSettings();
    if (!m_settingsUnreadable) {
        std::string error;
        if (!m_settings->flush(&error))
            showSaveError(tr("The settings"), error);
    }

    if (m_hideMouse)
        QGuiApplication::restoreOverrideCursor();
    event->accept();
}

void MainWindow::writeCloseSettings()
{
    SettingsStore &s = *m_settings;
    s.writeText(kUiSection, "hidemouse", m_hideMouse ? "1" : "0");
    s.writeText(kUiSection, "splitter", std::to_string(m_splitter->sizes().value(0)));
    s.writeText(kUiSection, "winwidth", std::to_string(width()));
    s.writeText(kUiSection, "winheight", std::to_string(height()));
    // The features write theirs here (the column layout, the tool-bar string, the list state),
    // so that keys missing from the file are added in the order of the close sequence.
    emit aboutToWriteSettings();
    s.writeText(kUiSection, "commandline", encodeText(m_commandLine));
    s.writeText(kUiSection, "tabselect", std::to_string(PageControl1->currentIndex()));
    s.writeText(kUiSection, "language", std::to_string(m_languageIndex));
    if (m_fullScreen) {
        s.writeText(kUiSection, "winmax", "1");
    } else {
        s.writeText(kUiSection, "winleft", std::to_string(x()));
        s.writeText(kUiSection, "wintop", std::to_string(y()));
        s.writeText(kUiSection, "winmax", "0");
    }
    s.writeText(kUiSection, "cycle", m_cycle ? "1" : "0");
    s.writeText(kUiSection, "cyclesnaps", m_cycleSnaps ? "1" : "0");
    s.writeText(kFavoritesSection, "count", std::to_string(m_favoritesCount & 0xff));
}

} // namespace kestrune
