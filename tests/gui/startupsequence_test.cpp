#include "gui/frame/startupsequence.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrune {
namespace {

using S = StartupSequence;

// The steps run in the order of their list, whatever order the features were built in.
TEST(StartupSequence, StepsRunInListOrderOncePerPhase)
{
    StartupSequence sequence;
    std::vector<std::string> ran;
    auto log = [&ran](const char *name) { return [&ran, name] { ran.push_back(name); }; };
    sequence.add(S::Activation::GameListBuild, log("list"));
    sequence.add(S::Show::GameListSettings, log("list settings"));
    sequence.add(S::Show::FirstRun, log("first run"));
    sequence.add(S::Activation::MarkActivated, log("activated"));
    sequence.add(S::Show::WindowSettings, log("window a"));
    sequence.add(S::Show::WindowSettings, log("window b"));
    sequence.add(S::Close::FlushSettings, log("flush"));
    sequence.add(S::Close::SaveDatabase, log("save"));
    sequence.add(S::Creation::DataFiles, log("data"));
    sequence.add(S::Creation::LoadSettings, log("load"));

    sequence.runCreation();
    sequence.runCreation();
    EXPECT_EQ(ran, (std::vector<std::string>{"load", "data"}));

    ran.clear();
    sequence.windowShown();
    sequence.windowShown();
    EXPECT_TRUE(ran.empty()) << "the first showing only queues the start-up";
    ASSERT_TRUE(QTest::qWaitFor([&] { return sequence.started(); }, 5000));
    sequence.windowShown();
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, (std::vector<std::string>{"first run", "window a", "window b", "list settings", "activated", "list"}));

    ran.clear();
    sequence.windowClosing();
    sequence.windowClosing();
    EXPECT_EQ(ran, (std::vector<std::string>{"save", "flush"}));
}

TEST(StartupSequence, AWindowClosedBeforeTheQueuedStartUpNeverStarts)
{
    StartupSequence sequence;
    bool shown = false;
    sequence.add(S::Show::WindowSettings, [&] { shown = true; });
    sequence.windowShown();
    sequence.windowClosing();
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
    EXPECT_FALSE(sequence.started());
}

} // namespace
} // namespace kestrune
