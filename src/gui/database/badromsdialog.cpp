#include "gui/database/badromsdialog.h"

namespace kestrune {

BadRomsDialog::BadRomsDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm9"));
}

} // namespace kestrune
