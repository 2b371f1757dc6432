/*
 * Builds the ini question under its parent, with its object name.
 */
#include "gui/emulator/deleteinidialog.h"

namespace kestrune {

DeleteIniDialog::DeleteIniDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TOKBottomDlg"));
}

} // namespace kestrune
