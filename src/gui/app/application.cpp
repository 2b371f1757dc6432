#include "gui/app/application.h"

#include "core/text/strictconversion.h"

#include <QMessageBox>

namespace kestrune {

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Kestrune"));
    setApplicationDisplayName(QStringLiteral("Kestrune"));
    setApplicationVersion(QStringLiteral(KESTRUNE_VERSION));
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const ConversionError &error) {
        showStandardError(QString::fromUtf8(error.what()));
    }
    return false;
}

void Application::showStandardError(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Kestrune"), message, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("standardErrorBox"));
    box.exec();
}

} // namespace kestrune
