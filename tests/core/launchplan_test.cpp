/*
 * Checks the rules around starting the emulator: how command lines are put together, how play
 * count and play time are added up, how start-up events change the window state, and which ini
 * file, recording and software note belong to a game. The arithmetic and text rules run from
 * tables of input and expected result. The file lookups work on a temporary folder that is filled
 * step by step, so their checks depend on the files written just before them. There, a name that
 * cannot be used gives an empty optional, or false from a write.
 */
#include "core/emulator/emulatorstartupinfo.h"
#include "core/emulator/launchplan.h"
#include "core/emulator/recordingfile.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <functional>

namespace kestrune {
namespace {

using test::TempDir;
using test::writeFile;

TEST(CommandLines, TextsAsTheConsoleShowsThem)
{
    struct Case
    {
        const char *name;
        std::string text;
        std::string expected;
    };
    // The extra line stands between two blanks of its own, so an empty one leaves both:
    // "mame.exe", blank, nothing, blank, pacman. It is not tidied either, as the two blanks inside
    // "-video none  -sound none" survive.
    const std::vector<Case> cases = {
        {"plain start, empty extra line: two blanks", GameCommandLine("mame.exe", "", StartArguments("pacman", false)),
         "\"mame.exe\"  pacman"},
        {"recording start", GameCommandLine("mame.exe", "", StartArguments("pacman", true)),
         "\"mame.exe\"  pacman -rec pacman"},
        {"extra line verbatim", GameCommandLine("mame", "-video none  -sound none", StartArguments("pong", false)),
         "\"mame\" -video none  -sound none pong"},
        {"recording title is the whole game part", StartArguments("pong", true), "pong -rec pong"},
        {"playback: one blank, no extra line", PlaybackCommandLine("mame.exe", PlaybackArguments("pacman")),
         "\"mame.exe\" -playback pacman"},
        {"playback of an older recording name", PlaybackCommandLine("mame", PlaybackArguments("pong.inp")),
         "\"mame\" -playback pong.inp"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.text, c.expected) << c.name;
}

TEST(IncrementPlayed, UnsignedSixteenBit)
{
    // The count wraps at 65536: "65535" goes to "0", and "-1" is taken as 65535, so it goes to "0"
    // as well. Text that is not a number from its first to its last character, even by one leading
    // blank, gives no count.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"0", "1"}, {"41", "42"}, {"32767", "32768"}, {"65535", "0"}, {"-1", "0"},
        {"", std::nullopt}, {"1x", std::nullopt}, {" 1", std::nullopt},
    };
    for (const auto &[played, next] : cases)
        EXPECT_EQ(IncrementPlayed(played), next) << "'" << played << "'";
}

TEST(PlayTime, Arithmetic)
{
    struct Case
    {
        std::string before;
        std::uint64_t elapsed;
        std::string after;
    };
    // Elapsed time is in milliseconds and only whole seconds are added: 1999 adds one, 999 adds
    // none. Hours have at least two digits and grow beyond them, so 99:59:59 plus one second is
    // 100:00:00. "12:34:56:00" is read by its first eight characters, 12:34:56, and four seconds
    // make 12:35:00.
    const std::vector<Case> cases = {
        {"00:00:00", 90000, "00:01:30"},
        {"00:00:00", 1999, "00:00:01"},
        {"09:59:59", 1000, "10:00:00"},
        {"99:59:59", 1000, "100:00:00"},
        {"100:00:00", 3600000, "101:00:00"},
        {"1234:05:06", 999, "1234:05:06"},
        // Not split at the colons, but read at the fixed positions: the total stays.
        {"00:01:30 ", 30000, "00:02:00"},
        {"00-01-30", 30000, "00:02:00"},
        {"12:34:56:00", 4000, "12:35:00"},
    };
    for (const auto &c : cases) {
        const PlayTimeSum sum = SumPlayTime(c.before, c.elapsed);
        EXPECT_TRUE(sum.readable) << c.before;
        EXPECT_EQ(sum.playtime, c.after) << c.before << " + " << c.elapsed;
        // AddPlayTime must give the same text as SumPlayTime, just without saying whether the
        // total was readable.
        EXPECT_EQ(AddPlayTime(c.before, c.elapsed), c.after);
    }
}

// A total that reads neither way is the player's, not ours to replace by one run: it stays as
// stored, nothing is added, and the caller learns that it could not be read.
TEST(PlayTime, UnreadableTotalIsKept)
{
    for (const char *stored : {"", "garbage", "1:2", "1h 30m", "00:01", "0a:01:30", "12:34:"}) {
        const PlayTimeSum sum = SumPlayTime(stored, 61000);
        EXPECT_FALSE(sum.readable) << stored;
        EXPECT_EQ(sum.playtime, stored);
        EXPECT_EQ(AddPlayTime(stored, 61000), stored);
    }
}

TEST(PlayTime, FormatAndParse)
{
    EXPECT_EQ(FormatPlayTime(0), "00:00:00");
    EXPECT_EQ(FormatPlayTime(360000000), "100:00:00");
    EXPECT_EQ(ParsePlayTime("12:34:56"), 12 * 3600000ULL + 34 * 60000ULL + 56000ULL);
    EXPECT_EQ(ParsePlayTime("100:00:00"), 360000000ULL);
    EXPECT_EQ(ParsePlayTime("01.02.03"), 3600000ULL + 2 * 60000ULL + 3000ULL);
    // "01.02.03" above passes because its digits sit at the fixed positions of an eight-character
    // total. "+1:00:00" has that length too, but a sign where a digit belongs.
    for (const char *bad : {"", "12:34", "12::56", "1a:00:00", "12:34:", "+1:00:00"})
        EXPECT_EQ(ParsePlayTime(bad), std::nullopt) << bad;
}

TEST(PlayTime, TicksWrapAsUnsigned32Bit)
{
    // The tick counter starts again at 0 after 0xFFFFFFFF. From 0xFFFFFF00 there are 0x100 ticks
    // to the wrap and 0x100 after it, 0x200 together, which unsigned 32-bit subtraction gives
    // without a special case.
    EXPECT_EQ(TicksBetween(0xFFFFFF00u, 0x00000100u), 0x200u);
    EXPECT_EQ(TicksBetween(1000, 3500), 2500u);
}

// Each event changes only the fields it names; the table runs them in order on one info.
TEST(EmulatorStartupInfo, EventsInOrder)
{
    struct Step
    {
        const char *event;
        std::function<void(EmulatorStartupInfo &)> apply;
        EmulatorStartupInfo expected;
    };
    EmulatorStartupInfo initial;
    EXPECT_EQ(initial, (EmulatorStartupInfo{"", ShowState::hidden, true, true, true, 350, 50, true}));
    // The expected value is the whole state after the step, including what earlier steps left
    // behind. The 600 and 400 set by the first step, for example, survive both renderer steps
    // until the preferences put 350 and 50 back.
    const std::vector<Step> steps = {
        {"program start with showcommand", StartupShowCommand, {"", ShowState::normal, true, false, true, 600, 400, false}},
        {"start with renderer None", [](auto &i) { RendererStartup(i, true); },
         {"", ShowState::normal, false, false, true, 600, 400, false}},
        {"start with another renderer", [](auto &i) { RendererStartup(i, false); },
         {"", ShowState::hidden, true, true, true, 600, 400, true}},
        {"preferences with Show Commandline", [](auto &i) { PreferencesShowCommand(i, true); },
         {"", ShowState::normal, true, false, true, 350, 50, false}},
        {"preferences without", [](auto &i) { PreferencesShowCommand(i, false); },
         {"", ShowState::hidden, true, true, true, 350, 50, true}},
        {"window 1", [](auto &i) { ApplyWindowOption(i, std::string("1"), false); },
         {"", ShowState::normal, true, true, true, 350, 50, true}},
        {"no window line keeps the state", [](auto &i) { ApplyWindowOption(i, std::nullopt, false); },
         {"", ShowState::normal, true, true, true, 350, 50, true}},
        {"window 0", [](auto &i) { ApplyWindowOption(i, std::string("0"), false); },
         {"", ShowState::hidden, true, true, true, 350, 50, true}},
        {"window Error with Show Commandline", [](auto &i) { ApplyWindowOption(i, std::string("Error"), true); },
         {"", ShowState::normal, true, true, true, 350, 50, true}},
    };
    // One info goes through the whole table and is not reset, so a row moved or removed changes
    // what the rows after it must expect.
    EmulatorStartupInfo info;
    for (const auto &step : steps) {
        step.apply(info);
        EXPECT_EQ(info, step.expected) << step.event;
    }
}

TEST(WindowOption, FirstWindowLineOfTheGameFileDecides)
{
    TempDir dir;
    const std::string front = dir.path().string() + "/";
    const std::string ini = (dir / "ini").string();
    writeFile(dir / "mame.ini", "window                  1\r\n");
    EXPECT_EQ(*WindowOptionFile(front, ini, "pong"), dir / "mame.ini");
    // The game's own ini wins as soon as it exists, even though this one has no window line;
    // mame.ini was chosen above because there was none yet.
    writeFile(dir / "ini" / "pong.ini", "throttle                1\r\n");
    EXPECT_EQ(*WindowOptionFile(front, ini, "pong"), dir / "ini" / "pong.ini");
    EXPECT_EQ(WindowOptionFile(front, ini, "../pong"), std::nullopt);

    EXPECT_EQ(WindowOptionValue({"throttle                1"}), std::nullopt)
        << "the game's file is not completed from mame.ini";
    // The comment line is passed over, then "windowed" counts because it begins with "window", so
    // its 0 is the answer and the 1 below it is not reached.
    EXPECT_EQ(WindowOptionValue({"# window               1", "windowed                0", "window                  1"}),
              std::optional<std::string>("0"));
    EXPECT_EQ(WindowOptionValue({"Window                  1"}), std::nullopt);
}

TEST(FindRecording, BothNamesAndOnlyPlainOnes)
{
    TempDir dir;
    const std::string inp = dir.path().string();
    EXPECT_EQ(FindRecording(inp, "pong"), std::nullopt);
    writeFile(dir / "pong", "x");
    EXPECT_EQ(FindRecording(inp, "pong"), std::optional<std::string>("pong"));
    writeFile(dir / "pong.inp", "x");
    // With both files there, the name with .inp comes first; the bare "pong" was found above
    // because it stood alone.
    EXPECT_EQ(FindRecording(inp, "pong"), std::optional<std::string>("pong.inp"));
    std::filesystem::create_directories(dir / "folder");
    EXPECT_EQ(FindRecording(inp, "folder"), std::nullopt);
    EXPECT_EQ(FindRecording(inp, ".."), std::nullopt);
    // A recording beside it whose name is no set name is never looked at.
    writeFile(dir / "a b.inp", "x");
    writeFile(dir / "-rec.inp", "x");
    EXPECT_EQ(FindRecording(inp, "a b"), std::nullopt);
    EXPECT_EQ(FindRecording(inp, "-rec"), std::nullopt);
    EXPECT_EQ(FindRecording("", "pong"), std::nullopt);
}

// The item a recording was made with, kept beside it: written and removed by the recording
// runs, and read back only when it is a set name the machine's lists hold.
TEST(RecordingSoftware, KeptBesideTheRecordingAndCheckedOnTheWayBack)
{
    TempDir dir;
    const std::string inp = (dir / "inp").string();
    // Answers whether the machine's lists hold an item. RecordedSoftware asks it on reading, so a
    // note that was valid when written can be refused once the lists change.
    const auto offered = [](std::string_view item) { return item == "kestrune" || item == "other"; };
    EXPECT_EQ(RecordedSoftware(inp, "a2600", offered), std::nullopt) << "no side file: the plain machine";

    ASSERT_TRUE(KeepRecordingSoftware(inp, "a2600", "kestrune")) << "the folder is made when missing";
    EXPECT_EQ(test::readFile(dir / "inp" / "a2600.software"), "kestrune\r\n");
    EXPECT_EQ(RecordedSoftware(inp, "a2600", offered), std::optional<std::string>("kestrune"));
    EXPECT_EQ(FindRecording(inp, "a2600"), std::nullopt) << "the side file is no recording";
    EXPECT_EQ(RecordedSoftware(inp, "a2600", [](std::string_view) { return false; }), std::nullopt)
        << "an item the lists no longer hold";
    EXPECT_EQ(RecordedSoftware(inp, "a2600", {}), std::nullopt);
    ASSERT_TRUE(KeepRecordingSoftware(inp, "a2600", "other"));
    EXPECT_EQ(RecordedSoftware(inp, "a2600", offered), std::optional<std::string>("other")) << "replaced";

    // A recording of the plain machine removes the note; removing a missing one is no fault.
    ASSERT_TRUE(KeepRecordingSoftware(inp, "a2600", ""));
    EXPECT_FALSE(std::filesystem::exists(dir / "inp" / "a2600.software"));
    EXPECT_TRUE(KeepRecordingSoftware(inp, "a2600", ""));

    // Names that would become other arguments or paths are neither written nor read.
    for (const std::string &item : std::vector<std::string>{"a b", "-cfg_directory", "../x", "kestrune;x", std::string(65, 'a')})
        EXPECT_FALSE(KeepRecordingSoftware(inp, "a2600", item)) << item;
    EXPECT_FALSE(KeepRecordingSoftware(inp, "..", "kestrune"));
    EXPECT_FALSE(KeepRecordingSoftware("", "a2600", "kestrune"));
    // This predicate agrees to everything, so the refusals below come from the check of the text
    // itself. Length is part of that check: 300 plain letters are refused.
    const auto anything = [](std::string_view) { return true; };
    for (const std::string &text : std::vector<std::string>{"-cfg_directory /tmp\r\n", "a b\r\n", "../../etc\r\n", "", "\r\n",
                                   std::string(300, 'a')}) {
        // Written directly, past the check KeepRecordingSoftware makes: the reader must not rely
        // on the note having come from it.
        writeFile(dir / "inp" / "a2600.software", text);
        EXPECT_EQ(RecordedSoftware(inp, "a2600", anything), std::nullopt) << text;
    }
    writeFile(dir / "inp" / "a2600.software", " kestrune \nsecond\n");
    EXPECT_EQ(RecordedSoftware(inp, "a2600", anything), std::optional<std::string>("kestrune")) << "the first line, trimmed";
    EXPECT_EQ(RecordedSoftware(inp, "..", anything), std::nullopt);
}

} // namespace
} // namespace kestrune
