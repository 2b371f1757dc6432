#include "gui/database/initromsdialog.h"

namespace kestrune {

InitRomsDialog::InitRomsDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm3"));
}

} // namespace kestrune
