#include "gui/media/driverinfodialog.h"

namespace kestrune {

DriverInfoDialog::DriverInfoDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm10"));
}

} // namespace kestrune
