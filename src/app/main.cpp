#include "gui/app/application.h"
#include "gui/app/appwindows.h"

#include <QDir>

int main(int argc, char *argv[])
{
    kestrune::Application app(argc, argv);
    const QString refusal = kestrune::Application::frontDirRefusal(QDir::currentPath());
    if (!refusal.isEmpty()) {
        kestrune::Application::showMessage(nullptr, QMessageBox::Critical, QStringLiteral("Kestrune"), refusal);
        return 1;
    }
    kestrune::AppWindows windows;
    windows.createAll();
    windows.showMain();
    return app.exec();
}
