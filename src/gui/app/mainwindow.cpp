#include "gui/app/mainwindow.h"

namespace kestrune {

MainWindow::MainWindow(AppWindows *windows, const QString &frontDir, QWidget *parent)
    : QMainWindow(parent)
    , m_windows(windows)
{
    Q_UNUSED(frontDir);
    setObjectName(QStringLiteral("TForm1"));
}

MainWindow::~MainWindow() = default;

} // namespace kestrune
