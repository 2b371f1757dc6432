/*
 * Exercises the text form of the game database, in which one game is one line of fields split by a
 * vertical bar. The line helper builds such a line, ParseGameLine turns it into a record, and
 * FullGameLine or UpdateGameLine turns a record back into text. The later tests work on a whole
 * list of lines: finding a set by name, updating its line in place, and loading and saving the
 * list as a file. The tests share no state, since each builds its own lines or temporary folder.
 */
#include "core/database/gamedatabase.h"
#include "core/database/gameinfo.h"

#include "tempdir.h"

#include <gtest/gtest.h>

namespace kestrune {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

// A line as the builder writes it; fields are given from description to status.
std::string line(const std::string &flag, const std::string &description, const std::string &year,
                 const std::string &romname, const std::string &status, const std::string &cloneof = "",
                 const std::string &played = "0", const std::string &playtime = "00:00:00")
{
    // This makes 25 fields with 24 separators between them. The empty field after the year is the
    // BIOS, and the set name and status come last, so one separator too many in an early field
    // shifts both.
    return flag + "|" + description + "|Namco|Maze|" + year + "||Mono|Raster|224x288|Vertical (90°)|Joy4way|60.606061|"
           "Good|Good|good|good|good|0.36|pacman.c|1|" + played + "|" + playtime + "|" + cloneof + "|" + romname + "|" + status;
}

TEST(GameLine, ParsesEveryFieldInLineOrder)
{
    const Tgameinfo g = ParseGameLine(line("0", "Pac-Man (Midway)", "1980", "pacman", "0", "puckman", "3", "00:10:05"));
    EXPECT_EQ(g.availability, "0");
    EXPECT_EQ(g.description, "Pac-Man (Midway)");
    EXPECT_EQ(g.manufacturer, "Namco");
    EXPECT_EQ(g.category, "Maze");
    EXPECT_EQ(g.year, "1980");
    EXPECT_EQ(g.bios, "");
    EXPECT_EQ(g.sound, "Mono");
    EXPECT_EQ(g.video, "Raster");
    EXPECT_EQ(g.resolution, "224x288");
    EXPECT_EQ(g.orientation, "Vertical (90°)");
    EXPECT_EQ(g.controltype, "Joy4way");
    EXPECT_EQ(g.frequency, "60.606061");
    EXPECT_EQ(g.driverstatus, "Good");
    EXPECT_EQ(g.emulation, "Good");
    EXPECT_EQ(g.colorstatus, "good");
    EXPECT_EQ(g.veradded, "0.36");
    EXPECT_EQ(g.sourcefile, "pacman.c");
    EXPECT_EQ(g.players, "1");
    EXPECT_EQ(g.played, "3");
    EXPECT_EQ(g.playtime, "00:10:05");
    EXPECT_EQ(g.cloneof, "puckman");
    EXPECT_EQ(g.romname, "pacman");
    EXPECT_EQ(g.status, "0");
    EXPECT_EQ(g.iconindex, 0);
    EXPECT_EQ(StatusText(g.status), "OK");
}

TEST(GameLine, EdgeCasesOfTheLineFormat)
{
    struct Case
    {
        std::string text;
        std::string year, romname, status;
    };
    const Case cases[] = {
        {line("0", "Q", "19??", "q", "1"), "19??", "q", "1"},
        {line("1", "Long", "1983 (proto)", "long", "2"), "1983", "long", "2"},
        // An extra separator in a field shifts the rest; the excess lands in the status.
        {line("0", "A|B", "1981", "ab", "0"), "Maze", "", "ab|0"},
        {"", "", "", ""},
        {"0", "", "", ""},
        {"0|only a description", "", "", ""},
    };
    for (const auto &c : cases) {
        const Tgameinfo g = ParseGameLine(c.text);
        EXPECT_EQ(g.year, c.year) << c.text;
        EXPECT_EQ(g.romname, c.romname) << c.text;
        EXPECT_EQ(g.status, c.status) << c.text;
    }
    // The whole status text has to match a known code, so the shifted "ab|0" gives no text
    // although it ends in a valid "0".
    EXPECT_EQ(StatusText("ab|0"), "");
    EXPECT_EQ(StatusText("7"), "");
    EXPECT_EQ(StatusText("6"), "Bad CHD");
    EXPECT_EQ(StatusText("1"), "No good dump known");
}

TEST(GameLine, FormatRoundTripsAndSetNameFieldIsBoundedBySeparators)
{
    // The year has exactly four characters; a longer one would be cut by the parse and the text
    // would not come back unchanged.
    const std::string text = line("1", "Galaga", "1981", "galaga", "3");
    EXPECT_EQ(FullGameLine(ParseGameLine(text)), text);
    // Both separators are part of the result, so looking for it in a line cannot hit a name that
    // merely starts or ends with galaga.
    EXPECT_EQ(SetNameField(text), "|galaga|");
    EXPECT_EQ(SetNameField("no separators"), "");
    EXPECT_EQ(FieldValue("Sega|Gremlin"), "Sega/Gremlin");
}

TEST(GameDatabase, UpdateKeepsTheFlagFindsTheExactSetAndCutsTheYear)
{
    // pacmanplus stands before pacman, so a search that accepted a prefix would stop at index 0
    // instead of 1.
    DatabaseList lines = {
        line("0", "Pac-Man Plus", "1982", "pacmanplus", "0"),
        line("1", "Pac-Man", "1980 (Midway)", "pacman", "2"),
        line("0", "Ms. Pac-Man", "1981", "mspacman", "0"),
    };
    Tgameinfo game = ParseGameLine(lines[1]);
    game.availability = "0"; // the record's own flag is not written back
    game.played = "1";
    game.playtime = "00:00:42";
    EXPECT_EQ(UpdateGameLine(lines, game), 1);
    EXPECT_EQ(lines[1], line("1", "Pac-Man", "1980", "pacman", "2", "", "1", "00:00:42"));
    EXPECT_EQ(lines[0], line("0", "Pac-Man Plus", "1982", "pacmanplus", "0"));

    // Two of the names start with "pacm", yet a partial name must give -1.
    game.romname = "pacm";
    EXPECT_EQ(UpdateGameLine(lines, game), -1);
    EXPECT_EQ(FindGameLine(lines, "mspacman"), 2);

    // The current emulator lists more games than a signed 16-bit counter holds.
    DatabaseList many;
    // The names run from g0 to g39999, so each number equals its index. The lookup of g32768 below
    // is the first index past 32767, the signed 16-bit maximum.
    for (int i = 0; i < 40000; ++i)
        many.push_back(line("0", "Game", "1990", "g" + std::to_string(i), "0"));
    Tgameinfo last = ParseGameLine(many.back());
    last.played = "7";
    EXPECT_EQ(UpdateGameLine(many, last), 39999);
    EXPECT_EQ(ParseGameLine(many.back()).played, "7");
    EXPECT_EQ(FindGameLine(many, "g32768"), 32768);
}

TEST(GameDatabase, LoadCreatesAMissingFileAndSaveWritesCrLfAtomically)
{
    TempDir dir;
    // The leftover entry proves that a load replaces the list and does not append to it.
    DatabaseList lines = {"x"};
    const auto path = DatabasePath(dir.path());
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(LoadDatabase(path, lines));
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(std::filesystem::exists(path));

    // The three lines end in LF, CRLF and nothing at all. The load accepts each and keeps no
    // carriage return; the save then ends every line with CRLF, the last one included.
    writeFile(path, "a|1\nb|2\r\nc|3");
    ASSERT_TRUE(LoadDatabase(path, lines));
    EXPECT_EQ(lines, (DatabaseList{"a|1", "b|2", "c|3"}));
    ASSERT_TRUE(SaveDatabase(path, lines));
    EXPECT_EQ(readFile(path), "a|1\r\nb|2\r\nc|3\r\n");

    // A save that cannot write leaves the old file whole and says why.
    test::blockAtomicWrite(path);
    EXPECT_FALSE(SaveDatabase(path, {"new"}, nullptr));
    EXPECT_EQ(readFile(path), "a|1\r\nb|2\r\nc|3\r\n");

    // A folder that is gone: the save fails and says so.
    std::string error;
    // The folder was never created, and the save does not create it.
    EXPECT_FALSE(SaveDatabase(dir / "gone" / "kestrune.dat", lines, &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace kestrune
