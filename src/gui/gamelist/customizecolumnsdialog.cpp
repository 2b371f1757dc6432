#include "gui/gamelist/customizecolumnsdialog.h"

namespace kestrune {

CustomizeColumnsDialog::CustomizeColumnsDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormcolumn"));
}

} // namespace kestrune
