#pragma once

#include "gui/emulator/confirmdialog.h"

namespace kestrune {

// The question before the selected game's recording goes to the trash (TOKBottomDlg1).
class DeleteRecordingDialog : public DeleteWarningDialog
{
    Q_OBJECT

public:
    explicit DeleteRecordingDialog(QWidget *parent = nullptr)
        : DeleteWarningDialog(QStringLiteral("TOKBottomDlg1"), parent)
    {
    }
};

} // namespace kestrune
