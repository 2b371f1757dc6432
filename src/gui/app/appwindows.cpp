#include "gui/app/appwindows.h"

#include "gui/app/aboutdialog.h"
#include "gui/app/loadingwindow.h"
#include "gui/app/mainwindow.h"
#include "gui/app/preferencesdialog.h"
#include "gui/database/badromsdialog.h"
#include "gui/database/initromsdialog.h"
#include "gui/database/setupwizard.h"
#include "gui/emulator/deleteinidialog.h"
#include "gui/emulator/deleterecordingdialog.h"
#include "gui/emulator/moveromdialog.h"
#include "gui/gamelist/customizecolumnsdialog.h"
#include "gui/gamelist/customizetoolbardialog.h"
#include "gui/media/driverinfodialog.h"
#include "gui/media/gamedetailsdialog.h"
#include "gui/options/optionsdialog.h"

namespace kestrune {

AppWindows::AppWindows(QString frontDir)
    : m_frontDir(std::move(frontDir))
{
}

AppWindows::~AppWindows()
{
    // The dialogs are children of the main window and go with it.
    delete main;
}

void AppWindows::createAll()
{
    main = new MainWindow(this, m_frontDir);
    options = new OptionsDialog(main);
    initRoms = new InitRomsDialog(main);
    preferences = new PreferencesDialog(main);
    setupWizard = new SetupWizard(main);
    about = new AboutDialog(main);
    deleteIni = new DeleteIniDialog(main);
    deleteRecording = new DeleteRecordingDialog(main);
    badRoms = new BadRomsDialog(main);
    customizeColumns = new CustomizeColumnsDialog(main);
    moveRom = new MoveRomDialog(main);
    driverInfo = new DriverInfoDialog(main);
    loading = new LoadingWindow(main);
    gameDetails = new GameDetailsDialog(main);
    customizeToolbar = new CustomizeToolbarDialog(main);
}

void AppWindows::showMain()
{
    main->show();
}

} // namespace kestrune
