#include "gui/app/application.h"
#include "gui/app/appwindows.h"

int main(int argc, char *argv[])
{
    kestrune::Application app(argc, argv);
    kestrune::AppWindows windows;
    windows.createAll();
    windows.showMain();
    return app.exec();
}
