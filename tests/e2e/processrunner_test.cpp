#include "gui/emulator/processrunner.h"

#include "qtprint.h"
#include "tempdir.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrune {
namespace {

TEST(ProcessRunner, RunsTheRealEmulatorThroughALinkAndReportsItsEnd)
{
    test::TempDir dir;
    std::filesystem::create_symlink("/usr/games/mame", dir / "mame");
    const QString folder = QString::fromStdString(dir.path().string()) + QLatin1Char('/');

    ProcessRunner runner;
    runner.setProgram(folder + QStringLiteral("mame"));
    runner.setWorkingDirectory(folder);
    runner.setCommandLine(QStringLiteral("\"mame\" pong -video none -sound none -seconds_to_run 1"));
    runner.setExtraArguments({QStringLiteral("-inipath"), folder});
    runner.startupInfo().redirectConsole = true;
    EXPECT_EQ(runner.arguments(),
              (QStringList{QStringLiteral("pong"), QStringLiteral("-video"), QStringLiteral("none"), QStringLiteral("-sound"),
                           QStringLiteral("none"), QStringLiteral("-seconds_to_run"), QStringLiteral("1"),
                           QStringLiteral("-inipath"), folder}));

    QSignalSpy finished(&runner, &ProcessRunner::finished);
    QSignalSpy failed(&runner, &ProcessRunner::failedToStart);
    ASSERT_TRUE(runner.start());
    EXPECT_TRUE(runner.isRunning());
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(finished.first().first().toInt(), 0);
    EXPECT_TRUE(failed.isEmpty());
    EXPECT_FALSE(runner.isRunning());
}

TEST(ProcessRunner, StandardOutputGoesToTheFileAtIdlePriority)
{
    test::TempDir dir;
    const QString out = QString::fromStdString((dir / "roms.dat").string());
    ProcessRunner runner;
    runner.setProgram(QStringLiteral("/usr/games/mame"));
    runner.setCommandLine(QStringLiteral("\"mame\" -listxml pong"));
    runner.setStandardOutputFile(out);
    runner.setIdlePriority(true);
    QSignalSpy finished(&runner, &ProcessRunner::finished);
    ASSERT_TRUE(runner.start());
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_NE(test::readFile(dir / "roms.dat").find("<machine name=\"pong\""), std::string::npos);
}

TEST(ProcessRunner, IdlePriorityReachesTheChildAndANewRunCanStartFromTheEndOfTheLast)
{
    test::TempDir dir;
    const QString out = QString::fromStdString((dir / "nice.txt").string());
    ProcessRunner runner;
    runner.setProgram(QStringLiteral("/usr/bin/nice"));
    runner.setCommandLine(QStringLiteral("\"nice\""));
    runner.setStandardOutputFile(out);
    runner.setIdlePriority(true);
    QSignalSpy finished(&runner, &ProcessRunner::finished);
    // The second run starts inside the first one's end handler.
    int starts = 0;
    QObject::connect(&runner, &ProcessRunner::finished, &runner, [&] {
        if (++starts == 1) {
            EXPECT_TRUE(runner.start());
        }
    });
    ASSERT_TRUE(runner.start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 2; }, 30000));
    EXPECT_EQ(test::readFile(dir / "nice.txt"), "19\n");
}

TEST(ProcessRunner, ARedirectedConsoleGetsOneBlankLine)
{
    test::TempDir dir;
    for (const bool redirected : {true, false}) {
        const QString out = QString::fromStdString((dir / "stdin.txt").string());
        ProcessRunner runner;
        runner.setProgram(QStringLiteral("/bin/cat"));
        runner.setCommandLine(QStringLiteral("\"cat\""));
        runner.setStandardOutputFile(out);
        runner.startupInfo().redirectConsole = redirected;
        QSignalSpy finished(&runner, &ProcessRunner::finished);
        ASSERT_TRUE(runner.start());
        ASSERT_TRUE(finished.wait(30000));
        EXPECT_EQ(test::readFile(dir / "stdin.txt"), redirected ? " \r\n" : "") << redirected;
    }
}

TEST(ProcessRunner, AProgramThatCannotStartIsReported)
{
    test::TempDir dir;
    test::writeFile(dir / "mame", "not a program");
    for (const QString &program : {QString::fromStdString((dir / "missing").string()),
                                   QString::fromStdString((dir / "mame").string()), QString()}) {
        ProcessRunner runner;
        runner.setProgram(program);
        runner.setCommandLine(QStringLiteral("\"mame\" pong"));
        QSignalSpy failed(&runner, &ProcessRunner::failedToStart);
        EXPECT_FALSE(runner.start()) << program.toStdString();
        ASSERT_EQ(failed.size(), 1) << program.toStdString();
        EXPECT_FALSE(failed.first().first().toString().isEmpty());
        EXPECT_FALSE(runner.isRunning());
    }
}

} // namespace
} // namespace kestrune
