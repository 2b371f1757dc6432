#pragma once

#include "gui/emulator/confirmdialog.h"

namespace kestrune {

// The question before the selected game's game ini goes to the trash (TOKBottomDlg).
class DeleteIniDialog : public DeleteWarningDialog
{
    Q_OBJECT

public:
    explicit DeleteIniDialog(QWidget *parent = nullptr)
        : DeleteWarningDialog(QStringLiteral("TOKBottomDlg"), parent)
    {
    }
};

} // namespace kestrune
