/*
 * Builds an empty dialog that can be found by object name.
 */
#include "gui/app/loadingwindow.h"

namespace kestrune {

LoadingWindow::LoadingWindow(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm11"));
}

} // namespace kestrune
