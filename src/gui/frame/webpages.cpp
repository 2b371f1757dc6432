/*
 * Passes pages to the desktop: a web address has to get through two checks first, while the help
 * page is a local path turned into a file URL. The web route reports failure only by its return
 * value, the help route by a message box.
 */
#include "gui/frame/webpages.h"

#include "core/settings/homepages.h"
#include "gui/frame/datafolders.h"
#include "gui/frame/messages.h"
#include "gui/frame/textcodec.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

namespace kestrune {

bool OpenWebPage(const QString &address)
{
    if (!IsWebAddress(encodeText(address)))
        return false;
    // StrictMode makes QUrl reject malformed input instead of repairing it. QUrl lowercases the
    // scheme, so an address typed with HTTP passes the comparison below too.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return false;
    return QDesktopServices::openUrl(url);
}

void OpenHelpPage(QWidget *parent, const QString &frontDir, const UrlOpener &open)
{
    const QString path = helpPagePath(frontDir);
    if (path.isEmpty()) {
        Messages::showMessage(parent, QMessageBox::Information, QStringLiteral("Kestrune"),
                                 QCoreApplication::translate("kestrune::HelpPage",
                                                             "The help page kestrune.html is not installed. Put it "
                                                             "into the folder help in the Kestrune folder, or "
                                                             "install Kestrune with cmake --install."));
        return;
    }
    const QUrl page = QUrl::fromLocalFile(path);
    // An empty std::function tests false, and calling one would throw, so the default argument
    // ends up at the desktop service.
    if (!(open ? open(page) : QDesktopServices::openUrl(page)))
        Messages::showMessage(parent, QMessageBox::Information, QStringLiteral("Kestrune"),
                              QCoreApplication::translate("kestrune::HelpPage",
                                                          "No web browser or program for web pages was found to open "
                                                          "the help page %1. Install one (for example xdg-utils and "
                                                          "a browser), or open the page yourself.")
                                  .arg(path));
}

} // namespace kestrune
