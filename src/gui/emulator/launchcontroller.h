#pragma once

#include "core/database/gameinfo.h"
#include "core/emulator/launchplan.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kestrune {

class EmulatorIniController;
class MainFrame;
class RunState;
class StartupSequence;
class ProcessRunner;

// Starts the selected game in the emulator — plainly, recording the player's input, or playing
// a recording back — and counts the plays and the play time when the emulator ends. The main
// window is hidden while the emulator runs and comes back whatever happens.
class LaunchController : public QObject
{
    Q_OBJECT

public:
    LaunchController(RunState &state, MainFrame &frame, StartupSequence &sequence, EmulatorIniController *emulatorIni);

    const LaunchState &launchState() const { return m_state; }
    bool running() const { return m_running; }

    // The preferences were confirmed with "Show Commandline" ticked or not.
    void preferencesConfirmed(bool showCommandline);

    // Enables the playback entries exactly when the selected game has a recording.
    void refreshPlaybackEntries();

    // Whether the machine's software lists offer the item: a playback starts the machine with
    // the item its recording was made with only then. Filled by the wiring.
    std::function<bool(std::string_view machine, std::string_view item)> softwareOffered;

public slots:
    // Double click and Enter in the list, the Game menu, the list's pop-up, random game.
    void PlaySelectedGame();
    void RecordSelectedGame();
    void PlaybackSelectedGame();
    // The selected machine with a software item of its lists (machine and item one argument
    // each), counted, and recorded when asked, as a game start is; refused for a name the
    // emulator may not be given, or when machine is not the selected one.
    void PlaySoftware(const QString &machine, const QString &item, bool record = false);

    // The tool buttons and the Game Details "Play" button check for an emulator first.
    void playFromToolButton();
    void recordFromToolButton();
    void playbackFromToolButton();

    // The end of the emulator process.
    void mameTerminate(int exitCode);

    // The show state from the window option of the game's ini, or of mame.ini when the game
    // has none; false (with the reason) when the file cannot be read.
    bool ApplyWindowOption(QString *error = nullptr);

signals:
    // A plain or recording start is about to run: a playing movie stops here.
    void aboutToStartGame();
    // The emulator ended and its counters are in the database list.
    void gameFinished();

private:
    void connectEntryPoints();
    bool emulatorKnownOrWarn();
    bool rendererNone() const;
    QString recordingFolder() const;
    QString iniFolder() const;
    // recordingFolderRun: a recording or a playback, which name the recording folder themselves.
    void startEmulator(const std::string &commandLine, bool recordingFolderRun = false);
    // False (after saying why) for a game whose set name is not one the emulator may be given.
    bool setNameOrRefuse(const Tgameinfo &game);
    void showError(const QString &text);

    RunState &m_run;
    MainFrame &m_frame;
    EmulatorIniController *m_emulatorIni;
    ProcessRunner *m_mame;
    LaunchState m_state;
    bool m_running = false;
    Tgameinfo m_runningGame;     // the record as started, written back at the end
    std::string m_previousPlayed; // restored when the emulator cannot be started
    QString m_startFailure;
    std::string m_software; // the item of the start under way, empty for a plain game
    std::string m_playbackSoftware; // the item the running playback's recording was made with
};

} // namespace kestrune
