#include "gui/app/application.h"

#include <gtest/gtest.h>

// The video tests play real files on a real X server (run-under-wm.sh starts one), where
// frames reach the window as they do on a desktop.
int main(int argc, char **argv)
{
    if (qgetenv("DISPLAY").isEmpty()) {
        fprintf(stderr, "no DISPLAY: run this program through tests/wm/run-under-wm.sh\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    kestrune::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
