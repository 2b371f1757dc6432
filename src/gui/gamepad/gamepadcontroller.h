#pragma once

#include "core/gamepad/gamepadmapping.h"
#include "core/gamepad/gamepadnavigator.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class QAbstractItemView;
class QTimer;

namespace kestrune {

class DeviceWake;
class GamepadBackend;
class GamepadTab;
class MainFrame;
class RunState;
class StartupSequence;

// Game controllers drive the list: with "Use game controllers" ticked, their events are polled
// on the user-interface thread and each action goes through the list's own entry: a key for the
// rows and pages, the frame's menu entries for playing, the list modes and favourites, the pane
// area's tabs. Nothing acts while a game runs or a dialog is open, and what is held across
// either waits for its release. The mapping is section gamepad of the settings, edited on the
// Preferences tab "Game Controller".
class GamepadController : public QObject
{
    Q_OBJECT

public:
    GamepadController(RunState &state, MainFrame &frame, StartupSequence &sequence);
    ~GamepadController() override;

    // --- hooks the wiring fills -----------------------------------------------------------------
    // The list's current view, which takes the row keys.
    std::function<QAbstractItemView *()> listView;
    // A game runs: the emulator owns the controllers.
    std::function<bool()> gameRunning;

    // The Preferences tab; built on first use, owned by the widget it is put into.
    GamepadTab *preferencesTab();

    // Built with SDL, and SDL opened without error.
    bool supported() const { return m_backend != nullptr; }
    bool polling() const;
    QStringList controllerNames() const;
    const GamepadMapping &mapping() const { return m_navigator.mapping(); }
    // The mapping confirmed in the Preferences: in use at once, written into section gamepad.
    void setMapping(const GamepadMapping &mapping);

    // Milliseconds between two polls: while a controller is in use (an input held, or one
    // pressed within the last kActiveWindow), while one is connected but left alone, and while
    // none is (then only to see one arrive). Every poll wakes the program. Controllers that all
    // have a device file wake the program when they send, so that left alone they are polled at
    // the slowest rate, only to see others arrive; one without a file (a virtual pad) keeps the
    // quiet rate, and the active rate is then what a player browsing waits at most.
    static constexpr int kActivePoll = 8;
    static constexpr int kQuietPoll = 16;
    static constexpr int kIdlePoll = 250;
    static constexpr int kActiveWindow = 1000;
    int pollInterval() const;
    // The controllers left alone wake the program through their device files.
    bool wakesOnDeviceFiles() const;
    // How often they did (tests and benchmarks).
    int deviceWakes() const;
    // Reads the controllers from another backend: tests and benchmarks bring pads with device
    // files of their own. Started at once when "Use game controllers" is ticked.
    void useBackend(std::unique_ptr<GamepadBackend> backend);

    // One poll now (the timer's work).
    void poll();
    // Opens or closes SDL after "Use game controllers" changed.
    void applySwitch();

signals:
    // The mapping in use was read or confirmed.
    void mappingChanged();
    // A controller was plugged in or out.
    void controllersChanged();
    // A button or trigger went down that is not held across a pause: the Preferences assign it.
    void inputPressed(kestrune::GamepadButton input);

private:
    bool blocked() const;
    // Closes SDL and forgets what was held.
    void stopReading();
    void perform(const GamepadCommand &command);
    void sendKey(int key, GamepadCommand::Phase phase);
    void stepTab(bool forward);

    RunState &m_state;
    MainFrame &m_frame;
    std::unique_ptr<GamepadBackend> m_backend;
    GamepadNavigator m_navigator;
    QTimer *m_timer = nullptr;
    DeviceWake *m_wake = nullptr;
    QElapsedTimer m_clock;
    qint64 m_lastActivity = -kActiveWindow;
    GamepadTab *m_tab = nullptr;
};

} // namespace kestrune
