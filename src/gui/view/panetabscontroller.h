#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace kestrune {

class MainFrame;
class RunState;
class StartupSequence;

// The pane area's tabs: the seven tab toggles of View > "Views" and of the pane pop-up menu,
// and the combined pane ("Show Tabs"), in which the Screenshot page alone shows the screenshot
// at the top and, when a history or driver-information file was loaded, the text pane below it.
class PaneTabsController : public QObject
{
    Q_OBJECT

public:
    PaneTabsController(RunState &state, MainFrame &frame, StartupSequence &sequence);

    bool combined() const { return m_combined; }
    // Tab of page 1–7 shown or hidden, both entries ticked to match, its key written at once.
    void toggleTab(int page);
    // Into the combined pane and back.
    void showCombined();
    void showTabs();

    // --- hooks the other features fill -------------------------------------------------------
    // The screenshot pane and the text pane below it on the Screenshot page.
    std::function<QWidget *()> screenshotPane;
    std::function<QWidget *()> textPane;
    // The screenshot at zoom 1 in fit mode (combined), or back to the stored scaling.
    std::function<void(bool combined)> setCombinedScaling;
    // The panes and, in the combined pane, the text below the screenshot brought up to date.
    std::function<void()> refreshPanes;
    std::function<void()> refreshText;

private:
    void layOutScreenshotPage(bool withText);
    bool textLoaded();

    RunState &m_state;
    MainFrame &m_frame;
    bool m_combined = false;
    bool m_startup = false;
};

} // namespace kestrune
