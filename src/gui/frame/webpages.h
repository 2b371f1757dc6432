#pragma once

#include <QString>

#include <functional>

class QUrl;

class QWidget;

namespace kestrune {

// Hands an address to the desktop's browser (the open-web-page operation). Anything but an
// http or https address is refused, so that a hand-edited setting or a history text cannot
// make the desktop run a program or open a local file. True when the desktop took it.
bool OpenWebPage(const QString &address);

// Opens the help page in the desktop's browser; tells the user when it is not installed, and
// when the desktop has no browser or program for it. open: how the desktop is asked (tests
// stand in for it).
using UrlOpener = std::function<bool(const QUrl &)>;
void OpenHelpPage(QWidget *parent, const QString &frontDir, const UrlOpener &open = {});

} // namespace kestrune
