#include "gui/gamelist/customizetoolbardialog.h"

namespace kestrune {

CustomizeToolbarDialog::CustomizeToolbarDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm13"));
}

} // namespace kestrune
