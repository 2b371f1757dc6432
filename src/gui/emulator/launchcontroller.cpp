#include "gui/emulator/launchcontroller.h"

#include "core/database/gamedatabase.h"
#include "core/emulator/commandline.h"
#include "core/emulator/recordingfile.h"
#include "core/text/textfile.h"
#include "core/text/textutil.h"
#include "gui/frame/mainframe.h"
#include "gui/frame/messages.h"
#include <QMainWindow>
#include "gui/emulator/runfailure.h"
#include "gui/frame/emulatorinicontroller.h"
#include "gui/frame/processrunner.h"
#include "gui/frame/runstate.h"
#include "gui/frame/startupsequence.h"
#include "gui/frame/textcodec.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>

namespace kestrune {

namespace {

// Shows the main window again when the scope ends, whatever ended it.
class ShowAgain
{
public:
    explicit ShowAgain(QWidget *window) : m_window(window) {}
    ~ShowAgain()
    {
        if (m_window)
            m_window->show();
    }
    void release() { m_window = nullptr; }

private:
    QWidget *m_window;
};

} // namespace

LaunchController::LaunchController(RunState &state, MainFrame &frame, StartupSequence &sequence,
                                   EmulatorIniController *emulatorIni)
    : QObject(frame.mainWindow)
    , m_run(state)
    , m_frame(frame)
    , m_emulatorIni(emulatorIni)
    , m_mame(state.mame())
{
    setObjectName(QStringLiteral("launch"));
    connect(m_mame, &ProcessRunner::finished, this, &LaunchController::mameTerminate);
    connect(m_mame, &ProcessRunner::failedToStart, this, [this](const QString &reason) { m_startFailure = reason; });
    sequence.add(StartupSequence::Show::LaunchSettings, [this] {
        if (m_run.preferences().showCommand)
            StartupShowCommand(m_mame->startupInfo());
    });
    sequence.add(StartupSequence::Activation::PlaybackEntries, [this] { refreshPlaybackEntries(); });
    connect(&m_run, &RunState::selectedGameChanged, this, &LaunchController::refreshPlaybackEntries);
    // A recording can appear or go while the same row stays selected (deleted, or made by
    // another program): the menus look again each time they open.
    connect(m_frame.menuGame, &QMenu::aboutToShow, this, &LaunchController::refreshPlaybackEntries);
    connect(m_frame.listPopupMenu, &QMenu::aboutToShow, this, &LaunchController::refreshPlaybackEntries);
    connectEntryPoints();
}

void LaunchController::connectEntryPoints()
{
    // The menu entries are shared by the Game menu and the list's pop-up menu. Playing is
    // always offered; playback only for a game with a recording (refreshPlaybackEntries).
    m_frame.actPlayGame->setEnabled(true);
    m_frame.actPlayAndRecord->setEnabled(true);
    connect(m_frame.actPlayGame, &QAction::triggered, this, &LaunchController::PlaySelectedGame);
    connect(m_frame.actPlayAndRecord, &QAction::triggered, this, &LaunchController::RecordSelectedGame);
    connect(m_frame.actPlaybackRecorded, &QAction::triggered, this, [this] {
        if (m_run.selectedGame())
            PlaybackSelectedGame();
    });
    // The tool buttons check for an emulator before the command, so they get their own
    // handlers instead of triggering their menu twins.
    const std::pair<QAction *, QAction *> twins[] = {
        {m_frame.toolbarElements[0], m_frame.actPlayGame},
        {m_frame.toolbarElements[1], m_frame.actPlayAndRecord},
        {m_frame.toolbarElements[2], m_frame.actPlaybackRecorded},
    };
    for (const auto &[button, twin] : twins)
        disconnect(button, &QAction::triggered, twin, &QAction::trigger);
    // Only the menu entries for playback depend on a recording; the tool button stays usable
    // and answers a missing emulator with the warning (and a missing recording with nothing).
    disconnect(m_frame.actPlaybackRecorded, &QAction::enabledChanged, m_frame.toolbarElements[2], &QAction::setEnabled);
    for (QAction *button : {m_frame.toolbarElements[0], m_frame.toolbarElements[1], m_frame.toolbarElements[2]})
        button->setEnabled(true);
    connect(m_frame.toolbarElements[0], &QAction::triggered, this, &LaunchController::playFromToolButton);
    connect(m_frame.toolbarElements[1], &QAction::triggered, this, &LaunchController::recordFromToolButton);
    connect(m_frame.toolbarElements[2], &QAction::triggered, this, &LaunchController::playbackFromToolButton);
}

bool LaunchController::emulatorKnownOrWarn()
{
    if (!m_run.emulatorFile().isEmpty())
        return true;
    Messages::showMessage(m_frame.mainWindow, QMessageBox::Warning, tr("Warning"),
                             QStringLiteral("\n") + tr("No Mame binary selected !"));
    return false;
}

void LaunchController::playFromToolButton()
{
    if (emulatorKnownOrWarn())
        PlaySelectedGame();
}

void LaunchController::recordFromToolButton()
{
    if (emulatorKnownOrWarn())
        RecordSelectedGame();
}

void LaunchController::playbackFromToolButton()
{
    if (emulatorKnownOrWarn() && m_run.selectedGame())
        PlaybackSelectedGame();
}

void LaunchController::preferencesConfirmed(bool showCommandline)
{
    PreferencesShowCommand(m_mame->startupInfo(), showCommandline);
}

bool LaunchController::rendererNone() const
{
    return m_emulatorIni->options().renderer == Renderer::none;
}

QString LaunchController::recordingFolder() const
{
    return m_run.folder("inpdir");
}

QString LaunchController::iniFolder() const
{
    return m_run.folder("inidir");
}

void LaunchController::refreshPlaybackEntries()
{
    const Tgameinfo *game = m_run.selectedGame();
    const bool recorded = game && FindRecording(encodePath(recordingFolder()), game->romname).has_value();
    m_frame.actPlaybackRecorded->setEnabled(recorded);
}

bool LaunchController::setNameOrRefuse(const Tgameinfo &game)
{
    // A name from a shared database or a crafted list ("pong -cfg_directory ..") would become
    // several emulator arguments, or a path outside the folders: it is listed, never started.
    if (isSetName(game.romname))
        return true;
    showError(tr("'%1' cannot be started: a set name is made of letters, digits and _ only, and this one is not, "
                 "so it is never passed to the emulator.")
                  .arg(decodeText(game.romname)));
    return false;
}

void LaunchController::showError(const QString &text)
{
    Messages::showMessage(m_frame.mainWindow, QMessageBox::Warning, tr("Kestrune"), text);
}

bool LaunchController::ApplyWindowOption(QString *error)
{
    const Tgameinfo *game = m_run.selectedGame();
    if (!game)
        return false;
    const auto file = WindowOptionFile(encodePath(m_run.frontDir()), encodePath(iniFolder()), game->romname);
    std::vector<std::string> lines;
    std::string reason;
    if (!file || !readTextLines(*file, lines, &reason)) {
        if (error)
            *error = file ? decodeText(reason) : tr("'%1' cannot be used as a file name.").arg(decodeText(game->romname));
        return false;
    }
    kestrune::ApplyWindowOption(m_mame->startupInfo(), WindowOptionValue(lines), m_run.preferences().showCommand);
    return true;
}

void LaunchController::PlaySelectedGame()
{
    m_state.playbackRunning = false;
    Tgameinfo *game = m_run.selectedGame();
    if (!game) {
        m_state.recordRequested = false;
        return;
    }
    if (!emulatorKnownOrWarn() || m_running) {
        m_state.recordRequested = false;
        return;
    }
    if (!setNameOrRefuse(*game)) {
        m_state.recordRequested = false;
        return;
    }
    // Both checks come before anything changes, so a refused start leaves no trace.
    const auto played = IncrementPlayed(game->played);
    if (!played) {
        m_state.recordRequested = false;
        showError(tr("%1 cannot be started: its play count '%2' is not a number.")
                      .arg(decodeText(game->romname), decodeText(game->played)));
        return;
    }
    m_state.launchArguments = StartArguments(game->romname, false, m_software);
    if (!m_run.preferences().showCommand)
        RendererStartup(m_mame->startupInfo(), rendererNone());
    QString error;
    if (!ApplyWindowOption(&error)) {
        m_state.recordRequested = false;
        showError(tr("%1 cannot be started: its emulator ini file cannot be read.\n%2").arg(decodeText(game->romname), error));
        return;
    }
    // The recording's playback starts the machine with the same item, or alone for a recording
    // of the plain machine, which replaces one made with an item.
    std::string reason;
    if (m_state.recordRequested && !recordingFolder().isEmpty()
        && !KeepRecordingSoftware(encodePath(recordingFolder()), game->romname, m_software, &reason)) {
        m_state.recordRequested = false;
        showError(tr("%1 cannot be recorded: the file naming its software item cannot be written.\n%2")
                      .arg(decodeText(game->romname), decodeText(reason)));
        return;
    }
    m_run.cycleTimer()->stop();
    const bool recording = m_state.recordRequested;
    if (m_state.recordRequested) {
        m_state.launchArguments = StartArguments(game->romname, true, m_software);
        m_state.recordRequested = false;
    }
    m_previousPlayed = game->played;
    game->played = *played;
    m_runningGame = *game;
    emit aboutToStartGame();
    m_state.launchStartTick = TickCount();
    startEmulator(GameCommandLine(encodePath(m_run.emulatorFile()), encodePath(decodeText(m_run.preferences().commandLine)),
                                  m_state.launchArguments),
                  recording);
}

void LaunchController::PlaySoftware(const QString &machine, const QString &item, bool record)
{
    const Tgameinfo *game = m_run.selectedGame();
    if (!game || decodeText(game->romname) != machine)
        return;
    const std::string name = encodeText(item);
    if (!isSetName(name)) {
        showError(tr("'%1' is not a set name the emulator uses: it cannot be started.").arg(item));
        return;
    }
    m_software = name;
    m_state.recordRequested = record;
    PlaySelectedGame();
    m_software.clear();
}

void LaunchController::RecordSelectedGame()
{
    m_state.recordRequested = true;
    PlaySelectedGame();
}

void LaunchController::PlaybackSelectedGame()
{
    const Tgameinfo *game = m_run.selectedGame();
    if (!game || m_running)
        return;
    const QString emulator = m_run.emulatorFile();
    if (emulator.isEmpty() || !QFileInfo(m_run.frontDir() + emulator).isFile())
        return;
    if (!setNameOrRefuse(*game))
        return;
    m_state.playbackRunning = true;
    m_state.launchArguments = game->romname;
    const auto recording = FindRecording(encodePath(recordingFolder()), game->romname);
    if (!recording)
        return;
    // An item named beside the recording is used only when the machine's lists still hold it.
    m_playbackSoftware = RecordedSoftware(encodePath(recordingFolder()), game->romname, [&](std::string_view item) {
                             return softwareOffered && softwareOffered(game->romname, item);
                         }).value_or(std::string());
    QString error;
    if (!ApplyWindowOption(&error)) {
        showError(tr("%1 cannot be played back: its emulator ini file cannot be read.\n%2").arg(decodeText(game->romname), error));
        return;
    }
    if (rendererNone())
        RendererStartup(m_mame->startupInfo(), true);
    m_mame->startupInfo().title = game->romname;
    m_state.launchArguments = PlaybackArguments(*recording);
    m_previousPlayed = game->played;
    m_runningGame = *game;
    startEmulator(PlaybackCommandLine(encodePath(emulator), m_state.launchArguments), true);
}

void LaunchController::startEmulator(const std::string &commandLine, bool recordingFolderRun)
{
    m_frame.mainWindow->hide();
    if (!m_state.playbackRunning)
        m_mame->startupInfo().title = m_state.launchArguments;
    m_mame->setWorkingDirectory(m_run.frontDir());
    m_mame->setCommandLine(decodeText(commandLine));
    // Distribution builds search only their own folders for ini files; ours are named here.
    QStringList extra{QStringLiteral("-inipath"),
                      decodeText(inipathValue(encodePath(m_run.frontDir()), encodePath(iniFolder())))};
    // Current builds do not take the machine from the recording: without its name a playback
    // runs an empty machine that never ends. The name goes after the command text, which stays
    // as the user knows it.
    if (m_state.playbackRunning) {
        if (!m_playbackSoftware.empty())
            extra.prepend(decodeText(m_playbackSoftware));
        extra.prepend(decodeText(m_runningGame.romname));
    }
    // A recording goes where we look for it, and a playback reads from there, whatever folder a
    // mame.ini the emulator wrote itself names ("$HOME/.mame/inp").
    if (recordingFolderRun && !recordingFolder().isEmpty())
        extra << QStringLiteral("-input_directory") << recordingFolder();
    m_mame->setExtraArguments(extra);
    // There is no console window here: with "Show Commandline" the emulator's messages go to
    // our own standard output and error, the terminal the player started us from.
    m_mame->setEchoOutput(m_run.preferences().showCommand);
    m_startFailure.clear();
    m_running = true;
    if (m_mame->start())
        return;

    // Nothing ran: the play count goes back and the window comes back with the reason.
    m_running = false;
    if (Tgameinfo *game = m_run.selectedGame(); game && game->romname == m_runningGame.romname)
        game->played = m_previousPlayed;
    if (!m_state.playbackRunning && m_run.preferences().cycle)
        m_run.cycleTimer()->start();
    m_state.playbackRunning = false;
    m_frame.mainWindow->show();
    showError(tr("The emulator %1 could not be started.\n%2")
                  .arg(m_mame->program(), m_startFailure.isEmpty() ? tr("The process did not start.") : m_startFailure));
}

void LaunchController::mameTerminate(int exitCode)
{
    if (!m_running)
        return;
    m_running = false;
    ShowAgain showAgain(m_frame.mainWindow);

    // The window was hidden, so the selection is still the started game; the copy taken at the
    // start stands in should the list have changed all the same.
    Tgameinfo *selected = m_run.selectedGame();
    Tgameinfo &record = selected && selected->romname == m_runningGame.romname ? *selected : m_runningGame;
    const bool playback = m_state.playbackRunning;
    const QString game = decodeText(record.description) + QStringLiteral(" (") + decodeText(record.romname) + QLatin1Char(')');
    QString message;
    if (exitCode != 0 || m_mame->crashed()) {
        // The emulator did not run the game (missing files, a bad option) or crashed: no play
        // and no time are counted, and the game's line stays as it was before the start.
        if (!playback)
            record.played = m_previousPlayed;
        message = FailedRunText(game, exitCode, m_mame->crashed(), m_mame->output(), !playback);
    } else {
        if (!playback) {
            const std::uint32_t elapsed = TicksBetween(m_state.launchStartTick, TickCount());
            const PlayTimeSum sum = SumPlayTime(record.playtime, elapsed);
            record.playtime = sum.playtime;
            if (!sum.readable)
                message = tr("The play time of %1 could not be read: \"%2\".\nIt was kept as it is, and this run "
                             "was not added to it.")
                              .arg(game, decodeText(record.playtime));
        }
        UpdateGameLine(m_run.database(), record);
    }
    if (m_run.preferences().cycle)
        m_run.cycleTimer()->start();
    m_frame.mainWindow->show();
    showAgain.release();
    refreshPlaybackEntries();
    emit gameFinished();
    if (!message.isEmpty())
        showError(message);
}

} // namespace kestrune
