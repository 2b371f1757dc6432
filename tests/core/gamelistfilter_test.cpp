/*
 * Checks how raw database lines become the rows of the game list. Helpers build the lines through
 * FullGameLine, the tests pass them with a FilterState and a SettingsStore to ListedGames, and the
 * resulting rows are compared by rom name or by line index. Where the list or the cursor takes a
 * shortcut, the expected result is worked out the slow way from SplitGameLine, so both must agree
 * even on malformed lines. The tests keep the lines unchanged for as long as they read a list
 * built from them, because rows refer back to lines by index.
 */
#include "core/gamelist/filterentry.h"
#include "core/gamelist/gamelinecursor.h"
#include "core/gamelist/listedgames.h"
#include "core/gamelist/listmode.h"
#include "core/gamelist/searchfield.h"
#include "core/settings/settingsstore.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

namespace kestrune {
namespace {

// A default Game passes the default filters, so a test line has to name only what sets it apart.
// Designated initialisers must follow the order in which the members are declared, so swapping two
// members here stops the lines that name both from compiling, for example those giving .driver and
// then .bios.
struct Game
{
    std::string rom = "";
    std::string description = "Some Game";
    std::string video = "Raster";
    // The two escapes are the UTF-8 bytes of the degree sign. A hex escape takes in every hex
    // digit that follows it, so the character after it must not be one; the closing bracket is
    // fine.
    std::string orientation = "Horizontal (0\xc2\xb0)";
    std::string driver = "galaxian.c";
    std::string bios = "";
    std::string cloneof = "";
    std::string status = "0";
    std::string emulation = "Good";
    std::string year = "1981";
    std::string manufacturer = "Namco";
};

// Fills a record and lets FullGameLine write it, so the order of the fields and the separators are
// the writer's own and are not repeated here. Members of Tgameinfo that are not set keep their
// defaults.
std::string lineOf(const Game &g)
{
    Tgameinfo r;
    r.romname = g.rom;
    r.description = g.description;
    r.video = g.video;
    r.orientation = g.orientation;
    r.sourcefile = g.driver;
    r.bios = g.bios;
    r.cloneof = g.cloneof;
    r.status = g.status;
    // Statuses "0" and "1" both count as available. That keeps two reasons for hiding a game
    // apart: "nodump" (status "1") is available and goes only through the no-good-dump switch,
    // while "missing" (status "2") gets the flag "1" and goes with the unavailable games.
    r.availability = (g.status == "0" || g.status == "1") ? "0" : "1";
    r.emulation = g.emulation;
    r.year = g.year;
    r.manufacturer = g.manufacturer;
    return FullGameLine(r);
}

// Each game after "raster" is named after what it is there to test. A rebuild keeps the order of
// the lines, so the expected lists repeat this order, and a game added here must also be added to
// the expected lists of the filters it passes.
DatabaseList fixture()
{
    return {
        lineOf({.rom = "raster"}),
        lineOf({.rom = "vector", .video = "Vector", .orientation = "Vertical (90\xc2\xb0)"}),
        lineOf({.rom = "novideo", .video = ""}),
        lineOf({.rom = "vert", .orientation = "Vertical (270\xc2\xb0)"}),
        lineOf({.rom = "ns1", .driver = "namcos1.c"}),
        lineOf({.rom = "ns11", .driver = "namcos11.c"}),
        lineOf({.rom = "ns12", .driver = "namcos12.c"}),
        lineOf({.rom = "zn1", .bios = "Cpzn1"}),
        lineOf({.rom = "zn1case", .bios = "cpzn1"}),
        lineOf({.rom = "s16", .driver = "system16.c"}),
        lineOf({.rom = "s16b", .driver = "segas16b.c"}),
        lineOf({.rom = "clone", .cloneof = "raster"}),
        lineOf({.rom = "nodump", .status = "1"}),
        lineOf({.rom = "missing", .status = "2"}),
        lineOf({.rom = "imperfect", .emulation = "Imperfect"}),
    };
}

// Reads the rows through count() and at(), the way a caller of the list would, so a comparison
// covers the number of rows, their order and the record cut for each one.
std::vector<std::string> listedRoms(const ListedGames &listed)
{
    std::vector<std::string> roms;
    for (int i = 0; i < listed.count(); ++i)
        roms.push_back(listed.at(i).romname);
    return roms;
}

using Roms = std::vector<std::string>;

// Lines of every length the fields can give, so that separators fall at every place of the
// cursor's 16-byte blocks.
DatabaseList variedLines(int count)
{
    DatabaseList lines;
    for (int i = 0; i < count; ++i) {
        Tgameinfo g;
        g.availability = i % 3 == 0 ? "1" : "0";
        g.description = std::string(static_cast<std::size_t>(i % 40), 'd') + "Game " + std::to_string(i);
        g.manufacturer = std::string(static_cast<std::size_t>(i % 7), 'm');
        g.year = i % 11 == 0 ? "19??" : std::to_string(1970 + i % 40);
        g.bios = i % 5 == 0 ? "Neogeo" : "";
        g.video = i % 9 == 0 ? "Vector" : "Raster";
        g.orientation = i % 2 ? "Vertical (90\xc2\xb0)" : "Horizontal (0\xc2\xb0)";
        g.sourcefile = "drv" + std::to_string(i % 13) + ".c";
        g.played = std::to_string(i % 17);
        // The offset keeps the seconds between 10 and 59, so they have two digits without any
        // padding.
        g.playtime = "00:00:" + std::to_string(10 + i % 50);
        g.cloneof = i % 4 ? "p" + std::to_string(i - i % 4) : "";
        g.romname = "g" + std::to_string(i);
        g.status = std::to_string(i % 7);
        lines.push_back(FullGameLine(g));
    }
    return lines;
}

TEST(GameLineCursor, CutsLikeSplitGameLine)
{
    // Two hundred lines run through the forty lengths of padding five times, while the growing
    // numbers in the other fields move the later separators as well.
    DatabaseList lines = variedLines(200);
    // Malformed lines: too few separators, too many, empty fields, nothing after the flag.
    lines.insert(lines.end(), {"", "0", "0|", "0|name", "0|a|b", "1|a||c|", "x?a|b|c|d|e|f|g|h|i|j|k|l|m|n|o|p|q|r|s|t|u|v|w|x|y|z",
                               std::string(40, '|'), "0|" + std::string(70, 'a') + "|" + std::string(3, '|')});
    for (const std::string &line : lines) {
        // The whole split is the reference for both values and gaps: a field that a short line
        // does not have must come out of the cursor just as it comes out of SplitGameLine.
        const GameLineFields whole = SplitGameLine(line);
        // Forward, backward and skipping orders all give the cuts of the whole split.
        GameLineCursor forward(line);
        for (int f = 0; f < kLineFieldCount; ++f)
            ASSERT_EQ(forward.field(static_cast<LineField>(f)), whole[static_cast<std::size_t>(f)]) << line << " field " << f;
        // A new cursor for each order, so that nothing found by the earlier loop can help. The
        // last field is asked for first, which means all separators before it are passed before
        // the lower fields are wanted.
        GameLineCursor backward(line);
        for (int f = kLineFieldCount - 1; f >= 0; --f)
            ASSERT_EQ(backward.field(static_cast<LineField>(f)), whole[static_cast<std::size_t>(f)]) << line << " field " << f;
        // Jumps forward from 7 to 24, back to 5, then forward over fields that were never asked
        // for, which neither of the straight loops does.
        GameLineCursor skipping(line);
        for (int f : {7, 24, 5, 18, 22})
            ASSERT_EQ(skipping.field(static_cast<LineField>(f)), whole[static_cast<std::size_t>(f)]) << line << " field " << f;
    }
}

// The rebuild reads only the fields a test needs and skips the status of lines that cannot
// hold "1"; over lines of every shape it must list what the tests on the whole split line list.
TEST(ListedGames, RebuildListsWhatTheTestsOnWholeLinesList)
{
    DatabaseList lines = variedLines(300);
    // Malformed and awkward lines: statuses with separators of their own, a line ending in
    // "|1" in another field, too few fields, nothing after the flag.
    for (const char *status : {"1", "0|1", "1|", "11", "1|1", ""}) {
        // The rom name repeats the status, so a failing row can be traced to its status text. With
        // "0|1" the name holds a separator too, and the rebuild must still go by position, as the
        // whole split does.
        Tgameinfo g;
        g.availability = "0";
        g.romname = std::string("st") + status;
        g.video = "Raster";
        g.status = status;
        lines.push_back(FullGameLine(g));
    }
    // In the line with "0|", 23 separators and "1", the 1 stands behind 24 separators and is
    // therefore field 24, counted from 0. Behind 30 separators it lies beyond that field. Both
    // lines end in "|1", so the ending alone cannot decide the status.
    lines.insert(lines.end(), {"", "0", "0|", "0|1", "1|a|1", "0|name||Vector|1", std::string(30, '|') + "1",
                               "0|" + std::string(23, '|') + "1", "0|" + std::string(22, '|') + "|1"});
    const std::unordered_set<std::string_view> withoutSoftware = {"g3", "g10", "st1"};
    SettingsStore store("/nonexistent/kestrune.ini");
    store.writeText("favorites", "g4", "1");
    store.writeText("favorites", "st0|1", "1");

    // States the filter rules as one plain condition over the whole split and returns the indices
    // of the lines that pass. A rule changed in the rebuild has to be changed here too, or the two
    // lists drift apart.
    auto expected = [&](const FilterState &s) {
        std::vector<int> rows;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const GameLineFields f = SplitGameLine(lines[i]);
            auto at = [&](LineField which) { return f[static_cast<std::size_t>(which)]; };
            // An empty word must match nothing. Without the first test find("") would return 0 for
            // any text, so an unset second driver name would let every driver through.
            auto has = [](std::string_view text, std::string_view word) {
                return !word.empty() && text.find(word) != std::string_view::npos;
            };
            // An empty line has no flag and counts as available; testing empty() first also keeps
            // front() from being called on it. The second BIOS name counts only when it is set,
            // otherwise it would match the lines without a BIOS. The exclusion word must equal the
            // video field but only needs to occur in the orientation.
            const bool passes = (s.includeUnavailable || lines[i].empty() || lines[i].front() != '1') &&
                (!s.biosFilter || at(LineField::Bios) == s.biosName ||
                 (!s.biosName2.empty() && at(LineField::Bios) == s.biosName2)) &&
                at(LineField::Video) != s.exclusionWord && !has(at(LineField::Orientation), s.exclusionWord) &&
                (!s.playableOnly || at(LineField::Emulation) == "Good") &&
                (!s.softwareOnly || !withoutSoftware.contains(at(LineField::RomName))) &&
                (!s.driverFilter || has(at(LineField::SourceFile), s.driverName1) ||
                 has(at(LineField::SourceFile), s.driverName2)) &&
                (s.clones || at(LineField::CloneOf).empty()) &&
                (!s.favouritesOnly || store.keyExists("favorites", at(LineField::RomName))) &&
                (s.noGoodDump || at(LineField::Status) != "1");
            if (passes)
                rows.push_back(static_cast<int>(i));
        }
        return rows;
    };

    // State 0 stays at the defaults and the others each turn on one rule or a few together, so the
    // number printed on a failure points to the rule.
    std::vector<FilterState> states(10);
    states[1].noGoodDump = true;
    states[2].includeUnavailable = false;
    states[2].clones = false;
    states[3].exclusionWord = "Vector";
    states[4].exclusionWord = "Vertical";
    states[5].playableOnly = true;
    states[5].softwareOnly = true;
    // The state holds only the address of the set, so the set has to outlive the last rebuild that
    // uses this state.
    states[5].withoutSoftware = &withoutSoftware;
    states[6].driverFilter = true;
    // Driver names match anywhere in the file name: "drv1" finds drv1.c and also drv10.c, drv11.c
    // and drv12.c, while "drv7.c" finds just that one.
    states[6].driverName1 = "drv1";
    states[6].driverName2 = "drv7.c";
    states[7].biosFilter = true;
    states[7].biosName = "Neogeo";
    states[8].favouritesOnly = true;
    // With the BIOS filter on, an empty name is still a name to match, so this state keeps the
    // lines whose BIOS field is empty. It does not act as if the filter were off.
    states[9].biosFilter = true;
    states[9].biosName = "";
    states[9].noGoodDump = true;
    states[9].exclusionWord = "1";
    for (std::size_t c = 0; c < states.size(); ++c) {
        ListedGames listed;
        listed.rebuild(lines, states[c], store);
        std::vector<int> rows;
        // Compares line indices and not rom names, because several of the malformed lines have no
        // name that could tell them apart.
        for (int r = 0; r < listed.count(); ++r)
            rows.push_back(listed.lineIndex(r));
        EXPECT_EQ(rows, expected(states[c])) << "filter state " << c;
    }
}

// The cases fill this by position, so the order of the four switches matters: swapping two of them
// would still compile, as all are bool, and would quietly test something else.
struct RebuildCase
{
    const char *name;
    int entry; // filter menu index
    bool includeUnavailable = true;
    bool clones = true;
    // True keeps the games whose status is "1"; false drops them.
    bool noGoodDump = false;
    bool playableOnly = false;
    Roms expected;
};

TEST(ListedGames, RebuildAppliesFilterEntriesAndSwitches)
{
    const DatabaseList lines = fixture();
    const SettingsStore store("/nonexistent/kestrune.ini");
    // "nodump" is absent as well as "novideo", because the cases that use this list leave
    // noGoodDump off. "missing" is present because they include unavailable games.
    const Roms allButNoVideo = {"raster", "vector", "vert", "ns1", "ns11", "ns12", "zn1", "zn1case", "s16", "s16b",
                                "clone", "missing", "imperfect"};
    const RebuildCase cases[] = {
        // Without a video filter the empty exclusion word still leaves out the game without video.
        {"all games", 0, true, true, false, false, allButNoVideo},
        {"with no-good-dump games", 0, true, true, true, false,
         {"raster", "vector", "vert", "ns1", "ns11", "ns12", "zn1", "zn1case", "s16", "s16b", "clone", "nodump",
          "missing", "imperfect"}},
        {"available only", 0, false, true, false, false,
         {"raster", "vector", "vert", "ns1", "ns11", "ns12", "zn1", "zn1case", "s16", "s16b", "clone", "imperfect"}},
        {"no clones", 0, true, false, false, false,
         {"raster", "vector", "vert", "ns1", "ns11", "ns12", "zn1", "zn1case", "s16", "s16b", "missing", "imperfect"}},
        {"playable only", 0, true, true, false, true,
         {"raster", "vector", "vert", "ns1", "ns11", "ns12", "zn1", "zn1case", "s16", "s16b", "clone", "missing"}},
        // Raster Games keeps anything that is not Vector, the game without video included.
        {"raster games", 1, true, true, false, false,
         {"raster", "novideo", "vert", "ns1", "ns11", "ns12", "zn1", "zn1case", "s16", "s16b", "clone", "missing",
          "imperfect"}},
        {"vector games", 2, true, true, false, false, {"vector", "novideo"}},
        {"horizontal games", 3, true, true, false, false,
         {"raster", "novideo", "ns1", "ns11", "ns12", "zn1", "zn1case", "s16", "s16b", "clone", "missing", "imperfect"}},
        {"vertical games", 4, true, true, false, false, {"vector", "vert"}},
        // "namcos1.c" does not occur in "namcos11.c" or "namcos12.c".
        {"namco system 1", 25, true, true, false, false, {"ns1"}},
        {"namco system 11", 27, true, true, false, false, {"ns11"}},
        // The BIOS name must match exactly, case included.
        {"capcom zn-1", 10, true, true, false, false, {"zn1"}},
        // Either driver name may occur anywhere in the driver file name.
        {"sega system 16", 12, true, true, false, false, {"s16", "s16b"}},
    };
    for (const auto &c : cases) {
        FilterState state;
        ApplyFilterEntry(state, *FilterEntryAt(c.entry));
        // The switches are set after the entry is applied, so the values of the case stand
        // whatever the entry has written to the state.
        state.includeUnavailable = c.includeUnavailable;
        state.clones = c.clones;
        state.noGoodDump = c.noGoodDump;
        state.playableOnly = c.playableOnly;
        ListedGames listed;
        listed.rebuild(lines, state, store);
        EXPECT_EQ(listedRoms(listed), c.expected) << c.name;
    }
}

// The board entries were written for the old driver files and BIOS names; today's list names
// them differently, and a database of either kind fills them.
TEST(ListedGames, BoardEntriesMatchOldAndTodaysNames)
{
    // Old and new names stand side by side so that one rebuild must find both. "nobios" has the
    // same driver file as the other zn.cpp games but no BIOS, which shows that the driver file
    // alone does not bring a game into entries 10, 11 or 18.
    const DatabaseList lines = {
        lineOf({.rom = "mslugold", .driver = "neodrvr.c", .bios = "Neogeo"}),
        lineOf({.rom = "mslug", .driver = "neogeo/neogeo.cpp", .bios = "Neogeo"}),
        lineOf({.rom = "ngcd", .driver = "neogeo/neogeocd.cpp"}),
        lineOf({.rom = "sfexold", .bios = "Cpzn1"}),
        lineOf({.rom = "sfex", .driver = "sony/zn.cpp", .bios = "Coh1000c"}),
        lineOf({.rom = "sfex2old", .bios = "Cpzn2"}),
        lineOf({.rom = "sfex2", .driver = "sony/zn.cpp", .bios = "Coh3002c"}),
        lineOf({.rom = "raystormold", .bios = "Taitofx1"}),
        lineOf({.rom = "raystorm", .driver = "sony/zn.cpp", .bios = "Coh1000t"}),
        lineOf({.rom = "raystormcase", .driver = "sony/zn.cpp", .bios = "coh1000t"}),
        lineOf({.rom = "nobios", .driver = "sony/zn.cpp"}),
    };
    const SettingsStore store("/nonexistent/kestrune.ini");
    const struct
    {
        int entry;
        Roms expected;
    } cases[] = {
        {6, {"mslugold", "mslug"}}, // "neogeo.cpp" does not occur in "neogeocd.cpp"
        {10, {"sfexold", "sfex"}},
        {11, {"sfex2old", "sfex2"}},
        {18, {"raystormold", "raystorm"}}, // the BIOS names stay exact, case and all
        {8, {}}, // entries without a today's name are unchanged
    };
    for (const auto &c : cases) {
        FilterState state;
        ApplyFilterEntry(state, *FilterEntryAt(c.entry));
        ListedGames listed;
        listed.rebuild(lines, state, store);
        EXPECT_EQ(listedRoms(listed), c.expected) << FilterEntryAt(c.entry)->caption;
    }
}

// The favourites switch wins: with it on the list shows favourites only, whatever the other.
TEST(ListMode, TheModeOfTheSwitchesIsTheModeThatSetsThem)
{
    // Four combinations of two switches lead to three modes, since includeUnavailable makes no
    // difference once favouritesOnly is on.
    const struct
    {
        bool includeUnavailable, favouritesOnly;
        ListMode mode;
    } cases[] = {
        {true, false, ListMode::All},
        {false, false, ListMode::Available},
        {true, true, ListMode::Favourites},
        {false, true, ListMode::Favourites},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ListModeOfSwitches(c.includeUnavailable, c.favouritesOnly), c.mode) << c.includeUnavailable << c.favouritesOnly;
    // The way back starts from the modes, not from the switches: two combinations give Favourites,
    // and a mode can store only one of them. Setting the switches of a mode must lead to that same
    // mode again.
    for (const ListMode mode : {ListMode::All, ListMode::Available, ListMode::Favourites}) {
        const ListModeInfo &info = ListModeInfoFor(mode);
        EXPECT_EQ(ListModeOfSwitches(info.includeUnavailable, info.favouritesOnly), mode);
    }
}

TEST(ListedGames, FavouritesTestLooksUpTheSettings)
{
    const DatabaseList lines = fixture();
    SettingsStore store("/nonexistent/kestrune.ini");
    // The count is stored in the same section as the rom names. It matches no game of the fixture
    // and so adds no row.
    store.writeText("favorites", "count", "3");
    store.writeText("favorites", "VERT", "1"); // keys match without regard to case
    store.writeText("favorites", "ns11", "1");
    store.writeText("favorites", "gone", "1"); // no longer in the database: stays, never listed
    FilterState state;
    state.favouritesOnly = true;
    ListedGames listed;
    listed.rebuild(lines, state, store);
    EXPECT_EQ(listedRoms(listed), (Roms{"vert", "ns11"}));
    // A search in the favourites mode only finds favourites.
    listed.search(lines, state, store, "ga");
    // Every fixture game is described as "Some Game", so "ga" fits them all whatever their case,
    // and it is the favourites test that brings the result down to two rows.
    EXPECT_EQ(listedRoms(listed), (Roms{"vert", "ns11"}));
}

TEST(ListedGames, SearchLooksInTheChosenFieldAndSkipsTheOrientationTest)
{
    DatabaseList lines = fixture();
    // The other games keep the year 1981 and the manufacturer Namco, so "1980" finds only this
    // line and "midway" only the next one.
    lines.push_back(lineOf({.rom = "pacman", .description = "Pac-Man", .year = "1980", .manufacturer = "Namco"}));
    lines.push_back(lineOf({.rom = "mspacman", .description = "Ms. PAC-Man", .cloneof = "pacman", .year = "1981",
                            .manufacturer = "Midway"}));
    const SettingsStore store("/nonexistent/kestrune.ini");
    struct Case { int field; const char *text; int entry; Roms expected; };
    // The field numbers are positions in the line: 1 description, 2 manufacturer, 4 year, 18
    // driver file, 22 parent, 23 rom name. The text may stand anywhere in the field, so "ns1" also
    // finds ns11 and ns12.
    const Case cases[] = {
        {1, "pac", 0, {"pacman", "mspacman"}},
        {1, "ms. p", 0, {"mspacman"}},
        {4, "1980", 0, {"pacman"}},
        {2, "midway", 0, {"mspacman"}},
        {23, "ns1", 0, {"ns1", "ns11", "ns12"}},
        {22, "pacman", 0, {"mspacman"}},
        {18, "namcos", 0, {"ns1", "ns11", "ns12"}},
        // While Vertical Games is ticked a search still finds horizontal games.
        {23, "r", 4, {"raster", "vector", "vert", "imperfect"}},
    };
    for (const auto &c : cases) {
        FilterState state;
        // Set before the entry is applied, so these cases also need ApplyFilterEntry to leave the
        // search field alone.
        state.searchField = c.field;
        ApplyFilterEntry(state, *FilterEntryAt(c.entry));
        ListedGames listed;
        listed.search(lines, state, store, c.text);
        EXPECT_EQ(listedRoms(listed), c.expected) << c.field << " " << c.text;
    }
}

TEST(SearchField, CutsTheNthFieldFromTheSecondCharacter)
{
    const std::string line = lineOf({.rom = "pacman", .description = "Pac-Man", .driver = "pacman.c", .cloneof = "puckman"});
    // Field n is the text after the n-th separator: in a line that starts "0|Pac-Man|", field 1 is
    // "Pac-Man", and the flag in front is not part of it.
    EXPECT_EQ(SearchField(line, 1), "Pac-Man");
    EXPECT_EQ(SearchField(line, 4), "1981");
    EXPECT_EQ(SearchField(line, 18), "pacman.c");
    EXPECT_EQ(SearchField(line, 22), "puckman");
    EXPECT_EQ(SearchField(line, 23), "pacman");
    // This line ends at field 2, and a field beyond the end gives an empty text.
    EXPECT_EQ(SearchField("0|short|line", 5), "");
    ASSERT_EQ(SearchFieldEntries().size(), 7u);
    // Turns a field number into its place in the list of seven search fields. Field 23 is at place
    // 4; field 5 is not offered, which gives -1.
    EXPECT_EQ(SearchFieldEntryIndex(23), 4);
    EXPECT_EQ(SearchFieldEntryIndex(5), -1);
}

TEST(ListedGames, TypeAheadFindsAPrefixFromTheStartRowAndWrapsOnce)
{
    DatabaseList lines;
    // Three names start with "gala" in different letter case, at rows 0, 2 and 4, so the start row
    // decides which one is found.
    for (const char *name : {"Galaga", "Pac-Man", "galaxian", "Donkey Kong", "GALAXY Force"})
        lines.push_back(lineOf({.rom = name, .description = name}));
    lines.push_back(lineOf({.rom = "hidden", .description = "Galaxian Hidden", .video = ""})); // not listed
    const SettingsStore store("/nonexistent/kestrune.ini");
    ListedGames listed;
    listed.rebuild(lines, FilterState{}, store);
    ASSERT_EQ(listed.count(), 5);
    EXPECT_EQ(listed.findPrefix("gal", 0, false), 0);
    EXPECT_EQ(listed.findPrefix("GALAX", 0, false), 2);
    // The start row itself is searched too, as the first call shows by returning 0. From row 3 the
    // next match is "GALAXY Force" at row 4. With the last argument true the search goes on from
    // row 0 after the end.
    EXPECT_EQ(listed.findPrefix("galax", 3, false), 4);
    EXPECT_EQ(listed.findPrefix("galaxi", 3, false), -1); // the unlisted line is never found
    EXPECT_EQ(listed.findPrefix("galaxi", 3, true), 2);
    EXPECT_EQ(listed.findPrefix("pac", 4, true), 1);
    EXPECT_EQ(listed.findPrefix("zzz", 0, true), -1);
    // A rom name must match exactly, unlike the prefix above, which ignores letter case.
    EXPECT_EQ(listed.findRomName("Donkey Kong"), 3);
    EXPECT_EQ(listed.findRomName("donkey kong"), -1);
}

TEST(ListedGames, RecordsAreCutOnDemandAndKeepChangesUntilTheNextRebuild)
{
    const DatabaseList lines = variedLines(50);
    const SettingsStore store("/nonexistent/kestrune.ini");
    FilterState state;
    state.noGoodDump = true;
    ListedGames listed;
    listed.rebuild(lines, state, store);
    ASSERT_GT(listed.count(), 10);
    // The rows are read out of order, so cutting row 7 must not depend on row 0 having been cut
    // first. Each record must write back the same line as one parsed directly.
    for (int row : {7, 0, listed.count() - 1}) {
        Tgameinfo expected = ParseGameLine(lines[static_cast<std::size_t>(listed.lineIndex(row))]);
        EXPECT_EQ(FullGameLine(listed.at(row)), FullGameLine(expected));
    }
    // at() gives access to the stored record, so a change made through one call is seen by the
    // next.
    listed.at(3).iconindex = 5;
    listed.at(3).played = "99";
    EXPECT_EQ(listed.at(3).played, "99");
    listed.resetIcons();
    EXPECT_EQ(listed.at(3).iconindex, 0);
    listed.rebuild(lines, state, store);
    // The lines hold play counts from 0 to 16, so "99" can only be the changed value, and its
    // absence shows that the rebuild dropped the old records.
    EXPECT_NE(listed.at(3).played, "99");
}

} // namespace
} // namespace kestrune
