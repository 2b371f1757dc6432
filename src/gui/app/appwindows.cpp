#include "gui/app/appwindows.h"

#include "core/software/softwareselection.h"
#include "gui/app/mainwindow.h"
#include "gui/database/badromsdialog.h"
#include "gui/database/initromsdialog.h"
#include "gui/database/setupwizard.h"
#include "gui/emulator/deleteinidialog.h"
#include "gui/emulator/deleterecordingdialog.h"
#include "gui/emulator/gamefilescontroller.h"
#include "gui/emulator/launchcontroller.h"
#include "gui/emulator/loadingwindow.h"
#include "gui/emulator/moveromdialog.h"
#include "gui/emulator/navigationcontroller.h"
#include "gui/frame/emulatorinicontroller.h"
#include "gui/frame/hintblocker.h"
#include "gui/frame/runstate.h"
#include "gui/frame/startupsequence.h"
#include "gui/gamelist/customizecolumnsdialog.h"
#include "gui/gamelist/customizetoolbardialog.h"
#include "gui/gamelist/gamelistcontroller.h"
#include "gui/gamepad/gamepadcontroller.h"
#include "gui/gamepad/gamepadtab.h"
#include "gui/languages/languagecontroller.h"
#include "gui/media/driverinfodialog.h"
#include "gui/media/gamedetailsdialog.h"
#include "gui/media/historycontroller.h"
#include "gui/media/imagepane.h"
#include "gui/media/infotextpane.h"
#include "gui/media/paneareacontroller.h"
#include "gui/options/optionscommands.h"
#include "gui/options/optionsdialog.h"
#include "gui/preferences/preferencescontroller.h"
#include "gui/preferences/preferencesdialog.h"
#include "gui/shell/aboutdialog.h"
#include "gui/shell/shellcontroller.h"
#include "gui/software/softwarecontroller.h"
#include "gui/view/panetabscontroller.h"
#include "gui/view/windowcontroller.h"

namespace kestrune {

AppWindows::AppWindows(QString frontDir)
    : m_frontDir(std::move(frontDir))
{
}

AppWindows::~AppWindows()
{
    // The dialogs and the features are children of the main window and go with it; the run
    // state they use goes last.
    delete main;
    delete state;
}

void AppWindows::createAll()
{
    state = new RunState(m_frontDir);
    sequence = new StartupSequence(state);
    main = new MainWindow;
    frame = &main->frame();
    main->setStartupSequence(sequence);
    state->hookInto(*sequence, main);

    // A first run writes the defaults and the setup wizard builds the database; it may change
    // the settings applied next.
    sequence->add(StartupSequence::Show::FirstRun, [this] {
        if (!state->isFirstRun())
            return;
        state->writeFirstRunDefaults();
        if (setupWizard)
            setupWizard->exec();
    });

    emulatorIni = new EmulatorIniController(*state, *frame, *sequence);
    launch = new LaunchController(*state, *frame, *sequence, emulatorIni);
    gameList = new GameListController(*state, *frame, *sequence);
    window = new WindowController(*state, *frame, *sequence, gameList);
    // The start commands take the record of the row the list has selected.
    state->setSelectedGameProvider([this] { return gameList->selectedGame(); });
    QObject::connect(gameList, &GameListController::selectedRowChanged, state, &RunState::notifySelectionChanged);

    // The panes follow the list: a new row restarts the cycling, the list says when the active
    // pane is due (at once, or on key release and click for archives, history and movie), and a
    // change of list mode puts the logo back. A game about to start stops the movie.
    panes = new PaneAreaController(*state, *frame, *sequence);
    QObject::connect(gameList, &GameListController::selectedRowChanged, panes, &PaneAreaController::restartCycling);
    // The pictures of the rows around the selection are made ready ahead.
    panes->gameAtRow = [this](int row) -> const Tgameinfo * {
        ListedGames &listed = gameList->listed();
        return listed.isValidRow(row) ? &listed.at(row) : nullptr;
    };
    QObject::connect(gameList, &GameListController::selectedRowChanged, panes, &PaneAreaController::followSelection);
    QObject::connect(gameList, &GameListController::clearPanesRequested, panes,
                     &PaneAreaController::showListModePlaceholders);
    QObject::connect(launch, &LaunchController::aboutToStartGame, panes, &PaneAreaController::ShowStaticPicture);
    QObject::connect(gameList, &GameListController::selectedRowChanged, panes, &PaneAreaController::stopVideos);

    paneTabs = new PaneTabsController(*state, *frame, *sequence);
    languages = new LanguageController(*state, *frame, *sequence);
    shell = new ShellController(*state, *frame, *sequence, [this] { return about; });
    shell->setListImage = [this](int index, const QIcon &icon) { gameList->setBaseImage(index, icon); };

    // The Software tab starts its items through the launch, and tells the list which consoles
    // and computers have nothing to run.
    software = new SoftwareController(*state, *frame, *sequence);
    software->startSoftware = [this](const QString &machine, const QString &item, bool record) {
        launch->PlaySoftware(machine, item, record);
    };
    launch->softwareOffered = [this](std::string_view machine, std::string_view item) {
        const auto it = software->machineLists().find(std::string(machine));
        return it != software->machineLists().end() && OffersSoftware(software->database(), it->second, item);
    };
    gameList->filter().withoutSoftware = &software->machinesWithoutSoftware();

    sequence->runCreation();

    options = new OptionsDialog(main);
    optionsCommands = OptionsCommands::forRun(*state, *frame, *emulatorIni, options);
    badRoms = new BadRomsDialog(main);
    const DatabaseRun databaseRun{state, frame, emulatorIni, badRoms};
    initRoms = new InitRomsDialog(main);
    // The software lists were rebuilt with the database; the list's rebuild that follows the
    // signal reads them.
    QObject::connect(initRoms, &InitRomsDialog::databaseRebuilt, software, &SoftwareController::reload);
    initRoms->attach(databaseRun);
    preferences = new PreferencesDialog(main);
    setupWizard = new SetupWizard(main);
    setupWizard->attach(databaseRun);
    about = new AboutDialog(main);
    deleteIni = new DeleteIniDialog(main);
    deleteRecording = new DeleteRecordingDialog(main);
    customizeColumns = new CustomizeColumnsDialog(main);
    moveRom = new MoveRomDialog(main);
    driverInfo = new DriverInfoDialog(main);
    loading = new LoadingWindow(main);
    gameDetails = new GameDetailsDialog(main);
    customizeToolbar = new CustomizeToolbarDialog(main);
    gameList->setCustomizeDialogs(customizeColumns, customizeToolbar);
    QObject::connect(initRoms, &InitRomsDialog::databaseRebuilt, gameList, &GameListController::databaseRebuilt);
    QObject::connect(initRoms, &InitRomsDialog::reapplyThePrefix, gameList, &GameListController::reapplyThePrefix);

    gameFiles = new GameFilesController(*state, *frame, *gameList, {deleteRecording, deleteIni, moveRom});
    // A game that ended may have left a recording (or the emulator an ini file).
    QObject::connect(launch, &LaunchController::gameFinished, gameFiles, &GameFilesController::refreshAfterGame);
    // A game's options may have created its ini file: the status bar's INI panel follows.
    QObject::connect(optionsCommands, &OptionsCommands::gameOptionsClosed, gameFiles,
                     &GameFilesController::RefreshFileIndicators);
    navigation = new NavigationController(*state, *frame, *gameList, *launch);
    gameList->navigationActive = [this] { return navigation->navigationOn(); };
    gameList->navigationKey = [this](QKeyEvent *event) {
        navigation->ControllerKey(event);
        return false;
    };
    history = new HistoryController(*state, *frame, *sequence, gameList, driverInfo, gameDetails);
    // The History tab is one of the panes: its refresh runs through the pane area.
    history->refreshPanes = [this] { panes->RefreshPanes(); };
    // A change of list mode empties the History tab's text.
    QObject::connect(gameList, &GameListController::clearPanesRequested, history->historyscherm(), &InfoTextPane::clear);
    panes->showHistory = [this] { history->BuildInfoText(); };
    // A refresh ends with the status bar's file indicators; a move and a random start ask for one.
    QObject::connect(panes, &PaneAreaController::panesRefreshed, gameFiles, &GameFilesController::RefreshFileIndicators);
    // After a move and a random start the panes show the game again, and so does the text below
    // the screenshot when the tabs are combined.
    const auto refreshShownGame = [this] {
        panes->RefreshPanes();
        if (paneTabs->combined())
            history->BuildInfoTextBelowScreenshot();
    };
    gameFiles->refreshPanes = refreshShownGame;
    navigation->refreshPanes = refreshShownGame;
    // Every list event that refreshes the panes (a click, a key release, a search, the first
    // showing) fills the text below the screenshot as well.
    QObject::connect(gameList, &GameListController::refreshPanesRequested, panes, refreshShownGame);
    // A list that shows nothing shows no game's pictures, text or files either.
    QObject::connect(gameList, &GameListController::listEmptied, panes, [this] {
        panes->showNothing();
        history->clearTexts();
        gameFiles->clearFileIndicators();
    });

    // Game controllers move the list's rows with its own keys and pause while a game runs; their
    // tab joins the Preferences and takes the dialog's "OK" and "Default".
    gamepad = new GamepadController(*state, *frame, *sequence);
    gamepad->listView = [this] { return gameList->currentView(); };
    gamepad->gameRunning = [this] { return launch->running(); };
    GamepadTab *gamepadTab = gamepad->preferencesTab();
    preferences->pages->addTab(gamepadTab, GamepadTab::title());
    QObject::connect(preferences, &PreferencesDialog::okClicked, gamepadTab, &GamepadTab::confirm);
    QObject::connect(preferences->defaultbutton, &QPushButton::clicked, gamepadTab, &GamepadTab::restoreSwitch);

    // The preferences after the dialog they drive.
    preferencesController = new PreferencesController(*state, *frame, *sequence, preferences, emulatorIni, gameList);
    preferencesController->initialiseRoms = [this] { initRoms->Initialise1Click(); };
    paneTabs->textPane = [this] { return static_cast<QWidget *>(history->historyscherm2()); };
    paneTabs->screenshotPane = [this] { return static_cast<QWidget *>(panes->snap()); };
    paneTabs->refreshPanes = [this] { panes->RefreshPanes(); };
    // The combined pane fits its screenshot at zoom 1; the tabs give it the stored scaling back.
    paneTabs->setCombinedScaling = [this](bool combined) {
        const Preferences &p = state->preferences();
        panes->snap()->setStretch(combined || p.stretch);
        panes->snap()->setZoom(combined ? 1.0 : ZoomForScaleChoice(p.scale));
    };
    paneTabs->refreshText = [this] { history->BuildInfoTextBelowScreenshot(); };
    history->combinedPanes = [this] { return paneTabs->combined(); };
    software->combinedPanes = [this] { return paneTabs->combined(); };
    preferencesController->setToolBarHints = [this](bool shown) { window->setToolBarHints(shown); };
    // "Show Hints" covers the option pages' tips as well, at start and at "OK".
    auto *optionHints = new HintBlocker(options);
    preferencesController->setOptionsHints = [this, optionHints](bool shown) { optionHints->setHintsShown(options, shown); };
    sequence->add(StartupSequence::Show::WindowSettings,
                  [this, optionHints] { optionHints->setHintsShown(options, state->preferences().showHints); });
    preferencesController->combinedPanes = [this] { return paneTabs->combined(); };
    preferencesController->setHistoryColour = [this](const QColor &colour) {
        history->historyscherm()->setTextColour(colour);
        history->historyscherm2()->setTextColour(colour);
    };
    preferencesController->applyResamplingFilter = [this](int filter) { panes->ApplyResamplingFilter(filter); };
    preferencesController->applyArtworkScaling = [this](bool stretch, int scale, bool combinedPanes) {
        panes->ApplyArtworkScaling(stretch, scale, PaneAreaController::ScalingMoment::PreferencesConfirmed, combinedPanes);
    };
    preferencesController->restartCycling = [this] { panes->restartCycling(); };
    // Videos take the screenshot's place only in the combined pane.
    panes->videoInScreenshot = [this] { return paneTabs->combined() && state->preferences().videoInScreenshot; };
    preferencesController->applyVideoSettings = [this] {
        panes->applyVideoSound();
        panes->RefreshPanes();
    };
}

void AppWindows::showMain()
{
    main->show();
}

} // namespace kestrune
