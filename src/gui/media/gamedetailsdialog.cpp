#include "gui/media/gamedetailsdialog.h"

namespace kestrune {

GameDetailsDialog::GameDetailsDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm12"));
}

} // namespace kestrune
