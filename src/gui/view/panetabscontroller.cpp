#include "gui/view/panetabscontroller.h"

#include "core/settings/settingsdefaults.h"
#include "core/text/strictconversion.h"
#include "gui/frame/mainframe.h"
#include "gui/frame/runstate.h"
#include "gui/frame/startupsequence.h"

#include <QAction>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>

namespace kestrune {

namespace {

constexpr std::array<const char *, 7> kTabKeys = {
    "historytab", "flyertab", "cabinettab", "marqueetab", "cpaneltab", "titletab", "mngtab",
};

// Room the start-up leaves for the screenshot before the window has its final size.
constexpr int kStartupScreenshotRoom = 210;

} // namespace

PaneTabsController::PaneTabsController(RunState &state, MainFrame &frame, StartupSequence &sequence)
    : QObject(frame.mainWindow)
    , m_state(state)
    , m_frame(frame)
{
    setObjectName(QStringLiteral("paneTabsController"));
    for (int page = 1; page <= 7; ++page) {
        const auto i = static_cast<std::size_t>(page - 1);
        for (QAction *action : {m_frame.actViewTab[i], m_frame.actPaneTab[i]}) {
            action->setEnabled(true);
            connect(action, &QAction::triggered, this, [this, page] { toggleTab(page); });
        }
    }
    for (QAction *action : {m_frame.actShowTabs, m_frame.actPaneShowTabs}) {
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, [this] {
            if (m_combined)
                showTabs();
            else
                showCombined();
        });
    }
    // The texts are read after the window shows: the combined pane, laid out by their files'
    // presence meanwhile, gets their text below the screenshot, or no room for it when neither
    // file gave one.
    connect(&m_state, &RunState::dataFilesLoaded, this, [this] {
        if (!m_combined)
            return;
        const bool withText = textLoaded();
        layOutScreenshotPage(withText);
        if (withText && refreshText)
            refreshText();
    });
    sequence.add(StartupSequence::Show::CombinedPane, [this] {
        const auto showtabs = parseDecimal(m_state.settings().readText(kUiSection, "showtabs"));
        if (showtabs && *showtabs == 0) {
            m_startup = true;
            showCombined();
            m_startup = false;
        }
    });
    sequence.add(StartupSequence::Close::WriteShowTabs, [this] {
        m_state.settings().writeText(kUiSection, "showtabs", m_combined ? "0" : "1");
    });
}

bool PaneTabsController::textLoaded()
{
    // Until the texts are read (after the window shows) the presence of their files stands in.
    if (!m_state.dataFilesRead())
        return m_state.textFilesPresent();
    return m_state.historyLoaded() || m_state.mameinfoLoaded();
}

void PaneTabsController::toggleTab(int page)
{
    if (page < 1 || page > 7)
        return;
    const auto i = static_cast<std::size_t>(page - 1);
    const char *key = kTabKeys[i];
    bool show = false;
    if (m_combined) {
        // In the combined pane every tab is hidden anyway; the key keeps the choice for the
        // way back to the tabs.
        show = m_state.settings().readText(kUiSection, key) == "0";
    } else {
        show = !m_frame.PageControl1->isTabVisible(page);
        m_frame.PageControl1->setTabVisible(page, show);
    }
    m_frame.actViewTab[i]->setChecked(show);
    m_frame.actPaneTab[i]->setChecked(show);
    m_state.settings().writeText(kUiSection, key, show ? "1" : "0");
    if (refreshPanes)
        refreshPanes();
}

void PaneTabsController::layOutScreenshotPage(bool withText)
{
    QWidget *page = m_frame.PageControl1->widget(0);
    auto *layout = qobject_cast<QVBoxLayout *>(page ? page->layout() : nullptr);
    QWidget *snap = screenshotPane ? screenshotPane() : nullptr;
    QWidget *text = textPane ? textPane() : nullptr;
    if (layout)
        layout->setContentsMargins(0, 4, 0, 0);
    if (text)
        text->setVisible(withText);
    if (!layout || !snap)
        return;
    // Half and half, kept at half whenever the pane area is resized; the text fills the rest.
    const int snapIndex = layout->indexOf(snap);
    const int textIndex = text ? layout->indexOf(text) : -1;
    if (snapIndex >= 0)
        layout->setStretch(snapIndex, 1);
    if (textIndex >= 0)
        layout->setStretch(textIndex, withText ? 1 : 0);
    if (withText && m_startup && text) {
        // At start the window is not laid out yet: the text gets the area less the room kept
        // for the screenshot until the layout takes over.
        text->resize(text->width(), std::max(0, m_frame.PageControl1->height() - kStartupScreenshotRoom));
    }
}

void PaneTabsController::showCombined()
{
    QTabWidget *pages = m_frame.PageControl1;
    for (int page = 7; page >= 1; --page)
        pages->setTabVisible(page, false);
    pages->tabBar()->hide();
    pages->setCurrentIndex(0);
    m_combined = true;
    pages->setContextMenuPolicy(Qt::NoContextMenu);
    m_frame.actShowTabs->setChecked(false);
    m_frame.actPaneShowTabs->setChecked(false);
    m_frame.menuViews->setEnabled(false);
    const bool withText = textLoaded();
    layOutScreenshotPage(withText);
    if (setCombinedScaling)
        setCombinedScaling(true);
    if (refreshPanes)
        refreshPanes();
    if (withText && refreshText)
        refreshText();
}

void PaneTabsController::showTabs()
{
    QTabWidget *pages = m_frame.PageControl1;
    pages->tabBar()->show();
    pages->setTabVisible(0, true);
    pages->setCurrentIndex(0);
    m_combined = false;
    layOutScreenshotPage(false);
    if (setCombinedScaling)
        setCombinedScaling(false);
    for (int page = 1; page <= 7; ++page) {
        const bool hidden = m_state.settings().readText(kUiSection, kTabKeys[static_cast<std::size_t>(page - 1)]) == "0";
        // Without movie support the Movie tab stays hidden whatever its key says.
        const bool unavailable = page == 7 && !m_state.movieLibraryPresent();
        pages->setTabVisible(page, !hidden && !unavailable);
    }
    pages->setCurrentIndex(0);
    pages->setContextMenuPolicy(Qt::CustomContextMenu);
    m_frame.actShowTabs->setChecked(true);
    m_frame.actPaneShowTabs->setChecked(true);
    m_frame.menuViews->setEnabled(true);
    if (refreshPanes)
        refreshPanes();
}

} // namespace kestrune
