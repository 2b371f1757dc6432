#include "gui/options/optionsdialog.h"

namespace kestrune {

OptionsDialog::OptionsDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm2"));
}

} // namespace kestrune
