/*
 * Turns key presses of arcade controllers into actions on the game list and the main window. A key
 * is reduced to a code, each ticked layout maps that code to an action, and the action starts a
 * game, triggers a menu entry, turns a tab or posts a paging key to the list's view. A random
 * start picks a listed row by its status, selects it and then hands over to the launch controller,
 * which works on the selection.
 */
#include "gui/emulator/navigationcontroller.h"

#include "core/gamelist/controllernavigation.h"
#include "gui/emulator/launchcontroller.h"
#include "gui/frame/gamelistaccess.h"
#include "gui/frame/mainframe.h"
#include "gui/frame/runstate.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>

#include <string_view>
#include <vector>

namespace kestrune {

namespace {

// The controllers' keys as the layouts name them: digits and letters are their ASCII upper case,
// as Qt's key codes for them are.
int controllerKeyCode(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Control:
        return ControllerKeyCode::Control;
    case Qt::Key_Shift:
        return ControllerKeyCode::Shift;
    case Qt::Key_Space:
        return ControllerKeyCode::Space;
    default:
        // Qt gives letters their upper-case code whether or not Shift is held, so the Q key
        // returns 81 either way. Any key outside these ranges becomes 0, on which ControllerKey()
        // returns at once.
        if ((event.key() >= Qt::Key_0 && event.key() <= Qt::Key_9) || (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z))
            return event.key();
        return 0;
    }
}

} // namespace

NavigationController::NavigationController(RunState &state, MainFrame &frame, GameListAccess &gameList,
                                           LaunchController &launch)
    : QObject(frame.mainWindow)
    , m_state(state)
    , m_frame(frame)
    , m_gameList(gameList)
    , m_launch(launch)
    , m_random(std::random_device{}())
{
    frame.actPlayRandomGame->setEnabled(true);
    // refreshPanes may still be unset, and calling an empty std::function throws, hence the test.
    connect(frame.actPlayRandomGame, &QAction::triggered, this, [this] {
        PlayRandomGame();
        if (refreshPanes)
            refreshPanes();
    });
}

bool NavigationController::navigationOn() const
{
    const Preferences &p = m_state.preferences();
    return p.xarcadeNav || p.hotrodNav || p.slikstikNav;
}

void NavigationController::ControllerKey(QKeyEvent *event)
{
    const Preferences &p = m_state.preferences();
    const int code = controllerKeyCode(*event);
    if (code == 0)
        return;
    // With two boxes ticked the code is looked up in both layouts, so one press can run two
    // actions: the breaks below leave the switch, not this loop.
    for (ControllerLayout layout : ControllerLayouts(p.xarcadeNav, p.hotrodNav, p.slikstikNav)) {
        switch (ControllerKeyAction(layout, code)) {
        case ControllerAction::None:
            break;
        case ControllerAction::PlaySelected:
            m_launch.PlaySelectedGame();
            break;
        case ControllerAction::PlayRandom:
            PlayRandomGame();
            break;
        case ControllerAction::NextTab:
            nextVisibleTab();
            break;
        case ControllerAction::ShowAvailable:
            m_frame.actShowAvailableGames->trigger();
            break;
        case ControllerAction::ShowFavorites:
            m_frame.actShowFavorites->trigger();
            break;
        case ControllerAction::PageUp:
            injectKey(Qt::Key_PageUp);
            break;
        case ControllerAction::PageDown:
            injectKey(Qt::Key_PageDown);
            break;
        case ControllerAction::Home:
            injectKey(Qt::Key_Home);
            break;
        case ControllerAction::End:
            injectKey(Qt::Key_End);
            break;
        }
    }
}

void NavigationController::nextVisibleTab()
{
    QTabWidget *pages = m_frame.PageControl1;
    // Hidden tabs are kept as false entries so that the positions match the tab widget's own
    // indexes: three tabs with the middle one hidden give true, false, true.
    std::vector<bool> visible;
    for (int i = 0; i < pages->count(); ++i)
        visible.push_back(pages->isTabVisible(i));
    const int next = NextVisiblePage(visible, pages->currentIndex());
    if (next >= 0)
        pages->setCurrentIndex(next);
}

// The press arrives after the present key's handling, as a key of the controller would; no
// release follows it. Home and End go to the list's first and last row (the list's own keys).
void NavigationController::injectKey(int qtKey)
{
    // The event queue takes ownership of a posted event and deletes it after delivery, so it has
    // to be allocated with new.
    QCoreApplication::postEvent(m_gameList.currentView(), new QKeyEvent(QEvent::KeyPress, qtKey, Qt::NoModifier));
}

void NavigationController::PlayRandomGame()
{
    const ListedGames &listed = m_gameList.listed();
    if (listed.count() < 1)
        return;
    const DatabaseList &lines = m_state.database();
    // These are views into the database's lines, not copies, so the database must not change
    // before the pick below.
    std::vector<std::string_view> statuses;
    statuses.reserve(static_cast<std::size_t>(listed.count()));
    for (int row = 0; row < listed.count(); ++row) {
        const std::string_view line = lines[static_cast<std::size_t>(listed.lineIndex(row))];
        // The status is the text after the last '|': a line ending in "|x|2" gives "2". A line
        // without a bar adds an empty status instead of being skipped, so that an index in
        // statuses remains a row number.
        const std::size_t bar = line.rfind('|');
        statuses.push_back(bar == std::string_view::npos ? std::string_view() : line.substr(bar + 1));
    }
    const std::optional<std::size_t> row = PickRandomPlayable(statuses, m_random);
    if (!row) {
        m_frame.Statusbalk->showMessage(tr("None of the listed games can be played."), 5000);
        return;
    }
    // PlaySelectedGame() takes no row, so the pick has to become the selection before the start.
    m_gameList.selectRow(static_cast<int>(*row));
    QAbstractItemView *view = m_gameList.currentView();
    view->setFocus();
    view->scrollTo(view->currentIndex());
    m_launch.PlaySelectedGame();
}

} // namespace kestrune
