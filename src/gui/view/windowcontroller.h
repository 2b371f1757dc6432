#pragma once

#include <QObject>

namespace kestrune {

class HintBlocker;

class GameListAccess;
class MainFrame;
class RunState;
class StartupSequence;

// The main window's own behaviour on the frame: the stored window settings applied at start and
// written at close (language tick, geometry, tool-bar size, hidden tabs, the bars, the active
// pane, the status texts, full screen, picture area, tool tips, the mouse pointer), the entries
// the data files found at start switch on or off, the View switches, and full-screen mode.
class WindowController : public QObject
{
    Q_OBJECT

public:
    // gameList: full-screen switching keeps its columns' order and widths through the change of
    // style; may be null.
    WindowController(RunState &state, MainFrame &frame, StartupSequence &sequence, GameListAccess *gameList);

    void enterFullScreenLayout();
    // Tool tips of the tool bar and its search box on or off (showhints).
    void setToolBarHints(bool shown);
    void leaveFullScreenLayout();

private:
    void applySettings();
    void writeWindowSize();
    void writeWindowPlace();
    void saveColumnLayout();
    void reapplyColumnLayout();
    // Borderless, maximised, without menu bar and tool bar; the pop-up's full-screen tail shown.
    void applyFullScreenLayout();
    // Tool tips off on the tool bar and its search box (showhints "0").
    void silenceToolBarHints();

    RunState &m_state;
    MainFrame &m_frame;
    GameListAccess *m_gameList;
    bool m_cursorHidden = false;
    HintBlocker *m_hintBlocker = nullptr;
};

} // namespace kestrune
