#pragma once

#include <QString>

class QWidget;

namespace kestrune {

// Hands an address to the desktop's browser (the open-web-page operation). Anything but an
// http or https address is refused, so that a hand-edited setting or a history text cannot
// make the desktop run a program or open a local file. True when the desktop took it.
bool OpenWebPage(const QString &address);

// Opens the help page in the desktop's browser; tells the user when it is not installed.
void OpenHelpPage(QWidget *parent, const QString &frontDir);

} // namespace kestrune
