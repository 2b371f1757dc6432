/*
 * Runs the audit tool as a separate process on temporary front-end folders and checks its exit
 * code, its output and the files it leaves behind. Folder sets up a working case with a shell
 * script as the emulator, and the tests then rewrite the script, the list or mame.ini to get the
 * case they need. Tests of a broken, hung or interrupted emulator first make a good run and keep
 * the text of kestrune.dat, so that they can show it is unchanged afterwards. The exit codes
 * expected are 0 for success, 1 for a run that failed, 2 for wrong arguments and 128 plus the
 * number for a stop signal.
 */
#include "core/database/gamedatabase.h"
#include "core/settings/settingsstore.h"

#include "../support/runprogram.h"
#include "../support/tempdir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kestrune {
namespace {

using test::TempDir;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

const std::string kTool = KESTRUNE_AUDIT_TOOL;

// Three machines for three outcomes: pong lists no rom and so counts as OK, pacman needs one file
// that no test supplies, and z80 is a device that cannot run and is left out. That is why the
// tests expect two games, not three.
constexpr std::string_view kList = R"xml(<?xml version="1.0"?>
<mame build="0.251 (Debian 0.251+dfsg.1-1)" debug="no" mameconfig="10">
	<machine name="pong" sourcefile="atari/pong.cpp">
		<description>Pong (Rev E) [TTL]</description>
		<year>1972</year>
		<manufacturer>Atari</manufacturer>
		<sound channels="1"/>
		<driver status="good" emulation="good" savestate="supported"/>
	</machine>
	<machine name="pacman" sourcefile="namco/pacman.cpp">
		<description>Pac-Man (Midway)</description>
		<rom name="pacman.6e" size="4096" crc="c1e6ab10"/>
	</machine>
	<machine name="z80" sourcefile="z80.cpp" isdevice="yes" runnable="no">
		<description>Z80</description>
	</machine>
</mame>
)xml";

// A front-end folder with a stand-in emulator that prints the fixed list for -listxml.
struct Folder
{
    // The folder is deleted with this member, so a Folder must outlive the runs and file checks
    // that use it.
    TempDir dir;
    Folder()
    {
        test::writeFile(dir / "list.xml", kList);
        // The script finds list.xml next to itself, whatever the working directory, so a test can
        // change the list without touching the script. A first argument other than -listxml ends
        // it with 3, which means this emulator answers no -showconfig.
        test::writeFile(dir / "mame", "#!/bin/sh\n[ \"$1\" = -listxml ] || exit 3\nexec cat \"$(dirname \"$0\")/list.xml\"\n");
        // A written file is not executable by itself, and without this the tool could not start
        // the script.
        fs::permissions(dir / "mame", fs::perms::owner_all);
        test::writeFile(dir / "mame.ini", "rompath                   roms\r\n");
        // The folder exists but stays empty, so pacman is reported as not found.
        fs::create_directories(dir / "roms");
    }
    std::string path() const { return dir.path().string(); }
};

TEST(KestruneAudit, HelpAndRefusals)
{
    const test::ProgramRun help = test::runProgram(kTool, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_THAT(help.out, HasSubstr("--list FILE"));
    EXPECT_THAT(help.out, HasSubstr("mame.ini"));
    // Wrong usage gives 2, while a folder that cannot be audited gives 1 below, so a calling
    // script can tell them apart.
    EXPECT_EQ(test::runProgram(kTool, {}).exitCode, 2);
    EXPECT_EQ(test::runProgram(kTool, {"--bogus", "x"}).exitCode, 2);

    TempDir empty;
    // mame.ini is present, so the missing emulator is the only thing left to complain about.
    test::writeFile(empty / "mame.ini", "rompath roms\n");
    const test::ProgramRun noEmulator = test::runProgram(kTool, {empty.path().string()});
    EXPECT_EQ(noEmulator.exitCode, 1);
    EXPECT_THAT(noEmulator.err, HasSubstr("no emulator"));

    Folder noIni;
    fs::remove(noIni.dir / "mame.ini");
    const test::ProgramRun withoutIni = test::runProgram(kTool, {noIni.path()});
    EXPECT_EQ(withoutIni.exitCode, 1);
    EXPECT_THAT(withoutIni.err, HasSubstr("no mame.ini"));
    // The refusal comes before anything is written: no database appears.
    EXPECT_FALSE(fs::exists(noIni.dir / "ini" / "kestrune.dat"));
}

TEST(KestruneAudit, RunsTheEmulatorCarriesCountersOverAndResetsFavourites)
{
    Folder folder;
    // The run below keeps pong's counters although keepcounters is 0, and clears its favourite
    // although keepfav is 1. The outcome checked here does not follow these two settings.
    test::writeFile(folder.dir / "ini" / "kestrune.ini",
                    "[kestruneui]\r\nmamefile=mame\r\nkeepfav=1\r\nkeepcounters=0\r\n\r\n[favorites]\r\ncount=1\r\npong=1\r\n");
    // An old line for pong with counters 2, 7 and 01:02:03 and a leading flag of 1. After the run
    // only that flag changes, from 1 to 0; even the name "Old Pong" stays, though the list calls
    // the machine "Pong (Rev E) [TTL]".
    const std::string played = "1|Old Pong|Atari||1972||Mono|||||||||||||atari/pong.cpp|2|7|01:02:03||pong|";
    test::writeFile(folder.dir / "ini" / "kestrune.dat", played + "0\r\n");

    const test::ProgramRun run = test::runProgram(kTool, {folder.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Progress goes to the error stream and the totals to standard output, so the totals can be
    // piped on their own.
    EXPECT_THAT(run.err, HasSubstr("Getting info from Mame..."));
    EXPECT_THAT(run.err, HasSubstr("Building database..."));
    EXPECT_THAT(run.out, HasSubstr("Games: 2\n"));
    EXPECT_THAT(run.out, HasSubstr("0 OK: 1\n"));            // pong needs no files
    EXPECT_THAT(run.out, HasSubstr("2 Rom not found: 1\n")); // pacman has no archive
    EXPECT_FALSE(fs::exists(folder.dir / "roms.dat")); // the work file is gone

    DatabaseList lines;
    ASSERT_TRUE(LoadDatabase(DatabasePath(folder.dir.path()), lines));
    // The old database held one line; pacman is new from the list and the device adds none.
    ASSERT_EQ(lines.size(), 2u);
    // Kept with its counters; the flag follows the new status (pong needs no files: available).
    EXPECT_EQ(lines[0], "0" + played.substr(1) + "0");
    EXPECT_THAT(lines[1], HasSubstr("|pacman|"));

    SettingsStore settings(folder.dir / "ini" / "kestrune.ini");
    ASSERT_TRUE(settings.load());
    // The favourite's own key must go along with the count, or the section would contradict
    // itself.
    EXPECT_FALSE(settings.keyExists("favorites", "pong"));
    EXPECT_EQ(settings.readText("favorites", "count"), "0");
    EXPECT_THAT(settings.readText("kestruneui", "mameversion"),
                HasSubstr("M.A.M.E. build : 0.251 (Debian 0.251+dfsg.1-1) - Rom Scan Date: "));
    EXPECT_THAT(settings.readText("kestruneui", "roms"), ::testing::EndsWith("/2"));
    EXPECT_EQ(settings.readText("kestruneui", "keepfav"), "1"); // the rest stays as it was
}

// Without a hashpath line in mame.ini the software lists come from the folder the emulator's
// own configuration names (its -showconfig).
TEST(KestruneAudit, ReadsTheSoftwareListsOfTheInstalledHashFolder)
{
    Folder folder;
    // The space in the name is deliberate: the path has to be quoted in the printed configuration
    // and read back whole.
    const fs::path hash = folder.dir / "installed hash";
    fs::create_directories(hash);
    fs::copy_file(fs::path(KESTRUNE_SOURCE_DIR) / "tests" / "data" / "hash" / "mtx_cart.xml", hash / "mtx_cart.xml");
    std::string list(kList);
    // find stops at the first closing tag, which is pong's, so the software list belongs to pong.
    // The last check of this test relies on that with its "pong|mtx_cart|original|" line.
    list.insert(list.find("\t</machine>"), "\t\t<softwarelist tag=\"cart_list\" name=\"mtx_cart\" status=\"original\"/>\n");
    test::writeFile(folder.dir / "list.xml", list);
    // This script answers -showconfig too. The doubled backslashes leave \n in the script for the
    // shell's printf to turn into line breaks. The mame.ini from Folder has only a rompath, so the
    // hash folder can come from nowhere but this output.
    test::writeFile(folder.dir / "mame",
                    "#!/bin/sh\ncase \"$1\" in\n-listxml) exec cat \"$(dirname \"$0\")/list.xml\" ;;\n"
                    "-showconfig) printf 'readconfig                1\\nrompath                   roms\\n"
                    "hashpath                  \"" + hash.string() + "\"\\n' ;;\n*) exit 3 ;;\nesac\n");
    fs::permissions(folder.dir / "mame", fs::perms::owner_all);
    const test::ProgramRun run = test::runProgram(kTool, {folder.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.err, HasSubstr("Reading software lists..."));
    EXPECT_THAT(run.out, HasSubstr("Software items: 8\n"));
    EXPECT_THAT(test::readFile(folder.dir / "ini" / "software.dat"), HasSubstr("mtx_cart|node||MTX Node Ring|"));
    EXPECT_EQ(test::readFile(folder.dir / "ini" / "softwarelists.dat"), "pong|mtx_cart|original|\r\n");
}

TEST(KestruneAudit, SavedListIsKeptAndAFailedStartChangesNothing)
{
    Folder folder;
    const fs::path saved = folder.dir / "saved.xml";
    test::writeFile(saved, kList);
    // With the emulator gone, the run can succeed only from the saved list.
    fs::remove(folder.dir / "mame");
    const test::ProgramRun fromList = test::runProgram(kTool, {"--list", saved.string(), folder.path()});
    ASSERT_EQ(fromList.exitCode, 0) << fromList.err;
    // The saved list belongs to the user and must survive, unlike the work file roms.dat.
    EXPECT_TRUE(fs::exists(saved));
    EXPECT_THAT(fromList.out, HasSubstr("Games: 2\n"));

    // An emulator whose interpreter does not exist cannot be started.
    test::writeFile(folder.dir / "mame", "#!/nonexistent/interpreter\n");
    // The file is executable, so the start fails on its interpreter and not on its permissions.
    fs::permissions(folder.dir / "mame", fs::perms::owner_all);
    // The run from the saved list has just filled the database, so there is real content to lose.
    const std::string before = test::readFile(folder.dir / "ini" / "kestrune.dat");
    const test::ProgramRun broken = test::runProgram(kTool, {folder.path()});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_THAT(broken.err, HasSubstr("cannot start"));
    EXPECT_EQ(test::readFile(folder.dir / "ini" / "kestrune.dat"), before);
    EXPECT_FALSE(fs::exists(folder.dir / "roms.dat"));
}

TEST(KestruneAudit, RefusesADatabaseItCannotReadAndLeavesNoWorkFile)
{
    Folder folder;
    fs::create_directories(folder.dir / "ini" / "kestrune.dat"); // reading a folder fails, also for root
    const test::ProgramRun run = test::runProgram(kTool, {folder.path()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr("the game database was not changed"));
    // The database is checked before the emulator is started, so the user does not wait for a long
    // listing that could not be saved.
    EXPECT_THAT(run.err, ::testing::Not(HasSubstr("Getting info from Mame...")));
    EXPECT_TRUE(fs::is_directory(folder.dir / "ini" / "kestrune.dat"));
    EXPECT_FALSE(fs::exists(folder.dir / "roms.dat"));
}

// An emulator that hangs half way through its list: the tool stops it (with what it started)
// once it has written nothing for the time given, and leaves the database and settings alone.
TEST(KestruneAudit, AnEmulatorThatHangsIsStoppedAndChangesNothing)
{
    Folder folder;
    const test::ProgramRun first = test::runProgram(kTool, {folder.path()});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::string before = test::readFile(folder.dir / "ini" / "kestrune.dat");
    // 300 bytes are the start of the list but not its end, so the tool has something to read
    // before the silence begins. exec keeps the process number that the shell wrote with $$, so
    // hung.pid names the sleeping process itself.
    test::writeFile(folder.dir / "mame", "#!/bin/sh\nhead -c 300 \"$(dirname \"$0\")/list.xml\"\n"
                                         "echo $$ > \"$(dirname \"$0\")/hung.pid\"\nexec sleep 1000\n");
    fs::permissions(folder.dir / "mame", fs::perms::owner_all);

    // One second of silence is enough for the test; the script would otherwise sleep for 1000.
    const test::ProgramRun hung = test::runProgram(kTool, {"--timeout", "1", folder.path()});
    EXPECT_EQ(hung.exitCode, 1);
    EXPECT_THAT(hung.err, HasSubstr("wrote nothing for 1 seconds and was stopped"));
    EXPECT_EQ(test::readFile(folder.dir / "ini" / "kestrune.dat"), before);
    EXPECT_FALSE(fs::exists(folder.dir / "roms.dat"));
    // The hung program is gone, not left running.
    const std::string pid = test::readFile(folder.dir / "hung.pid");
    ASSERT_FALSE(pid.empty());
    // The number is cut at its line break, so "123\n" gives /proc/123/cmdline. Linux removes that
    // entry only once the process has ended and been reaped.
    EXPECT_FALSE(fs::exists("/proc/" + pid.substr(0, pid.find('\n')) + "/cmdline"));

    // A time that is not a number counts as wrong usage, hence 2 and not 1.
    EXPECT_EQ(test::runProgram(kTool, {"--timeout", "soon", folder.path()}).exitCode, 2);
}

// Stopped by a signal while the emulator lists its machines (Ctrl+C, a service manager's
// SIGTERM, a closed terminal's SIGHUP), the tool stops the emulator with it, removes its work file
// and leaves the database as it was.
TEST(KestruneAudit, AStopSignalStopsTheEmulatorAndChangesNothing)
{
    Folder folder;
    ASSERT_EQ(test::runProgram(kTool, {folder.path()}).exitCode, 0);
    const std::string before = test::readFile(folder.dir / "ini" / "kestrune.dat");
    test::writeFile(folder.dir / "mame", "#!/bin/sh\nhead -c 300 \"$(dirname \"$0\")/list.xml\"\n"
                                         "echo $$ > \"$(dirname \"$0\")/hung.pid\"\nexec sleep 1000\n");
    fs::permissions(folder.dir / "mame", fs::perms::owner_all);

    // The rounds share one folder and one "before" text, so damage done by any of the signals
    // shows in the comparison.
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        // Without this the wait below would find the number from the previous round and send the
        // signal too early.
        fs::remove(folder.dir / "hung.pid");
        // runProgram hands back a finished run, but this test needs the process number while the
        // tool is still running, so it forks by itself.
        const pid_t tool = ::fork();
        if (tool == 0) {
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDERR_FILENO);
            ::dup2(quiet, STDOUT_FILENO);
            ::execl(kTool.c_str(), kTool.c_str(), "--timeout", "0", folder.path().c_str(), nullptr);
            ::_exit(127);
        }
        // This has to come before the kill: a failed fork returns -1, and kill with -1 signals
        // every process the user may signal.
        ASSERT_GT(tool, 0);
        // Waits at most 1000 times 10 ms, about ten seconds. It looks for text and not just for
        // the file, because the shell creates the file a moment before it writes the number.
        for (int i = 0; i < 1000 && test::readFile(folder.dir / "hung.pid").empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const std::string pid = test::readFile(folder.dir / "hung.pid");
        ASSERT_FALSE(pid.empty()) << "the emulator did not start";
        ::kill(tool, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(tool, &status, 0), tool);
        // A signal left to its default action would end the tool without a normal exit and without
        // cleaning up. A normal exit shows that the tool caught the signal.
        ASSERT_TRUE(WIFEXITED(status)) << strsignal(signal) << ": the tool was killed, not stopped";
        // The shell's convention for a signal: 143 for SIGTERM (15), 129 for SIGHUP (1) and 130
        // for SIGINT (2).
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal) << strsignal(signal);
        // waitpid has returned, so the tool has ended by now and the emulator must already be
        // gone, with no further grace time.
        EXPECT_FALSE(fs::exists("/proc/" + pid.substr(0, pid.find('\n')) + "/cmdline"))
            << strsignal(signal) << ": the emulator was left running";
        EXPECT_FALSE(fs::exists(folder.dir / "roms.dat")) << strsignal(signal);
        EXPECT_EQ(test::readFile(folder.dir / "ini" / "kestrune.dat"), before) << strsignal(signal);
    }
}

// A rompath whose value is a lone double quote once crashed the tool before it saved anything.
TEST(KestruneAudit, ALoneQuoteAsRompathIsNoFolderAndNoCrash)
{
    Folder folder;
    // After the spaces the value is a single character that is both opening and closing quote, so
    // taking one off each end would remove more than there is.
    test::writeFile(folder.dir / "mame.ini", "rompath                   \"\r\n");
    const test::ProgramRun run = test::runProgram(kTool, {folder.path()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The audit still goes through to its totals: without a usable rom folder both games are
    // listed all the same.
    EXPECT_THAT(run.out, HasSubstr("Games: 2\n"));
}

} // namespace
} // namespace kestrune
