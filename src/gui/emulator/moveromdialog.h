#pragma once

#include "gui/emulator/confirmdialog.h"

namespace kestrune {

// The question before the selected game's ROM archive moves into "badroms" (TOKBottomDlg2); its
// caption and text name the set when it is asked.
class MoveRomDialog : public ConfirmDialog
{
    Q_OBJECT

public:
    explicit MoveRomDialog(QWidget *parent = nullptr);

protected:
    void retranslate() override;
};

} // namespace kestrune
