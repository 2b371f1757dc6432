#pragma once

#include "gui/frame/mainactions.h"

#include <QString>

#include <array>

class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class QWidget;

namespace kestrune {

// The parts of the main window that features fill and switch: the menus and their entries, the
// tool bar with the search box, the list area, the pane area and the status bar. The main
// window builds them; a feature receives this frame (never the window class itself) and works
// on the parts it serves.
//
//   list area     gameviewArea(): the game list puts its views into its layout
//   pane area     PageControl1: page0 (screenshot) … page7 (movie), each with a vertical layout;
//                 panePopupMenu is its context menu
//   status bar    statusPanel(0 listed, 1 roms, 2 INI, 3 INP, 4 version)
//   tool bar      toolbarElements (12 buttons in the order of the toolbarbuttons string, the
//                 search box last), toolbarSeparators, the list-mode and filter drop-downs
class MainFrame : public MainActions
{
public:
    // The window itself: parent for dialogs and messages, hidden while a game runs.
    QMainWindow *mainWindow = nullptr;

    QToolBar *ToolBar1 = nullptr;
    // The search box's own bar, right of ToolBar1 in the same band; shown and hidden with it.
    QToolBar *searchBand = nullptr;
    QLineEdit *searchtag = nullptr;
    QToolButton *searchbutton = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QStatusBar *Statusbalk = nullptr;
    QMenu *menuFile = nullptr;
    QMenu *menuGame = nullptr;
    QMenu *menuSetup = nullptr;
    QMenu *menuLanguage = nullptr;
    QMenu *menuView = nullptr;
    QMenu *menuViews = nullptr;
    QMenu *menuHelp = nullptr;
    QMenu *listPopupMenu = nullptr;
    QMenu *panePopupMenu = nullptr;

    std::array<QAction *, 13> toolbarElements{};
    std::array<QAction *, 5> toolbarSeparators{};
    QToolButton *listModeButton = nullptr;
    QToolButton *filterButton = nullptr;

    QLabel *statusPanel(int index) const { return m_panels[static_cast<std::size_t>(index)]; }
    // The emulator's version text in the last panel, as stored; the emulator's "(unknown)" build
    // shows in the user's language, and again after every switch of it.
    void setVersionText(const QString &text);
    const QString &versionText() const { return m_versionText; }
    void showVersionText();
    QWidget *gameviewArea() const { return m_gameviewArea; }
    QSplitter *splitter() const { return m_splitter; }

    // Large (32×32) or small (16×16) tool-bar images.
    void setBigToolbar(bool big);
    bool bigToolbar() const { return m_bigToolbar; }
    // Shows image imageIndex of the current set on tool-bar element 0–11 (the list-mode and
    // filter buttons show the mode's and the filter's image).
    void setToolbarImage(int element, int imageIndex);

    // Shows or hides the tool bar together with the search box.
    void setToolBarShown(bool shown);
    void setStatusBarShown(bool shown);
    void setPictureAreaShown(bool shown);

protected:
    MainFrame();

    QWidget *m_gameviewArea = nullptr;
    QSplitter *m_splitter = nullptr;
    std::array<QLabel *, 5> m_panels{};
    std::array<int, 12> m_toolbarImages{};
    bool m_bigToolbar = true;
    QString m_versionText;
};

} // namespace kestrune
