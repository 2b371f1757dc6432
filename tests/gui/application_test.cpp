/*
 * Checks two guards of the application: an error raised inside an event handler ends up in the
 * message box without stopping the event loop, and a front-end folder whose path holds a line
 * break is refused. The first test swaps in a message handler that records instead of showing a
 * box.
 */
#include "core/text/strictconversion.h"
#include "gui/app/application.h"
#include "gui/frame/messages.h"

#include "qtprint.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kestrune {
namespace {

TEST(Application, AConversionErrorInAHandlerReachesTheStandardErrorBoxAndTheProgramGoesOn)
{
    // Filled by the handler through a reference, so the handler must be reset before this goes out
    // of scope.
    QStringList shown;
    Messages::setMessageHandler([&shown](QMessageBox::Icon icon, const QString &, const QString &text) {
        EXPECT_EQ(icon, QMessageBox::Critical);
        shown << text;
    });
    bool laterHandlerRan = false;
    QTimer::singleShot(0, [] { (void)toInt("12a"); });
    // Queued behind the failing handler; its running shows that the event loop survived.
    QTimer::singleShot(5, [&laterHandlerRan] { laterHandlerRan = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return laterHandlerRan; }, 2000));
    Messages::setMessageHandler({});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first(), QStringLiteral("'12a' is not a valid integer value"));
}

TEST(Application, AFrontEndFolderWithALineBreakIsRefused)
{
    EXPECT_TRUE(Application::frontDirRefusal(QStringLiteral("/home/player/arcade")).isEmpty());
    // Brackets, spaces and an equals sign are accepted within a single line.
    EXPECT_TRUE(Application::frontDirRefusal(QStringLiteral("/home/player/my arcade [1]=x")).isEmpty());
    // The first path would put "[mame]" at the start of a line of its own, the form of a section
    // heading in an ini file.
    for (const QString &folder : {QStringLiteral("/home/player/arcade\n[mame]"), QStringLiteral("/tmp/a\rb")}) {
        const QString refusal = Application::frontDirRefusal(folder);
        EXPECT_TRUE(refusal.contains(QStringLiteral("line break"))) << refusal.toStdString();
        // The message must not repeat the raw carriage return of the refused path.
        EXPECT_FALSE(refusal.contains(QLatin1Char('\r')));
    }
}

} // namespace
} // namespace kestrune
