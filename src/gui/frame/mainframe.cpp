/*
 * Switches sizes, images and visibility on main-window parts that a derived class creates, so the
 * widgets must exist before any setter runs. The image number of each button is remembered apart
 * from its icon, which lets a change of tool-bar size fetch every picture again from the other
 * set. The version text is likewise kept as given and translated only for display.
 */
#include "gui/frame/mainframe.h"

#include "gui/frame/imageset.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace kestrune {

namespace {

// The image each tool-bar button starts with (the list-mode and filter buttons change theirs).
constexpr std::array<int, 12> kToolbarImages = {1, 2, 3, 5, 4, 24, 7, 18, 0, 26, 25, 6};

} // namespace

MainFrame::MainFrame()
{
    // Only numbers are copied here, since the tool bar is still null; icons appear with the first
    // setBigToolbar() or setToolbarImage().
    std::copy(kToolbarImages.begin(), kToolbarImages.end(), m_toolbarImages.begin());
}

void MainFrame::setVersionText(const QString &text)
{
    m_versionText = text;
    showVersionText();
}

void MainFrame::showVersionText()
{
    // Working on a copy keeps "(unknown)" in the stored text, so the next language switch still
    // finds it to replace.
    QString shown = m_versionText;
    shown.replace(QStringLiteral("(unknown)"), QCoreApplication::translate("MainFrame", "(unknown)"));
    m_panels[4]->setText(shown);
}

void MainFrame::setBigToolbar(bool big)
{
    m_bigToolbar = big;
    const int icon = big ? 32 : 16;
    ToolBar1->setIconSize(QSize(icon, icon));
    ToolBar1->setFixedHeight(big ? 40 : 30);
    if (searchBand)
        searchBand->setFixedHeight(big ? 40 : 30);
    for (std::size_t i = 0; i < m_toolbarImages.size(); ++i)
        setToolbarImage(static_cast<int>(i), m_toolbarImages[i]);
}

void MainFrame::setToolbarImage(int element, int imageIndex)
{
    if (element < 0 || element >= static_cast<int>(m_toolbarImages.size()))
        return;
    // Stored before drawing, so a later setBigToolbar() repeats this image and not the starting
    // one.
    m_toolbarImages[static_cast<std::size_t>(element)] = imageIndex;
    const QIcon icon = toolbarIcon(imageIndex, m_bigToolbar);
    const QSize size = m_bigToolbar ? QSize(39, 38) : QSize(25, 25);
    QAction *action = toolbarElements[static_cast<std::size_t>(element)];
    QToolButton *button = element == 6 ? listModeButton : element == 7 ? filterButton : nullptr;
    if (!button) {
        action->setIcon(icon);
        // Null when the action has no tool button on the bar; the action then has its icon and the
        // sizing is skipped.
        button = qobject_cast<QToolButton *>(ToolBar1->widgetForAction(action));
    } else {
        button->setIcon(icon);
        button->setIconSize(ToolBar1->iconSize());
    }
    if (button) {
        // The drop-down buttons are wider: they carry the arrow.
        button->setFixedSize(button == listModeButton || button == filterButton
                                 ? QSize(m_bigToolbar ? 52 : 40, size.height())
                                 : size);
    }
}

void MainFrame::setToolBarShown(bool shown)
{
    ToolBar1->setVisible(shown);
    if (searchBand)
        searchBand->setVisible(shown);
}

void MainFrame::setStatusBarShown(bool shown)
{
    Statusbalk->setVisible(shown);
}

void MainFrame::setPictureAreaShown(bool shown)
{
    PageControl1->setVisible(shown);
    // Handle 1 sits between the first two widgets of the splitter; handle 0 is never visible in
    // Qt.
    m_splitter->handle(1)->setVisible(shown);
}

} // namespace kestrune
