/*
 * Builds a bare dialog, identified only by its object name.
 */
#include "gui/app/preferencesdialog.h"

namespace kestrune {

PreferencesDialog::PreferencesDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm4"));
}

} // namespace kestrune
