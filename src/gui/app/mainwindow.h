#pragma once

#include <QMainWindow>

namespace kestrune {

class AppWindows;

// The main window (TForm1): the game list, the panes, menus, tool bar and status bar.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    MainWindow(AppWindows *windows, const QString &frontDir, QWidget *parent = nullptr);
    ~MainWindow() override;

private:
    AppWindows *m_windows;
};

} // namespace kestrune
