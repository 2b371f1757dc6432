#pragma once

#include <QObject>

#include <functional>
#include <string>

namespace kestrune {

class DriverInfoDialog;
class GameDetailsDialog;
class GameListAccess;
class InfoTextPane;
class MainFrame;
class RunState;
class StartupSequence;

// The history and driver texts: the History tab's pane (historyscherm) and the pane below the
// screenshot (historyscherm2, shown by the combined pane), the Game Driver Info and Game
// Details windows and their four commands. The texts come from the history and mameinfo files
// the run state reads after the window shows.
class HistoryController : public QObject
{
    Q_OBJECT

public:
    HistoryController(RunState &state, MainFrame &frame, StartupSequence &sequence, GameListAccess *gameList,
                      DriverInfoDialog *driverInfo, GameDetailsDialog *gameDetails);

    InfoTextPane *historyscherm() const { return m_pane; }
    InfoTextPane *historyscherm2() const { return m_paneBelow; }
    // The address a click on a link in either pane opens; empty at start.
    const std::string &historyLink() const { return m_historyLink; }

    // The selected game's text into historyscherm (the History tab's refresh) or into
    // historyscherm2 (the combined pane); nothing without a selected row.
    void BuildInfoText();
    void BuildInfoTextBelowScreenshot();
    // Both panes empty: the list has no row.
    void clearTexts();
    // The Game Driver Info and Game Details windows for the selected row, modal; nothing
    // without one.
    void showDriverInfo();
    void showGameDetails();
    void FillGameDetails();
    // Next and Previous of Game Details: the neighbouring row, no wrap.
    void moveDetails(int step);

    // --- hooks the other features fill -------------------------------------------------------
    // Brings the active pane up to date (the pane area's RefreshPanes, which calls
    // BuildInfoText for the History tab on the list's key release and click).
    std::function<void()> refreshPanes;
    // Whether the combined pane is shown: Next and Previous then also fill the text below the
    // screenshot.
    std::function<bool()> combinedPanes;

private:
    void buildInto(InfoTextPane *pane);
    void openHistoryLink();

    RunState &m_state;
    MainFrame &m_frame;
    GameListAccess *m_gameList;
    DriverInfoDialog *m_driverInfo;
    GameDetailsDialog *m_gameDetails;
    InfoTextPane *m_pane = nullptr;
    InfoTextPane *m_paneBelow = nullptr;
    std::string m_historyLink;
};

} // namespace kestrune
