#pragma once

#include <QObject>

#include <functional>
#include <random>

class QKeyEvent;

namespace kestrune {

class GameListAccess;
class LaunchController;
class MainFrame;
class RunState;

// Arcade controllers that act as keyboards drive the list: with a navigation switch of the
// preferences ticked, their buttons start the selected or a random game, turn the pane pages,
// switch between available games and favourites, and move the list by pages. Also File →
// "Play Random Game".
class NavigationController : public QObject
{
    Q_OBJECT

public:
    NavigationController(RunState &state, MainFrame &frame, GameListAccess &gameList, LaunchController &launch);

    // Brings the panes up to date after a random start; set by the wiring.
    std::function<void()> refreshPanes;

    // One key of the list, before its own handling, once for each ticked navigation switch. The
    // key is never consumed: the list handles it afterwards as usual.
    void ControllerKey(QKeyEvent *event);
    // Whether a controller navigation box (X-Arcade, HotRod, SlikStik) is ticked.
    bool navigationOn() const;

public slots:
    // Selects a random playable row and starts it; with no playable row the status bar says why.
    void PlayRandomGame();

private:
    void nextVisibleTab();
    void injectKey(int qtKey);

    RunState &m_state;
    MainFrame &m_frame;
    GameListAccess &m_gameList;
    LaunchController &m_launch;
    // Seeded once per run: reseeding from the clock at every call gives the same game twice
    // when two presses fall in the same tick.
    std::mt19937 m_random;
};

} // namespace kestrune
