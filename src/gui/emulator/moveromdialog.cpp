/*
 * Gives a confirmation dialog its button texts, at construction and again whenever retranslate()
 * runs.
 */
#include "gui/emulator/moveromdialog.h"

#include <QPushButton>

namespace kestrune {

MoveRomDialog::MoveRomDialog(QWidget *parent)
    : ConfirmDialog(QStringLiteral("TOKBottomDlg2"), parent)
{
    // A virtual call made in the base constructor would not reach this override.
    retranslate();
}

void MoveRomDialog::retranslate()
{
    acceptButton()->setText(tr("OK"));
    rejectButton()->setText(tr("Cancel"));
}

} // namespace kestrune
