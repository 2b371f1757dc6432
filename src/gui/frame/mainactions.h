#pragma once

#include <array>

class QAction;
class QActionGroup;

namespace kestrune {

// The menu entries of the main window, built once by the window; features connect to them and
// enable the ones they serve. Entries whose feature is not built yet stay present but disabled.
struct MainActions
{
    // File
    QAction *actDefaultMameOptions = nullptr;
    QAction *actPlayRandomGame = nullptr;
    QAction *actExit = nullptr;
    // Game
    QAction *actPlayGame = nullptr;
    QAction *actPlayAndRecord = nullptr;
    QAction *actPlaybackRecorded = nullptr;
    QAction *actGameOptions = nullptr;
    // "Game Options" of the list's pop-up menu: a twin of the Game menu's entry.
    QAction *actGameOptionsPopup = nullptr;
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
};

} // namespace kestrune
