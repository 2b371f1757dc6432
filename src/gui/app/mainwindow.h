#pragma once

#include "gui/frame/mainframe.h"

#include <QMainWindow>

namespace kestrune {

class StartupSequence;

// The main window (TForm1): it builds the frame — menus and their entries, the tool bar with the
// search box, the game list area on the left, the pane area on the right, the status bar — and
// nothing else. The features fill and switch the parts through MainFrame; the run's state is
// RunState's. Showing and closing the window run the start-up and close sequence.
class MainWindow : public QMainWindow, public MainFrame
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    MainFrame &frame() { return *this; }
    // The sequence whose Show/Activation phases the first showing runs and whose Close phase the
    // close runs.
    void setStartupSequence(StartupSequence *sequence) { m_sequence = sequence; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildActions();
    void buildMenus();
    void buildToolBar();
    void buildCentralArea();
    void buildStatusBar();

    StartupSequence *m_sequence = nullptr;
};

} // namespace kestrune
