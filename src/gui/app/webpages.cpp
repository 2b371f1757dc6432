/*
 * Hands web addresses and the local help page to the desktop to open. Web addresses pass a check
 * of their text and of the parsed URL first; the help page is looked up in the program's folders
 * and a message says when it is missing.
 */
#include "gui/app/webpages.h"

#include "core/settings/homepages.h"
#include "gui/app/application.h"
#include "gui/app/datafolders.h"
#include "gui/app/textcodec.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

namespace kestrune {

bool OpenWebPage(const QString &address)
{
    if (!IsWebAddress(encodeText(address)))
        return false;
    const QUrl url(address, QUrl::StrictMode);
    // QUrl keeps the scheme in lower case, so these two comparisons are enough.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return false;
    return QDesktopServices::openUrl(url);
}

void OpenHelpPage(QWidget *parent, const QString &frontDir)
{
    const QString path = helpPagePath(frontDir);
    if (path.isEmpty()) {
        Application::showMessage(parent, QMessageBox::Information, QStringLiteral("Kestrune"),
                                 QCoreApplication::translate("kestrune::HelpPage",
                                                             "The help page kestrune.html is not installed. Put it "
                                                             "into the folder help in the Kestrune folder, or "
                                                             "install Kestrune with cmake --install."));
        return;
    }
    // A file URL would be refused by OpenWebPage, so it goes to the desktop directly;
    // fromLocalFile also escapes characters such as # in the path.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace kestrune
