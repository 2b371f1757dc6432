/*
 * Checks four rules: resetting the counters in database lines, the cycle interval, the folders
 * shown from mame.ini, and which file may be chosen as emulator. The two resets change the lines
 * in place and return how many they changed, while the other rules return their result as a value.
 * The folder and emulator rules run against a temporary directory.
 */
#include "core/database/playcounters.h"
#include "core/settings/preferencerules.h"

#include "tempdir.h"

#include <gtest/gtest.h>

namespace kestrune {
namespace {

namespace fs = std::filesystem;

TEST(PlayCounters, ResetsCountFromTheEndAndKeepEveryOtherByte)
{
    // The description holds separators of its own (older lines did), and a field value may be
    // empty: counting from the start would hit the wrong field.
    DatabaseList lines{
        "1|Pac|Man|Namco|Maze|1980|||||||||||||.37|pacman.c|1P|12|01:02:03||pacman|1",
        "0|Galaga|Namco||1981|3|2|00:10:00|galaga||5",
        "1|no|counters|here",
        "",
    };
    const DatabaseList before = lines;
    // The count is the fifth field from the end and the time the fourth: in "2|00:10:00|galaga||5"
    // that is 2 and 00:10:00. The result is the number of lines changed, so the line with four
    // fields and the empty one are not in it.
    EXPECT_EQ(ResetPlayCounters(lines), 2u);
    EXPECT_EQ(lines[0], "1|Pac|Man|Namco|Maze|1980|||||||||||||.37|pacman.c|1P|0|01:02:03||pacman|1");
    EXPECT_EQ(lines[1], "0|Galaga|Namco||1981|3|0|00:10:00|galaga||5");
    EXPECT_EQ(lines[2], before[2]);
    EXPECT_EQ(lines[3], before[3]);

    EXPECT_EQ(ResetTimeCounters(lines), 2u);
    EXPECT_EQ(lines[0], "1|Pac|Man|Namco|Maze|1980|||||||||||||.37|pacman.c|1P|0|00:00:00||pacman|1");
    EXPECT_EQ(lines[1], "0|Galaga|Namco||1981|3|0|00:00:00|galaga||5");
    // A second reset finds nothing to change.
    EXPECT_EQ(ResetPlayCounters(lines), 0u);
    DatabaseList empty;
    EXPECT_EQ(ResetTimeCounters(empty), 0u);
}

TEST(CycleInterval, SecondsOrTwoSecondsForAnythingElse)
{
    struct Case {
        const char *text;
        int ms;
    };
    // The number is in seconds and blanks around it are ignored. 99999999999 does not fit a 32-bit
    // int and takes the two-second default like the other unusable texts.
    for (const Case &c : {Case{"2", 2000}, Case{"9", 9000}, Case{" 5 ", 5000}, Case{"", 2000}, Case{"abc", 2000},
                          Case{"0", 2000}, Case{"-3", 2000}, Case{"3x", 2000}, Case{"99999999999", 2000}}) {
        EXPECT_EQ(CycleIntervalMs(c.text), c.ms) << c.text;
    }
}

TEST(ShownEmulatorFolders, FromMameIniOrTheFallbackWhenItCannotBeRead)
{
    test::TempDir dir;
    const std::string front = dir.path().string() + "/";
    EmulatorFolders current;
    current.rompath = "/old/roms";
    current.snapshot_directory = "/snaps";
    current.fontpath = "/old/font";

    bool unreadable = false;
    // There is no mame.ini yet. The second pass starts from the result of the first, so the
    // fallback must give the same folders again and not build on its own values. The snapshot
    // folder is not replaced by it.
    for (int showing = 0; showing < 2; ++showing) {
        const EmulatorFolders shown = ReadShownEmulatorFolders(dir / "mame.ini", front, current, &unreadable);
        EXPECT_TRUE(unreadable);
        EXPECT_EQ(shown.rompath, front + "roms");
        EXPECT_EQ(shown.fontpath, front + "font");
        EXPECT_EQ(shown.cheatpath, front + "cheat");
        EXPECT_EQ(shown.ctrlrpath, front + "ctrl");
        EXPECT_EQ(shown.state_directory, front + "sta");
        EXPECT_EQ(shown.snapshot_directory, "/snaps");
        current = shown;
    }

    test::writeFile(dir / "mame.ini",
                    "rompath                  \"/games/roms;/more roms\"\r\n"
                    "samplepath               /games/samples\r\n"
                    "cfg_directory            cfg\r\n"
                    "\x01\x02garbage\xff\r\n"
                    "ROMPATH                  /ignored\r\n");
    // The flag is still true from the loop, so the call has to set it to false itself. Quotes
    // around a value go, a line of garbage is skipped, and ROMPATH does not override rompath
    // because names are matched exactly.
    const EmulatorFolders shown = ReadShownEmulatorFolders(dir / "mame.ini", front, current, &unreadable);
    EXPECT_FALSE(unreadable);
    EXPECT_EQ(shown.rompath, "/games/roms;/more roms");
    EXPECT_EQ(shown.samplepath, "/games/samples");
    EXPECT_EQ(shown.cfg_directory, "cfg");
    // Folders without a line keep what they had.
    EXPECT_EQ(shown.fontpath, front + "font");
}

TEST(EmulatorChoiceRule, OnlyAFileInTheFrontEndFolderAndNoMame32)
{
    test::TempDir dir;
    const fs::path front = dir / "Front";
    fs::create_directories(front / "sub");
    fs::create_directories(dir / "front");
    fs::create_symlink(front, dir / "link");
    struct Case {
        fs::path chosen;
        EmulatorChoice::Verdict verdict;
        const char *fileName;
    };
    // No emulator file is ever created, so the verdict comes from the path and the name. The
    // folder is compared after ".." and links are resolved, which lets "link/mame" through. The
    // mame32 test goes by the start of the name in upper or lower case, so MAME32.EXE and
    // mame32pp.exe both fall under it.
    for (const Case &c : {Case{front / "mame", EmulatorChoice::Accepted, "mame"},
                          Case{front / "MameP", EmulatorChoice::Accepted, "MameP"},
                          Case{front / "sub" / ".." / "mame", EmulatorChoice::Accepted, "mame"},
                          Case{dir / "link" / "mame", EmulatorChoice::Accepted, "mame"},
                          Case{front / "MAME32.EXE", EmulatorChoice::Mame32, ""},
                          Case{front / "mame32pp.exe", EmulatorChoice::Mame32, ""},
                          Case{front / "mame32", EmulatorChoice::Mame32, ""},
                          Case{front / "sub" / "mame", EmulatorChoice::OutsideFrontEnd, ""},
                          // Linux folder names are case-sensitive: Front is not front.
                          Case{dir / "front" / "mame", EmulatorChoice::OutsideFrontEnd, ""},
                          Case{"/usr/games/mame", EmulatorChoice::OutsideFrontEnd, ""}}) {
        SCOPED_TRACE(c.chosen.string());
        const EmulatorChoice choice = CheckEmulatorChoice(c.chosen, front.string() + "/");
        EXPECT_EQ(choice.verdict, c.verdict);
        EXPECT_EQ(choice.fileName, c.fileName);
    }
}

} // namespace
} // namespace kestrune
