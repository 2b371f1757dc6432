/*
 * Builds the recording question under its parent and sets its object name.
 */
#include "gui/emulator/deleterecordingdialog.h"

namespace kestrune {

DeleteRecordingDialog::DeleteRecordingDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TOKBottomDlg1"));
}

} // namespace kestrune
