#include "gui/database/setupwizard.h"

namespace kestrune {

SetupWizard::SetupWizard(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm5"));
}

} // namespace kestrune
