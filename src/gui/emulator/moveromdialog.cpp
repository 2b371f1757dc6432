#include "gui/emulator/moveromdialog.h"

namespace kestrune {

MoveRomDialog::MoveRomDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TOKBottomDlg2"));
}

} // namespace kestrune
