#pragma once

#include "core/database/gamedatabase.h"
#include "core/media/artworkarchives.h"
#include "core/settings/settingsstore.h"

#include <QMainWindow>
#include <QString>
#include <QTimer>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QTabWidget;
class QToolBar;
class QToolButton;
class QStatusBar;
class QWidget;

namespace kestrune {

class AppWindows;
class EmulatorIniController;
class GameListController;
class LaunchController;
class ProcessRunner;

// The main window (TForm1): tool bar with the search box, the game list on the left, the pane
// area on the right, the status bar. It owns the settings store, the database list, the data
// files read at start, the open artwork archives and the runner for games, from its creation
// to its close. Start-up runs in three phases: creation (constructor), the first showing (the
// settings applied, or on a first run the defaults and the setup wizard) and the first
// activation (the database loaded and the list built); closing saves both files.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // frontDir: the front-end folder; empty means the current directory.
    MainWindow(AppWindows *windows, const QString &frontDir, QWidget *parent = nullptr);
    ~MainWindow() override;

    AppWindows *windows() const { return m_windows; }

    // --- state held for the whole run -------------------------------------------------------
    SettingsStore &settings() { return *m_settings; }
    DatabaseList &database() { return m_database; }
    // The front-end folder, ending with '/'; the emulator's working folder.
    QString frontDir() const { return m_frontDir; }
    std::filesystem::path frontPath() const;
    // The emulator's file name inside the front-end folder; empty when none is known.
    QString emulatorFile() const { return m_emulatorFile; }
    void setEmulatorFile(const QString &fileName);
    // Folders of section mame, as read at start (snapdir, inidir, inpdir …).
    QString folder(const char *key) const;
    ProcessRunner *mame() const { return m_mame; }
    ArtworkArchives &artwork() { return m_artwork; }
    bool catverPresent() const { return m_catverPresent; }
    bool nplayersPresent() const { return m_nplayersPresent; }
    bool movieLibraryPresent() const { return m_movieLibraryPresent; }
    const std::vector<std::string> &historyLines() const { return m_historyLines; }
    const std::vector<std::string> &mameinfoLines() const { return m_mameinfoLines; }
    bool historyLoaded() const { return m_historyLoaded; }
    bool mameinfoLoaded() const { return m_mameinfoLoaded; }
    bool databaseLoaded() const { return m_databaseLoaded; }
    bool activationDone() const { return m_activationDone; }
    bool fullScreen() const { return m_fullScreen; }
    int favoritesCount() const { return m_favoritesCount; }
    void setFavoritesCount(int count) { m_favoritesCount = count & 0xff; }
    bool showCommand() const { return m_showCommand; }
    QString commandLineExtra() const { return m_commandLine; }

    // Cycle Mode (setting cycle): the cycle timer runs again after a game.
    bool cycleMode() const { return m_cycle; }

    // The record of the selected list row, or nullptr when no row is selected. The game list
    // provides it and calls notifySelectionChanged() when the selection moves.
    using SelectedGameProvider = std::function<Tgameinfo *()>;
    void setSelectedGameProvider(SelectedGameProvider provider) { m_selectedGame = std::move(provider); }
    Tgameinfo *selectedGame() const { return m_selectedGame ? m_selectedGame() : nullptr; }
    void notifySelectionChanged() { emit selectedGameChanged(); }

    // Starting games (double click and Enter in the list call launch()->PlaySelectedGame()),
    // and the emulator's option set with its ini files.
    LaunchController *launch() const { return m_launch; }
    EmulatorIniController *emulatorIni() const { return m_emulatorIni; }

    // The status bar's panels: 0 listed, 1 roms, 2 INI, 3 INP, 4 version.
    QLabel *statusPanel(int index) const { return m_panels[static_cast<std::size_t>(index)]; }
    // Where the game list puts its views (left of the splitter).
    QWidget *gameviewArea() const { return m_gameviewArea; }
    QSplitter *splitter() const { return m_splitter; }

    // The game list: its views, filters, search, sort and favourites.
    GameListController *gameList() const { return m_gameList; }

    // Saves the database list now; false with the reason shown when it fails.
    bool saveDatabaseNow();

    // --- widgets the features reach ------------------------------------------------------------
    QToolBar *ToolBar1 = nullptr;
    QLineEdit *searchtag = nullptr;
    QToolButton *searchbutton = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QStatusBar *Statusbalk = nullptr;
    QTimer *Timer1 = nullptr;
    QMenu *menuFile = nullptr;
    QMenu *menuGame = nullptr;
    QMenu *menuSetup = nullptr;
    QMenu *menuLanguage = nullptr;
    QMenu *menuView = nullptr;
    QMenu *menuViews = nullptr;
    QMenu *menuHelp = nullptr;
    QMenu *listPopupMenu = nullptr;
    QMenu *panePopupMenu = nullptr;

    // --- menu entries --------------------------------------------------------------------------
    // File
    QAction *actDefaultMameOptions = nullptr;
    QAction *actPlayRandomGame = nullptr;
    QAction *actExit = nullptr;
    // Game
    QAction *actPlayGame = nullptr;
    QAction *actPlayAndRecord = nullptr;
    QAction *actPlaybackRecorded = nullptr;
    QAction *actGameOptions = nullptr;
    QAction *actDeleteGameIni = nullptr;
    QAction *actDeleteRecordedGame = nullptr;
    QAction *actMoveRomFile = nullptr;
    QAction *actAddToFavorites = nullptr;
    QAction *actRemoveFromFavorites = nullptr;
    QAction *actShowDriverInfo = nullptr;
    QAction *actShowGameDetails = nullptr;
    // Setup
    QAction *actInitializeRoms = nullptr;
    QAction *actPreferences = nullptr;
    std::array<QAction *, 10> actLanguage{};
    QActionGroup *languageGroup = nullptr;
    // View
    QAction *actStatusBar = nullptr;
    QAction *actToolBar = nullptr;
    QAction *actPictureArea = nullptr;
    QAction *actShowTabs = nullptr;
    // History, Flyer, Cabinet, Marquee, Control Panel, Title, Movie (pages 1 to 7)
    std::array<QAction *, 7> actViewTab{};
    QAction *actShowDetails = nullptr;
    QAction *actShowList = nullptr;
    QAction *actShowIcons = nullptr;
    QActionGroup *styleGroup = nullptr;
    QAction *actShowAllGames = nullptr;
    QAction *actShowAvailableGames = nullptr;
    QAction *actShowFavorites = nullptr;
    QActionGroup *listModeGroup = nullptr;
    QAction *actFullScreen = nullptr;
    QAction *actCustomizeColumns = nullptr;
    QAction *actCustomizeToolbar = nullptr;
    QAction *actNoThePrefix = nullptr;
    // Help
    QAction *actHelp = nullptr;
    QAction *actHomepage = nullptr;
    QAction *actMameHomepage = nullptr;
    QAction *actXArcadeHomepage = nullptr;
    QAction *actSlikStikHomepage = nullptr;
    QAction *actHotRodHomepage = nullptr;
    QAction *actAbout = nullptr;
    // The list pop-up menu's full-screen tail: separator, "Full Screen", separator,
    // "Customize Column", separator, "Exit".
    std::array<QAction *, 6> popupFullScreenTail{};
    QAction *actPopupCustomizeColumn = nullptr;
    // The pane pop-up's twins of the tab entries (pages 1 to 7) and its "Show Tabs".
    std::array<QAction *, 7> actPaneTab{};
    QAction *actPaneShowTabs = nullptr;

    // --- tool bar ------------------------------------------------------------------------------
    // The 13 tool-bar elements in the order of the toolbarbuttons string (12 buttons, the
    // search box last), and the five separators after the groups 1, 2–3, 4–8, 9, 10–11.
    std::array<QAction *, 13> toolbarElements{};
    std::array<QAction *, 5> toolbarSeparators{};
    QToolButton *listModeButton = nullptr;
    QToolButton *filterButton = nullptr;
    // Large (32×32) or small (16×16) tool-bar images.
    void setBigToolbar(bool big);
    // Shows image imageIndex of the current set on tool-bar element 0–11 (the list-mode and
    // filter buttons show the mode's and the filter's image).
    void setToolbarImage(int element, int imageIndex);
    bool bigToolbar() const { return m_bigToolbar; }

    // --- features call these -------------------------------------------------------------------
    // Shows or hides the tool bar together with the search box.
    void setToolBarShown(bool shown);
    void setStatusBarShown(bool shown);
    void setPictureAreaShown(bool shown);
    void enterFullScreenLayout();
    void leaveFullScreenLayout();

signals:
    // Start-up phases, for the features that hook into them in order.
    void settingsApplied();
    void activated();
    // The close sequence is about to write the settings.
    void aboutToWriteSettings();
    // Another row (or none) is selected.
    void selectedGameChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildActions();
    void buildMenus();
    void buildToolBar();
    void buildCentralArea();
    void buildStatusBar();

    void createSteps();
    void runStartup();
    void firstRun();
    void applySettings();
    void firstActivation();
    void writeCloseSettings();
    // Full-screen switching keeps every column's order and width through the change of style.
    void saveColumnLayout();
    void reapplyColumnLayout();
    // Borderless, maximised, without menu bar and tool bar; the pop-up's full-screen tail shown.
    void applyFullScreenLayout();
    // Tool tips off on the tool bar and its search box (showhints "0").
    void silenceToolBarHints();

    void showSaveError(const QString &what, const std::string &reason);

    AppWindows *m_windows;
    std::unique_ptr<SettingsStore> m_settings;
    DatabaseList m_database;
    ArtworkArchives m_artwork;
    QString m_frontDir;
    QString m_emulatorFile;
    ProcessRunner *m_mame = nullptr;
    EmulatorIniController *m_emulatorIni = nullptr;
    LaunchController *m_launch = nullptr;
    SelectedGameProvider m_selectedGame;
    GameListController *m_gameList = nullptr;

    QWidget *m_gameviewArea = nullptr;
    QSplitter *m_splitter = nullptr;
    std::array<QLabel *, 5> m_panels{};
    std::vector<std::string> m_historyLines;
    std::vector<std::string> m_mameinfoLines;

    bool m_settingsFileExisted = false;
    bool m_settingsUnreadable = false;
    bool m_catverPresent = false;
    bool m_nplayersPresent = false;
    bool m_historyLoaded = false;
    bool m_mameinfoLoaded = false;
    bool m_movieLibraryPresent = false;
    bool m_startupQueued = false;
    bool m_activationDone = false;
    bool m_databaseLoaded = false;
    bool m_closed = false;
    bool m_fullScreen = false;
    bool m_bigToolbar = true;
    bool m_hideMouse = false;
    bool m_showCommand = false;
    bool m_cycle = false;
    bool m_cycleSnaps = true;
    QString m_commandLine;
    QString m_mameVersion;
    int m_favoritesCount = 0;
    std::array<int, 12> m_toolbarImages{};
    int m_languageIndex = 0;
};

} // namespace kestrune
