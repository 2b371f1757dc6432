#pragma once

#include <QString>

#include <memory>

namespace kestrune {

class MainWindow;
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
class CustomizeToolbarDialog;

// Every window of the program, created once in the program's order and alive until it ends.
// The main window comes first, so its creation runs before any other window exists; its first
// showing and activation run after all of them exist.
class AppWindows
{
public:
    // frontDir: the front-end folder; empty means the current directory.
    explicit AppWindows(QString frontDir = QString());
    ~AppWindows();

    void createAll();
    void showMain();

    MainWindow *main = nullptr;
    OptionsDialog *options = nullptr;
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
