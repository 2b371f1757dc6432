/*
 * Checks the order and the run-once rules of StartupSequence by registering small steps that
 * record when they ran. The tests drive it as a window would: creation runs directly, the first
 * showing only queues the start-up, and a later paint or a time-out leads to the settled steps.
 * Between these calls the event loop has to turn, which qWaitFor and processEvents do here.
 * Closing early must cancel whatever is still pending.
 */
#include "gui/frame/startupsequence.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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
    // Builds a step that appends its name when it is run, not when it is added. The steps below
    // are added out of order on purpose, so the expected lists cannot come from the order of
    // adding.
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
    // The two steps under WindowSettings share one place in the list and keep the order in which
    // they were added.
    EXPECT_EQ(ran, (std::vector<std::string>{"first run", "window a", "window b", "list settings", "activated", "list"}));

    ran.clear();
    sequence.windowClosing();
    sequence.windowClosing();
    EXPECT_EQ(ran, (std::vector<std::string>{"save", "flush"}));
}

// Settled waits for the window to paint what the activation built, or for the time-out when it
// never paints, and runs once.
TEST(StartupSequence, SettledFollowsTheFirstPaintAfterTheActivation)
{
    for (const bool painted : {true, false}) {
        SCOPED_TRACE(painted ? "painted" : "never painted");
        StartupSequence sequence;
        int settled = 0;
        bool activated = false;
        sequence.add(S::Activation::DataFiles, [&] { activated = true; });
        sequence.add(S::Settled::DataFiles, [&] {
            EXPECT_TRUE(activated);
            ++settled;
        });
        sequence.runCreation();
        sequence.windowShown();
        // This paint comes before the activation and must not count towards settling.
        sequence.windowPainted(); // the empty window, before the start-up
        QCoreApplication::processEvents();
        ASSERT_TRUE(QTest::qWaitFor([&] { return sequence.started(); }, 5000));
        EXPECT_EQ(settled, 0);
        QElapsedTimer clock;
        clock.start();
        if (painted) {
            sequence.windowPainted();
            EXPECT_EQ(settled, 0) << "not inside the paint";
            // A second paint before the event loop turns must not queue the settled steps twice.
            sequence.windowPainted();
            QCoreApplication::processEvents();
            EXPECT_EQ(settled, 1) << "right after the paint";
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return settled == 1; }, 4 * S::kSettleTimeout));
            // The clock starts only after started() was seen, so part of the time-out may already
            // have passed; half of it is the lower bound that still rules out settling at once.
            EXPECT_GE(clock.elapsed(), S::kSettleTimeout / 2);
        }
        sequence.windowPainted();
        // Waits beyond the time-out, so a timer left over from the painted case would show up as a
        // second run.
        QTest::qWait(S::kSettleTimeout + 100);
        EXPECT_EQ(settled, 1);
    }
}

// After the close both triggers are tried, a paint and then the full time-out, and neither may run
// the step.
TEST(StartupSequence, AWindowClosedBeforeItSettledNeverSettles)
{
    StartupSequence sequence;
    bool settled = false;
    sequence.add(S::Settled::DataFiles, [&] { settled = true; });
    sequence.windowShown();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sequence.started(); }, 5000));
    sequence.windowClosing();
    sequence.windowPainted();
    QTest::qWait(S::kSettleTimeout + 100);
    EXPECT_FALSE(settled);
}

// Both calls happen before the event loop turns, so the start-up is still queued when the window
// closes and must do nothing once its turn comes.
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
