/*
 * Runs ProcessRunner against real programs (MAME, nice, cat, sh, seq) and checks what comes back.
 * Each case configures a runner, attaches its QSignalSpy objects before start(), and then waits in
 * the Qt event loop until the end is signalled. The result is read from the exit code carried by
 * finished, from the file given for standard output, or from the runner's own output buffer.
 * Failures to start come through failedToStart instead.
 */
#include "gui/frame/processrunner.h"

#include "qtprint.h"
#include "tempdir.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace kestrune {
namespace {

TEST(ProcessRunner, RunsTheRealEmulatorThroughALinkAndReportsItsEnd)
{
    test::TempDir dir;
    // The program path is the link, not its target, and the working directory is the link's
    // folder.
    std::filesystem::create_symlink("/usr/games/mame", dir / "mame");
    const QString folder = QString::fromStdString(dir.path().string()) + QLatin1Char('/');

    ProcessRunner runner;
    runner.setProgram(folder + QStringLiteral("mame"));
    runner.setWorkingDirectory(folder);
    // The leading quoted "mame" stands for the program name and is not an argument: the list
    // expected below begins with pong. The extra arguments follow those of the command line, so
    // -inipath and the folder come last.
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
    // The 60000 ms are only an upper limit; wait() returns as soon as the signal arrives.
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
    // Only the content is checked here. The priority itself is measured by the next test.
    EXPECT_NE(test::readFile(dir / "roms.dat").find("<machine name=\"pong\""), std::string::npos);
}

TEST(ProcessRunner, IdlePriorityReachesTheChildAndANewRunCanStartFromTheEndOfTheLast)
{
    test::TempDir dir;
    const QString out = QString::fromStdString((dir / "nice.txt").string());
    ProcessRunner runner;
    runner.setProgram(QStringLiteral("/usr/bin/nice"));
    // Without arguments, nice prints the niceness it runs at, so the output file shows the
    // priority the child really got.
    runner.setCommandLine(QStringLiteral("\"nice\""));
    runner.setStandardOutputFile(out);
    runner.setIdlePriority(true);
    QSignalSpy finished(&runner, &ProcessRunner::finished);
    // The second run starts inside the first one's end handler.
    int starts = 0;
    QObject::connect(&runner, &ProcessRunner::finished, &runner, [&] {
        // Counts ends, not starts: the first end makes it 1 and launches the second run, the
        // second makes it 2 and launches nothing, so the chain stops there.
        if (++starts == 1) {
            EXPECT_TRUE(runner.start());
        }
    });
    ASSERT_TRUE(runner.start());
    // Waits on the count because a single finished.wait() could return after the first run alone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 2; }, 30000));
    // 19 is the lowest priority on Linux. Both runs write to the same file, so the exact match
    // also requires the second to replace the first one's text; appending would give "19\n19\n".
    EXPECT_EQ(test::readFile(dir / "nice.txt"), "19\n");
}

TEST(ProcessRunner, ARedirectedConsoleGetsOneBlankLine)
{
    test::TempDir dir;
    for (const bool redirected : {true, false}) {
        const QString out = QString::fromStdString((dir / "stdin.txt").string());
        ProcessRunner runner;
        runner.setProgram(QStringLiteral("/bin/cat"));
        // With no file named, cat copies its standard input to the output file and ends only at
        // end of input. A finished signal therefore also shows that the child's input was closed
        // or empty in both passes.
        runner.setCommandLine(QStringLiteral("\"cat\""));
        runner.setStandardOutputFile(out);
        runner.startupInfo().redirectConsole = redirected;
        QSignalSpy finished(&runner, &ProcessRunner::finished);
        ASSERT_TRUE(runner.start());
        ASSERT_TRUE(finished.wait(30000));
        // The redirected pass leaves three bytes: space, CR, LF. The second pass uses the same
        // path and expects nothing, so start() must also empty an existing file.
        EXPECT_EQ(test::readFile(dir / "stdin.txt"), redirected ? " \r\n" : "") << redirected;
    }
}

// A game whose ROMs are missing: the emulator ends at once with a non-zero code, and what it
// said about it is kept, newest last.
TEST(ProcessRunner, KeepsTheEmulatorsOwnWordsWhenAGameCannotRun)
{
    test::TempDir dir;
    std::filesystem::create_directory(dir / "roms");
    const QString folder = QString::fromStdString(dir.path().string()) + QLatin1Char('/');
    ProcessRunner runner;
    runner.setProgram(QStringLiteral("/usr/games/mame"));
    runner.setWorkingDirectory(folder);
    // The relative "roms" is resolved against the working directory set above, which leads to the
    // empty folder just created.
    runner.setCommandLine(QStringLiteral("\"mame\" galaga -rompath roms -video none -sound none -seconds_to_run 5"));
    runner.startupInfo().redirectConsole = true;
    QSignalSpy finished(&runner, &ProcessRunner::finished);
    ASSERT_TRUE(runner.start());
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_NE(finished.first().first().toInt(), 0);
    // A non-zero exit code is an ordinary end; it must not count as a crash.
    EXPECT_FALSE(runner.crashed());
    const auto lines = runner.output().lastLines(20);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("Required files are missing, the machine cannot be run."), std::string::npos);
    const std::string text(runner.output().text());
    EXPECT_NE(text.find("gg1_1b.3p NOT FOUND"), std::string::npos) << text;
}

// Runs argv with our own standard output and error sent to files for the time of the run.
struct Captured
{
    std::string out, err;
    // Stays 0 when the program does not start or does not end in time, so a 0 proves a run only
    // together with the captured text.
    int exitCode = 0;
    // The runner's own copy of the output, as opposed to out and err, which hold what reached our
    // descriptors.
    std::string kept;
    bool truncated = false;
};

Captured runCapturingOurOutput(const QString &program, const QString &commandLine, bool echo)
{
    test::TempDir dir;
    // Text still buffered by the test program must leave before the descriptors change, or it
    // would end up in the capture files.
    std::fflush(stdout);
    std::fflush(stderr);
    const int savedOut = ::dup(1), savedErr = ::dup(2);
    std::FILE *out = std::fopen((dir / "out").c_str(), "w");
    std::FILE *err = std::fopen((dir / "err").c_str(), "w");
    ::dup2(::fileno(out), 1);
    ::dup2(::fileno(err), 2);
    Captured result;
    {
        // The inner scope destroys the runner while descriptors 1 and 2 still point to the files.
        ProcessRunner runner;
        runner.setProgram(program);
        runner.setCommandLine(commandLine);
        runner.setEchoOutput(echo);
        QSignalSpy finished(&runner, &ProcessRunner::finished);
        if (runner.start() && finished.wait(60000))
            result.exitCode = finished.first().first().toInt();
        result.kept = std::string(runner.output().text());
        result.truncated = runner.output().truncated();
    }
    // Echoed text may still sit in the stdio buffers; it has to be flushed before the real
    // descriptors return, or it would miss the files read below.
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(savedOut, 1);
    ::dup2(savedErr, 2);
    ::close(savedOut);
    ::close(savedErr);
    std::fclose(out);
    std::fclose(err);
    result.out = test::readFile(dir / "out");
    result.err = test::readFile(dir / "err");
    return result;
}

TEST(ProcessRunner, EchoesTheOutputToOursOnlyWhenAskedAndKeepsTheLast64KB)
{
    const QString sh = QStringLiteral("/bin/sh");
    // The second pair of quotes keeps the whole script as one argument for -c, semicolons and
    // spaces included.
    const QString script = QStringLiteral("\"sh\" -c \"echo to-out; echo to-err >&2; exit 3\"");
    for (const bool echo : {true, false}) {
        const Captured c = runCapturingOurOutput(sh, script, echo);
        // The exit code and the kept text are the same with and without echo; only our own streams
        // differ.
        EXPECT_EQ(c.exitCode, 3);
        EXPECT_NE(c.kept.find("to-out\n"), std::string::npos);
        EXPECT_NE(c.kept.find("to-err\n"), std::string::npos);
        // Each stream goes to its own twin, never the other one.
        EXPECT_EQ(c.out.find("to-out") != std::string::npos, echo) << echo;
        EXPECT_EQ(c.err.find("to-err") != std::string::npos, echo) << echo;
        EXPECT_EQ(c.out.find("to-err"), std::string::npos);
        EXPECT_EQ(c.err.find("to-out"), std::string::npos);
    }
    // About 590 KB of output: the last 64 KB are kept, ending with the last number.
    const Captured big = runCapturingOurOutput(QStringLiteral("/usr/bin/seq"), QStringLiteral("\"seq\" 1 100000"), false);
    EXPECT_EQ(big.exitCode, 0);
    EXPECT_TRUE(big.truncated);
    // The limit counts bytes, not lines. seq writes 588,895 bytes; the last 65,536 are "100000\n"
    // (7), 10,921 lines of 6 bytes, and 3 bytes of a line cut in the middle.
    EXPECT_EQ(big.kept.size(), 64u * 1024u);
    EXPECT_TRUE(big.kept.ends_with("99999\n100000\n"));
}

TEST(ProcessRunner, AProgramThatCannotStartIsReported)
{
    test::TempDir dir;
    test::writeFile(dir / "mame", "not a program");
    // Three ways to fail: a path that does not exist, a file that holds plain text, and an empty
    // program name.
    for (const QString &program : {QString::fromStdString((dir / "missing").string()),
                                   QString::fromStdString((dir / "mame").string()), QString()}) {
        ProcessRunner runner;
        runner.setProgram(program);
        runner.setCommandLine(QStringLiteral("\"mame\" pong"));
        QSignalSpy failed(&runner, &ProcessRunner::failedToStart);
        EXPECT_FALSE(runner.start()) << program.toStdString();
        // Checked without waiting, so the signal must be emitted, exactly once, before start()
        // returns false.
        ASSERT_EQ(failed.size(), 1) << program.toStdString();
        EXPECT_FALSE(failed.first().first().toString().isEmpty());
        EXPECT_FALSE(runner.isRunning());
    }
}

} // namespace
} // namespace kestrune
