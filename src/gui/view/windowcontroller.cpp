#include "gui/view/windowcontroller.h"

#include "core/settings/columnorder.h"
#include "core/settings/settingsdefaults.h"
#include "core/text/strictconversion.h"
#include "gui/frame/gamelistaccess.h"
#include "gui/frame/hintblocker.h"
#include "gui/frame/mainframe.h"
#include "gui/frame/runstate.h"
#include "gui/frame/startupsequence.h"
#include "gui/frame/textcodec.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>

#include <algorithm>
#include <array>

namespace kestrune {

namespace {


// The keys of the tabs of pages 1 … 7.
constexpr std::array<const char *, 7> kTabKeys = {
    "historytab", "flyertab", "cabinettab", "marqueetab", "cpaneltab", "titletab", "mngtab",
};

std::string ui(const SettingsStore &store, const char *key)
{
    return store.readText(kUiSection, key);
}

} // namespace

WindowController::WindowController(RunState &state, MainFrame &frame, StartupSequence &sequence,
                                   GameListAccess *gameList)
    : QObject(frame.mainWindow)
    , m_state(state)
    , m_frame(frame)
    , m_gameList(gameList)
{
    setObjectName(QStringLiteral("windowController"));
    using S = StartupSequence;
    sequence.add(S::Creation::BorderlessWindow, [this] {
        // The window is not shown yet: the window manager takes it full screen, without a
        // frame, as it maps it.
        if (m_state.settingsFileExisted() && parseDecimal(ui(m_state.settings(), "winmax")) == 1)
            m_frame.mainWindow->setWindowState(Qt::WindowFullScreen);
    });
    sequence.add(S::Creation::MovieTab, [this] {
        if (m_state.movieLibraryPresent())
            return;
        m_frame.PageControl1->setTabVisible(7, false);
        for (QAction *a : {m_frame.actPaneTab[6], m_frame.actViewTab[6]}) {
            a->setChecked(false);
            a->setEnabled(false);
        }
        m_state.settings().writeText(kUiSection, "mngtab", "0");
        m_state.settings().writeText(kUiSection, "tabselect", "0");
    });
    sequence.add(S::Creation::DriverInfoEntries, [this] {
        m_frame.actShowDriverInfo->setEnabled(m_state.mameinfoLoaded());
        m_frame.toolbarElements[10]->setVisible(m_state.mameinfoLoaded());
    });
    // The notes arrive after the window shows; the tool button follows its box (the game list).
    connect(&m_state, &RunState::dataFilesLoaded, this,
            [this] { m_frame.actShowDriverInfo->setEnabled(m_state.mameinfoLoaded()); });
    sequence.add(S::Show::WindowSettings, [this] { applySettings(); });
    sequence.add(S::Close::WriteWindowSize, [this] { writeWindowSize(); });
    sequence.add(S::Close::WriteTabSelect, [this] {
        m_state.settings().writeText(kUiSection, "tabselect", std::to_string(m_frame.PageControl1->currentIndex()));
    });
    sequence.add(S::Close::WriteWindowPlace, [this] { writeWindowPlace(); });
    sequence.add(S::Close::RestoreCursor, [this] {
        if (m_cursorHidden)
            QGuiApplication::restoreOverrideCursor();
        m_cursorHidden = false;
    });

    // The view switches, written at once.
    connect(m_frame.actStatusBar, &QAction::triggered, this, [this](bool on) {
        m_frame.setStatusBarShown(on);
        m_state.settings().writeText(kUiSection, "statusbar", on ? "1" : "0");
    });
    connect(m_frame.actToolBar, &QAction::triggered, this, [this](bool on) {
        m_frame.setToolBarShown(on);
        m_state.settings().writeText(kUiSection, "toolbar", on ? "1" : "0");
    });
    connect(m_frame.actPictureArea, &QAction::triggered, this, [this](bool on) {
        m_frame.setPictureAreaShown(on);
        m_state.settings().writeText(kUiSection, "showview", on ? "1" : "0");
        const int width = m_frame.mainWindow->width();
        if (on)
            m_frame.splitter()->setSizes({width / 2, width - width / 2});
    });
    connect(m_frame.actFullScreen, &QAction::triggered, this, [this] {
        if (m_state.fullScreen())
            leaveFullScreenLayout();
        else
            enterFullScreenLayout();
    });
}

void WindowController::applySettings()
{
    SettingsStore &s = m_state.settings();
    const Preferences &p = m_state.preferences();
    QMainWindow *w = m_frame.mainWindow;

    // 1. The language is the shell's: it ticks the entry of the language it could switch to.

    // 2. Window geometry: the window's own area, the frame being the window manager's. The
    // corner stored at close is the same corner, so the window reopens where it was.
    const bool fullScreenStart = ReadIntSetting(s, kUiSection, "winmax") != 0;
    if (!fullScreenStart)
        w->setGeometry(ReadIntSetting(s, kUiSection, "winleft"), ReadIntSetting(s, kUiSection, "wintop"),
                       ReadIntSetting(s, kUiSection, "winwidth"), ReadIntSetting(s, kUiSection, "winheight"));

    // 5. Tool-bar image size.
    m_frame.setBigToolbar(p.bigToolbar);

    // 7. The mouse pointer.
    if (p.hideMouse && !m_cursorHidden) {
        m_cursorHidden = true;
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    }

    // 11. Width of the game list.
    const int listWidth = ReadIntSetting(s, kUiSection, "splitter");
    m_frame.splitter()->setSizes({listWidth, std::max(1, w->width() - listWidth)});

    // 15. Tabs hidden by their keys.
    for (std::size_t i = 0; i < kTabKeys.size(); ++i) {
        if (ui(s, kTabKeys[i]) == "0") {
            m_frame.PageControl1->setTabVisible(static_cast<int>(i) + 1, false);
            m_frame.actViewTab[i]->setChecked(false);
            m_frame.actPaneTab[i]->setChecked(false);
        }
    }

    // 16. Status bar and tool bar.
    if (ui(s, "statusbar") == "0") {
        m_frame.setStatusBarShown(false);
        m_frame.actStatusBar->setChecked(false);
    }
    if (ui(s, "toolbar") == "0") {
        m_frame.setToolBarShown(false);
        m_frame.actToolBar->setChecked(false);
    }

    // 17. The active pane.
    const int tab = ReadIntSetting(s, kUiSection, "tabselect");
    if (tab >= 0 && tab < m_frame.PageControl1->count() && m_frame.PageControl1->isTabVisible(tab))
        m_frame.PageControl1->setCurrentIndex(tab);

    // 18. ROM count and the emulator's version text.
    m_frame.statusPanel(1)->setText(tr("Roms : ") + decodeText(ui(s, "roms")));
    const QString version = decodeText(ui(s, "mameversion"));
    m_frame.setVersionText(version);

    // 25. Full-screen start. Only the layout: the column layout is not applied yet, and the
    // geometry keys of the last switch hold the normal size that leaving full screen restores,
    // so neither is saved here. The status bar keeps its own setting.
    if (fullScreenStart)
        applyFullScreenLayout();

    // 26. Picture area.
    if (toIntOr(ui(s, "showview"), 1) == 0) {
        m_frame.setPictureAreaShown(false);
        m_frame.actPictureArea->setChecked(false);
    }

    // 27. Tool tips.
    if (!p.showHints)
        silenceToolBarHints();
}

void WindowController::silenceToolBarHints()
{
    setToolBarHints(false);
}

void WindowController::setToolBarHints(bool shown)
{
    if (!m_hintBlocker)
        m_hintBlocker = new HintBlocker(this);
    m_hintBlocker->setHintsShown(m_frame.ToolBar1, shown);
    if (m_frame.searchBand)
        m_hintBlocker->setHintsShown(m_frame.searchBand, shown);
}

void WindowController::writeWindowSize()
{
    SettingsStore &s = m_state.settings();
    s.writeText(kUiSection, "splitter", std::to_string(m_frame.splitter()->sizes().value(0)));
    s.writeText(kUiSection, "winwidth", std::to_string(m_frame.mainWindow->width()));
    s.writeText(kUiSection, "winheight", std::to_string(m_frame.mainWindow->height()));
}

void WindowController::writeWindowPlace()
{
    SettingsStore &s = m_state.settings();
    if (m_state.fullScreen()) {
        s.writeText(kUiSection, "winmax", "1");
    } else {
        s.writeText(kUiSection, "winleft", std::to_string(m_frame.mainWindow->geometry().x()));
        s.writeText(kUiSection, "wintop", std::to_string(m_frame.mainWindow->geometry().y()));
        s.writeText(kUiSection, "winmax", "0");
    }
}

// --- full screen ---------------------------------------------------------------------------

void WindowController::saveColumnLayout()
{
    if (!m_gameList)
        return;
    SettingsStore &s = m_state.settings();
    const ColumnLayout layout = m_gameList->columnLayout();
    s.writeText(kUiSection, "colorder", WriteColumnOrder(layout));
    for (int column = 0; column + 1 < kListColumnCount; ++column)
        s.writeText(kUiSection, "col" + std::to_string(column + 1),
                    std::to_string(layout.widths[static_cast<std::size_t>(column)]));
}

void WindowController::reapplyColumnLayout()
{
    if (!m_gameList)
        return;
    SettingsStore &s = m_state.settings();
    ColumnLayout layout = DefaultColumnLayout();
    ReadColumnOrder(ui(s, "colorder"), layout);
    for (int column = 0; column + 1 < kListColumnCount; ++column)
        layout.widths[static_cast<std::size_t>(column)] = ReadIntSetting(s, kUiSection, "col" + std::to_string(column + 1));
    if (!m_state.catverPresent())
        layout.widths[3] = 0;
    m_gameList->applyColumnLayout(layout);
    m_gameList->selectRow(0);
}

void WindowController::enterFullScreenLayout()
{
    if (m_state.fullScreen())
        return;
    SettingsStore &s = m_state.settings();
    QMainWindow *w = m_frame.mainWindow;
    saveColumnLayout();
    s.writeText(kUiSection, "winwidthex", std::to_string(w->width()));
    s.writeText(kUiSection, "winheightex", std::to_string(w->height()));
    s.writeText(kUiSection, "wintopex", std::to_string(w->geometry().y()));
    s.writeText(kUiSection, "winleftex", std::to_string(w->geometry().x()));
    s.writeText(kUiSection, "splitterex", std::to_string(m_frame.splitter()->sizes().value(0)));
    m_frame.setStatusBarShown(false);
    m_frame.actStatusBar->setChecked(false);
    applyFullScreenLayout();
    reapplyColumnLayout();
    s.writeText(kUiSection, "winmax", "1");
}

void WindowController::applyFullScreenLayout()
{
    m_state.setFullScreen(true);
    m_frame.setToolBarShown(false);
    m_frame.actToolBar->setChecked(false);
    m_frame.mainWindow->menuBar()->setVisible(false);
    for (QAction *a : m_frame.popupFullScreenTail)
        a->setVisible(true);
    m_frame.actFullScreen->setChecked(true);
    // The window manager's full-screen state: the whole screen, no frame. Taking the frame
    // away by a window flag instead makes the toolkit unmap and map the window again, and a
    // window manager still busy with the unmap then loses the maximised state or the frame.
    m_frame.mainWindow->setWindowState(Qt::WindowFullScreen);
    m_frame.mainWindow->show();
}

void WindowController::leaveFullScreenLayout()
{
    if (!m_state.fullScreen())
        return;
    SettingsStore &s = m_state.settings();
    QMainWindow *w = m_frame.mainWindow;
    saveColumnLayout();
    m_state.setFullScreen(false);
    w->menuBar()->setVisible(true);
    m_frame.actFullScreen->setChecked(false);
    const bool toolbar = ui(s, "toolbar") == "1";
    const bool statusbar = ui(s, "statusbar") == "1";
    m_frame.setToolBarShown(toolbar);
    m_frame.actToolBar->setChecked(toolbar);
    m_frame.setStatusBarShown(statusbar);
    m_frame.actStatusBar->setChecked(statusbar);
    for (QAction *a : m_frame.popupFullScreenTail)
        a->setVisible(false);
    w->setWindowState(Qt::WindowNoState);
    w->setGeometry(ReadIntSetting(s, kUiSection, "winleftex"), ReadIntSetting(s, kUiSection, "wintopex"),
                   ReadIntSetting(s, kUiSection, "winwidthex"), ReadIntSetting(s, kUiSection, "winheightex"));
    w->show();
    // The splitter must have its new width before the list width is set, or its later resize
    // shares the change out over both sides.
    w->layout()->activate();
    const int listWidth = ReadIntSetting(s, kUiSection, "splitterex");
    m_frame.splitter()->setSizes({listWidth, std::max(1, w->width() - listWidth)});
    reapplyColumnLayout();
    s.writeText(kUiSection, "winmax", "0");
}

} // namespace kestrune
