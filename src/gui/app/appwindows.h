#pragma once

#include <QString>

#include <memory>

namespace kestrune {

class MainWindow;
class MainFrame;
class RunState;
class StartupSequence;
class WindowController;
class PreferencesController;
class ShellController;
class LanguageController;
class PaneTabsController;
class SoftwareController;
class EmulatorIniController;
class LaunchController;
class GameListController;
class GameFilesController;
class NavigationController;
class GamepadController;
class OptionsCommands;
class OptionsDialog;
class InitRomsDialog;
class PreferencesDialog;
class SetupWizard;
class AboutDialog;
class DeleteIniDialog;
class DeleteRecordingDialog;
class BadRomsDialog;
class CustomizeColumnsDialog;
class MoveRomDialog;
class DriverInfoDialog;
class LoadingWindow;
class GameDetailsDialog;
class HistoryController;
class PaneAreaController;
class CustomizeToolbarDialog;

// The program's wiring: the run state, the main window's frame, the features that fill it and
// every other window, created once in the program's order and alive until the program ends.
// The main window and its features come first and the creation steps run before any other
// window exists; the first showing and activation run after all of them exist.
//
//   RunState (settings, database, folders, preferences, data files, emulator runner)
//      ↑ read by
//   features: WindowController (view), GameListController (gamelist), LaunchController
//   (emulator), PreferencesController (preferences), the dialogs of database/, emulator/, media/
//      ↓ fill
//   MainFrame (built by MainWindow: menus, tool bar, list area, pane area, status bar)
// Each feature adds its start-up and close steps to the StartupSequence. No feature sees this
// object: what one needs of another is handed to it here, as a signal, a hook or the game
// list's GameListAccess.
class AppWindows
{
public:
    // frontDir: the front-end folder; empty means the current directory.
    explicit AppWindows(QString frontDir = QString());
    ~AppWindows();

    void createAll();
    void showMain();

    RunState *state = nullptr;
    StartupSequence *sequence = nullptr;
    MainWindow *main = nullptr;
    MainFrame *frame = nullptr;

    // The features of the main window.
    WindowController *window = nullptr;
    EmulatorIniController *emulatorIni = nullptr;
    LaunchController *launch = nullptr;
    GameListController *gameList = nullptr;
    // The artwork panes, the cycling of the Screenshot tab and the movie.
    PaneAreaController *panes = nullptr;
    GameFilesController *gameFiles = nullptr;
    NavigationController *navigation = nullptr;
    // Game controllers driving the list (SDL).
    GamepadController *gamepad = nullptr;
    HistoryController *history = nullptr;
    ShellController *shell = nullptr;
    LanguageController *languages = nullptr;
    PaneTabsController *paneTabs = nullptr;
    SoftwareController *software = nullptr;
    PreferencesController *preferencesController = nullptr;

    OptionsDialog *options = nullptr;
    OptionsCommands *optionsCommands = nullptr;
    InitRomsDialog *initRoms = nullptr;
    PreferencesDialog *preferences = nullptr;
    SetupWizard *setupWizard = nullptr;
    AboutDialog *about = nullptr;
    DeleteIniDialog *deleteIni = nullptr;
    DeleteRecordingDialog *deleteRecording = nullptr;
    BadRomsDialog *badRoms = nullptr;
    CustomizeColumnsDialog *customizeColumns = nullptr;
    MoveRomDialog *moveRom = nullptr;
    DriverInfoDialog *driverInfo = nullptr;
    LoadingWindow *loading = nullptr;
    GameDetailsDialog *gameDetails = nullptr;
    CustomizeToolbarDialog *customizeToolbar = nullptr;

private:
    QString m_frontDir;
};

} // namespace kestrune
