#include "gui/app/application.h"

#include "core/text/strictconversion.h"
#include "gui/frame/messages.h"
#include "gui/frame/picturedecoding.h"

namespace kestrune {

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // No display name: the platform would add it to every window title (" — Kestrune"), and
    // the captions are to be shown exactly as the windows give them.
    setApplicationName(QStringLiteral("Kestrune"));
    setApplicationVersion(QStringLiteral(KESTRUNE_VERSION));
    ApplyPictureLimits();
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const ConversionError &error) {
        Messages::showStandardError(QString::fromUtf8(error.what()));
    }
    return false;
}

QString Application::frontDirRefusal(const QString &folder)
{
    if (!folder.contains(QLatin1Char('\n')) && !folder.contains(QLatin1Char('\r')))
        return {};
    QString shown = folder;
    shown.replace(QLatin1Char('\n'), QStringLiteral("\\n")).replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return tr("Kestrune cannot run in the folder \"%1\": its path holds a line break, which its settings file cannot "
              "keep.\nRename the folder, or start Kestrune in another one.")
        .arg(shown);
}

} // namespace kestrune
