#include "gui/app/application.h"

#include <gtest/gtest.h>

// The window tests need one application object for the whole program; the offscreen platform
// is set by the test registration, and here as well for runs by hand.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    kestrune::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
