#include "app/commandline.h"
#include "gui/app/application.h"
#include "gui/app/appwindows.h"
#include "gui/frame/messages.h"

#include <QDir>

#include <cstdlib>

int main(int argc, char *argv[])
{
    // The zone the C library would read anyway, named once: without TZ it looks at
    // /etc/localtime again for every time it converts, and the ROM audit converts the date of
    // every entry of every archive (hundreds of thousands).
    ::setenv("TZ", ":/etc/localtime", 0);
    if (const std::optional<int> answered = kestrune::answerCommandLine(argc, argv))
        return *answered;
    kestrune::Application app(argc, argv);
    if (const std::optional<int> refused = kestrune::refuseLeftoverArguments(argc, argv))
        return *refused;
    const QString refusal = kestrune::Application::frontDirRefusal(QDir::currentPath());
    if (!refusal.isEmpty()) {
        kestrune::Messages::showMessage(nullptr, QMessageBox::Critical, QStringLiteral("Kestrune"), refusal);
        return 1;
    }
    kestrune::AppWindows windows;
    windows.createAll();
    windows.showMain();
    return app.exec();
}
