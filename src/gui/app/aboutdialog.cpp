/*
 * Sets up a dialog with an object name and no content.
 */
#include "gui/app/aboutdialog.h"

namespace kestrune {

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm6"));
}

} // namespace kestrune
