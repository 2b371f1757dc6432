#include "gui/app/application.h"

#include <gtest/gtest.h>

// These tests run on the X server and window manager that run-under-wm.sh starts; they are
// about what the window manager does to the windows, which no other platform shows.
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
