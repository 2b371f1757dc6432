#include "gui/gamepad/gamepadcontroller.h"

#include "core/gamelist/controllernavigation.h"
#include "gui/frame/mainframe.h"
#include "gui/frame/runstate.h"
#include "gui/frame/startupsequence.h"
#include "gui/gamepad/devicewake.h"
#include "gui/gamepad/gamepadbackend.h"
#include "gui/gamepad/gamepadtab.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <cstdio>

namespace kestrune {

GamepadController::GamepadController(RunState &state, MainFrame &frame, StartupSequence &sequence)
    : QObject(frame.mainWindow)
    , m_state(state)
    , m_frame(frame)
    , m_backend(CreateGamepadBackend())
{
    setObjectName(QStringLiteral("gamepadController"));
    m_clock.start();
    m_timer = new QTimer(this);
    // A coarse timer may fire a twentieth of its interval late; the row change should be
    // painted within one frame of the press.
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(kIdlePoll);
    connect(m_timer, &QTimer::timeout, this, &GamepadController::poll);
    m_wake = new DeviceWake(kQuietPoll, this);
    connect(m_wake, &DeviceWake::woken, this, &GamepadController::poll);
    sequence.add(StartupSequence::Show::GamepadSettings, [this] {
        GamepadMapping stored;
        stored.read(m_state.settings());
        m_navigator.setMapping(stored);
        emit mappingChanged();
        applySwitch();
    });
    connect(&m_state, &RunState::preferencesChanged, this, &GamepadController::applySwitch);
}

GamepadController::~GamepadController()
{
    if (m_backend)
        m_backend->stop();
}

GamepadTab *GamepadController::preferencesTab()
{
    if (!m_tab)
        m_tab = new GamepadTab(*this, m_state);
    return m_tab;
}

bool GamepadController::polling() const
{
    return m_backend && m_backend->started() && m_timer->isActive();
}

QStringList GamepadController::controllerNames() const
{
    return m_backend && m_backend->started() ? m_backend->controllerNames() : QStringList();
}

void GamepadController::setMapping(const GamepadMapping &mapping)
{
    m_navigator.setMapping(mapping);
    mapping.write(m_state.settings());
    emit mappingChanged();
}

void GamepadController::applySwitch()
{
    if (!m_backend)
        return;
    const bool on = m_state.preferences().gamepad;
    if (on == m_backend->started())
        return;
    if (on) {
        QString error;
        if (!m_backend->start(&error)) {
            // Not worth a message box: the list works as before; the Preferences tab lists no
            // controller, and a terminal shows why.
            std::fprintf(stderr, "kestrune: game controllers cannot be read: %s\n", qPrintable(error));
            return;
        }
        m_timer->start(kIdlePoll);
    } else {
        stopReading();
    }
    emit controllersChanged();
}

void GamepadController::stopReading()
{
    m_timer->stop();
    m_wake->setFiles({});
    m_backend->stop();
    m_navigator = GamepadNavigator(m_navigator.mapping());
}

bool GamepadController::blocked() const
{
    return (gameRunning && gameRunning()) || QApplication::activeModalWidget() || QApplication::activePopupWidget();
}

void GamepadController::poll()
{
    if (!m_backend || !m_backend->started())
        return;
    // Local: an action may open a message box whose event loop polls again.
    std::vector<GamepadEvent> events;
    m_backend->poll(events);
    // The pause starts before the events of this poll and ends after them: what went down
    // while a game ran or a dialog was open is then held, and waits for its release.
    const bool block = blocked();
    if (block && !m_navigator.paused())
        m_navigator.pause();
    const qint64 now = m_clock.elapsed();
    const GamepadOutput out = m_navigator.update(events, now);
    if (!block && m_navigator.paused())
        m_navigator.resume();

    const bool plugged = std::any_of(events.begin(), events.end(), [](const GamepadEvent &e) {
        return e.kind == GamepadEvent::Kind::Added || e.kind == GamepadEvent::Kind::Removed;
    });
    for (GamepadButton input : out.pressed)
        emit inputPressed(input);
    for (const GamepadCommand &command : out.commands) {
        // A command before this one may have started a game or opened a dialog.
        if (blocked()) {
            m_navigator.pause();
            break;
        }
        perform(command);
    }
    // A stick resting with a little noise sends axis events all the time: only what the
    // player does keeps the fast rate.
    if (!out.pressed.empty() || !out.commands.empty() || m_navigator.anyHeld())
        m_lastActivity = now;
    if (plugged)
        m_wake->setFiles(m_backend->deviceFiles());
    // The files wake the program in use too: a press between two polls is then seen at once;
    // the polls go on for the repeats of what is held.
    const bool wake = m_navigator.padCount() > 0 && m_wake->coversAll();
    int interval = kIdlePoll;
    if (m_navigator.padCount() > 0) {
        if (now - m_lastActivity < kActiveWindow)
            interval = kActivePoll;
        else if (!wake)
            interval = kQuietPoll;
    }
    m_wake->arm(wake);
    if (m_timer->interval() != interval)
        m_timer->setInterval(interval);
    if (plugged)
        emit controllersChanged();
}

int GamepadController::pollInterval() const
{
    return m_timer->interval();
}

bool GamepadController::wakesOnDeviceFiles() const
{
    return m_wake->armed() && m_wake->coversAll();
}

int GamepadController::deviceWakes() const
{
    return m_wake->wakes();
}

void GamepadController::useBackend(std::unique_ptr<GamepadBackend> backend)
{
    const bool wasStarted = m_backend && m_backend->started();
    if (wasStarted)
        stopReading();
    m_backend = std::move(backend);
    if (wasStarted)
        emit controllersChanged();
    applySwitch();
}

void GamepadController::perform(const GamepadCommand &command)
{
    using Phase = GamepadCommand::Phase;
    switch (command.action) {
    case GamepadAction::PreviousRow: sendKey(Qt::Key_Up, command.phase); return;
    case GamepadAction::NextRow: sendKey(Qt::Key_Down, command.phase); return;
    case GamepadAction::PageUp: sendKey(Qt::Key_PageUp, command.phase); return;
    case GamepadAction::PageDown: sendKey(Qt::Key_PageDown, command.phase); return;
    case GamepadAction::FirstRow: sendKey(Qt::Key_Home, command.phase); return;
    case GamepadAction::LastRow: sendKey(Qt::Key_End, command.phase); return;
    default: break;
    }
    if (command.phase != Phase::Press)
        return;
    switch (command.action) {
    case GamepadAction::PreviousTab: stepTab(false); break;
    case GamepadAction::NextTab: stepTab(true); break;
    case GamepadAction::PlayGame: m_frame.actPlayGame->trigger(); break;
    case GamepadAction::PlayRandom: m_frame.actPlayRandomGame->trigger(); break;
    case GamepadAction::ListMode:
        (m_frame.actShowAllGames->isChecked() ? m_frame.actShowAvailableGames : m_frame.actShowAllGames)->trigger();
        break;
    case GamepadAction::Favourite:
        // The entry the menus offer for the selected game: adding in the lists, removing in the
        // favourites.
        (m_frame.actAddToFavorites->isEnabled() ? m_frame.actAddToFavorites : m_frame.actRemoveFromFavorites)->trigger();
        break;
    default: break;
    }
}

// The keys reach the list as the keyboard's do, press, repeats and release, so that the list
// refreshes the panes when the player lets go, as it does for a held arrow key. Home and End
// go to the first and last row: the details view moves between columns with them unless
// Control is held.
void GamepadController::sendKey(int key, GamepadCommand::Phase phase)
{
    QAbstractItemView *view = listView ? listView() : nullptr;
    if (!view)
        return;
    const bool rowKey = key == Qt::Key_Home || key == Qt::Key_End;
    const Qt::KeyboardModifiers modifiers = rowKey && qobject_cast<QTableView *>(view) ? Qt::ControlModifier : Qt::NoModifier;
    if (phase == GamepadCommand::Phase::Release) {
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QCoreApplication::sendEvent(view, &release);
    } else {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), phase == GamepadCommand::Phase::Repeat);
        QCoreApplication::sendEvent(view, &press);
    }
}

void GamepadController::stepTab(bool forward)
{
    QTabWidget *pages = m_frame.PageControl1;
    std::vector<bool> visible;
    for (int i = 0; i < pages->count(); ++i)
        visible.push_back(pages->isTabVisible(i));
    const int page = forward ? NextVisiblePage(visible, pages->currentIndex())
                             : PreviousVisiblePage(visible, pages->currentIndex());
    if (page >= 0)
        pages->setCurrentIndex(page);
}

} // namespace kestrune
