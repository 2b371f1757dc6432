/*
 * Checks the code that reorders and rewrites database lines and the code that keeps the
 * favourites. GameSorter and the article functions change a DatabaseList in place, so the tests
 * compare whole lines or the order of their rom names afterwards. A sorter remembers a direction
 * for each column and the column sorted last, which makes the result of a click depend on the
 * clicks before it. Favourites likewise keeps a running count that reaches the settings only
 * through storeCount, next to the keys of the games.
 */
#include "core/emulator/launchplan.h"
#include "core/gamelist/articles.h"
#include "core/gamelist/favourites.h"
#include "core/gamelist/gamesorter.h"
#include "core/settings/settingsstore.h"
#include "core/text/strictconversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace kestrune {
namespace {

// Takes the values the tests sort by and fixes the rest, so that lines differ only where a test
// wants them to.
std::string line(const std::string &rom, const std::string &name, const std::string &year, const std::string &played,
                 const std::string &playtime)
{
    Tgameinfo g;
    g.availability = "0";
    g.romname = rom;
    g.description = name;
    g.year = year;
    g.played = played;
    g.playtime = playtime;
    g.video = "Raster";
    g.status = "0";
    return FullGameLine(g);
}

std::vector<std::string> romOrder(const DatabaseList &lines)
{
    std::vector<std::string> roms;
    for (const auto &l : lines)
        roms.push_back(ParseGameLine(l).romname);
    return roms;
}

using Roms = std::vector<std::string>;

DatabaseList sortFixture()
{
    // Starts in the order b, a, c, d, which none of the expected orders repeats, so a sort that
    // did nothing would be noticed. By name the order is c, a, b, d, by year a, d, b, c, and by
    // either play column d, c, b, a.
    return {
        line("b", "bosconian", "1981", "9", "20:00:00"),
        line("a", "Asteroids", "1979", "10", "100:00:00"),
        line("c", "_Under", "1983", "2", "03:00:00"),
        line("d", "Centipede", "1980", "0", "00:00:00"),
    };
}

TEST(GameSorter, CompareIgnoresLetterCaseOnlyAndComparesNumbersAsText)
{
    EXPECT_EQ(CompareSortText("pac-man", "PAC-MAN"), 0);
    EXPECT_LT(CompareSortText("10", "9"), 0);
    EXPECT_LT(CompareSortText("100:00:00", "20:00:00"), 0);
    // A text that is the start of another one comes first.
    EXPECT_LT(CompareSortText("Gal", "galaga"), 0);
    EXPECT_LT(CompareSortText("_under", "asteroids"), 0); // '_' is below the lower-case letters
    // The first byte is 195 and 'z' is 122. Read as a signed char it would be negative and the
    // text would sort before every plain letter.
    EXPECT_GT(CompareSortText("\xc3\xa9", "z"), 0); // bytes above 127 compare unsigned
}

TEST(GameSorter, DirectionsFlipPerColumnAndGameNameStartsAsSorted)
{
    DatabaseList lines = sortFixture();
    GameSorter sorter;
    const int name = static_cast<int>(GameColumn::GameName);
    const int year = static_cast<int>(GameColumn::Year);
    const int played = static_cast<int>(GameColumn::Played);
    const int playtime = static_cast<int>(GameColumn::PlayTime);

    // A new sorter counts Game Name as the column sorted last, so this click is already a repeated
    // one and turns the direction round.
    sorter.columnClick(lines, name, true); // first click on Game Name: descending
    EXPECT_EQ(romOrder(lines), (Roms{"d", "b", "a", "c"}));
    EXPECT_TRUE(sorter.isDescending(name));

    sorter.columnClick(lines, year, true); // first click elsewhere: ascending
    EXPECT_EQ(romOrder(lines), (Roms{"a", "d", "b", "c"}));
    sorter.columnClick(lines, year, true); // second click reverses
    EXPECT_EQ(romOrder(lines), (Roms{"c", "b", "d", "a"}));

    // A click turns the direction only when the column is the one sorted last. Year was, so Game
    // Name is sorted again the way it was left, descending.
    sorter.columnClick(lines, name, true); // back on Game Name keeps its own direction
    EXPECT_EQ(romOrder(lines), (Roms{"d", "b", "a", "c"}));
    EXPECT_EQ(sorter.lastSortedColumn(), name);

    sorter.columnClick(lines, played, true); // 0 < 2 < 9 < 10
    EXPECT_EQ(romOrder(lines), (Roms{"d", "c", "b", "a"}));
    sorter.columnClick(lines, playtime, true); // 100 hours after 20 hours
    EXPECT_EQ(romOrder(lines), (Roms{"d", "c", "b", "a"}));
    sorter.columnClick(lines, playtime, true);
    EXPECT_EQ(romOrder(lines), (Roms{"a", "b", "c", "d"}));
}

// Played and Play Time sort by value; what does not read as a number goes first, by text.
TEST(GameSorter, PlayCountsAndPlayTimesSortByValue)
{
    const struct
    {
        GameColumn column;
        std::vector<std::pair<std::string, std::string>> values; // rom, value
        Roms ascending;
    } cases[] = {
        {GameColumn::Played, {{"p10", "10"}, {"p9", "9"}, {"p100", "100"}, {"p0", "0"}, {"pe", ""}, {"px", "x"}},
         {"pe", "px", "p0", "p9", "p10", "p100"}},
        {GameColumn::PlayTime,
         {{"t100h", "100:00:00"}, {"t20h", "20:00:00"}, {"t90s", "00:01:30"}, {"t59m", "00:59:59"},
          {"t1h", "01:00:00"}, {"tbad", "1-2-3"}, {"tnone", ""}},
         {"tnone", "tbad", "t90s", "t59m", "t1h", "t20h", "t100h"}},
        // Other columns keep the text order, numbers and all.
        {GameColumn::Year, {{"y10", "10"}, {"y9", "9"}, {"y1980", "1980"}}, {"y10", "y1980", "y9"}},
    };
    for (const auto &c : cases) {
        DatabaseList lines;
        for (const auto &[rom, value] : c.values) {
            const bool time = c.column == GameColumn::PlayTime;
            const bool year = c.column == GameColumn::Year;
            // The value goes only into the column under test and the other two get the same text
            // in every line, so nothing else could explain the order.
            lines.push_back(line(rom, rom, year ? value : "1980", !time && !year ? value : "0", time ? value : "00:00:00"));
        }
        GameSorter sorter;
        sorter.columnClick(lines, static_cast<int>(c.column), true);
        EXPECT_EQ(romOrder(lines), c.ascending) << static_cast<int>(c.column);
        sorter.columnClick(lines, static_cast<int>(c.column), true);
        // The exact mirror image can be expected because no two values of a case compare equal.
        EXPECT_EQ(romOrder(lines), Roms(c.ascending.rbegin(), c.ascending.rend())) << static_cast<int>(c.column);
    }
}

// The sort compares packed keys and looks at the texts only on a tie; the lines must come out
// exactly as sorting by the texts themselves puts them, equal keys included. Texts here share
// long starts, differ only in letter case, end exactly at the packed length or just beyond it,
// hold bytes above 127 and zero bytes, so that every way through the key comparison is taken.
TEST(GameSorter, KeysGiveTheOrderOfTheTextsThemselvesForEveryColumn)
{
    // The fixed seed makes the same sequence of random numbers on each run, so a failure can be
    // repeated.
    std::mt19937 random(7);
    // The last text is built with its length, since a plain literal would be cut at the zero byte
    // and give "ab" instead of four bytes.
    const std::vector<std::string> starts = {"", "a", "A", "street fighter ii", "Street Fighter II", "0123456789abcdef",
                                             "0123456789ABCDEF", "pac-man ", "\xc3\xa9t\xc3\xa9", "_under", std::string("ab\0c", 4)};
    // The empty end appears twice, so in two of ten draws a start stands unchanged. With 11
    // starts, 10 ends and 3000 lines, equal keys are plentiful.
    const std::vector<std::string> ends = {"", "", "x", "X", " (set 1)", " (set 2)", "g", std::string(1, '\0'), "9", "10"};
    const auto text = [&] { return starts[random() % starts.size()] + ends[random() % ends.size()]; };
    const std::vector<std::string> counts = {"", "0", "9", "10", "x", "-1", "007"};
    const std::vector<std::string> times = {"", "00:00:00", "20:00:00", "100:00:00", "1-2-3", "00:01:30"};
    DatabaseList original;
    for (int i = 0; i < 3000; ++i) {
        Tgameinfo g;
        g.availability = i % 2 ? "1" : "0";
        // 700 names over 3000 lines means each one occurs four or five times, which gives ties in
        // the rom name column too.
        g.romname = "r" + std::to_string(i % 700);
        g.description = text();
        g.manufacturer = text();
        // One line in five or so may get a year of more than four bytes, so the cutting described
        // below has something to do.
        g.year = random() % 5 ? text().substr(0, 4) : text();
        g.played = counts[random() % counts.size()];
        g.playtime = times[random() % times.size()];
        g.cloneof = text();
        g.status = std::to_string(random() % 9);
        original.push_back(FullGameLine(g));
    }
    // The year is cut to four characters by the rewrite whatever the sort; the reference
    // starts from lines that are already cut.
    GameSorter cutter;
    // With nothing listed the click rewrites the lines and leaves their order alone. Without this
    // step the expected lines would still hold long years and could not equal the sorted ones.
    cutter.columnClick(original, 0, false);

    for (int column = 0; column < kGameColumnCount; ++column) {
        GameSorter sorter;
        // The first click sorts one way, the second the other, both from the same lines.
        for (int click = 0; click < 2; ++click) {
            // Starts from the original lines on both clicks. Sorting the result of the first click
            // again would place equal keys differently from the reference, which also starts from
            // the original order.
            DatabaseList lines = original;
            sorter.columnClick(lines, column, true);
            // Asked after the click, because the click may have turned the direction: Game Name
            // starts with descending, the other columns with ascending.
            const bool down = sorter.isDescending(column);

            // Maps a column number to its field by position. The table must have an entry for
            // every column below kGameColumnCount, in the order of the columns, or a new column
            // would read past its end.
            const LineField field = [&] {
                static const LineField fields[] = {
                    LineField::Description, LineField::Year, LineField::Manufacturer, LineField::Category,
                    LineField::Bios, LineField::Sound, LineField::Video, LineField::Resolution, LineField::Orientation,
                    LineField::ControlType, LineField::Frequency, LineField::VerAdded, LineField::SourceFile,
                    LineField::Players, LineField::Played, LineField::PlayTime, LineField::CloneOf,
                    LineField::RomName, LineField::Status};
                return fields[column];
            }();
            std::vector<std::string> keys;
            for (const std::string &l : original)
                keys.emplace_back(SplitGameLine(l)[static_cast<int>(field)]);
            // Gives the number to sort by, or nothing when the text does not read as one. A
            // negative play count such as "-1" also gives nothing and is then compared as text.
            const auto value = [&](const std::string &k) -> std::optional<std::uint64_t> {
                if (field == LineField::PlayTime)
                    return ParsePlayTime(k);
                if (field == LineField::Played) {
                    const auto n = parseDecimal(k);
                    if (n && *n >= 0)
                        return static_cast<std::uint64_t>(*n);
                }
                return std::nullopt;
            };
            // A text without a value goes before any number, two numbers compare by value and two
            // texts as text. Comparing the unsigned values with < avoids a subtraction that would
            // wrap around.
            const auto compare = [&](std::size_t x, std::size_t y) {
                if (field == LineField::Played || field == LineField::PlayTime) {
                    const auto a = value(keys[x]), b = value(keys[y]);
                    if (a.has_value() != b.has_value())
                        return a ? 1 : -1;
                    if (a)
                        return *a == *b ? 0 : *a < *b ? -1 : 1;
                }
                return CompareSortText(keys[x], keys[y]);
            };
            std::vector<std::size_t> order(original.size());
            std::iota(order.begin(), order.end(), std::size_t{0});
            // std::sort does not keep equal elements in order, and lines with equal keys differ
            // elsewhere. The two results match only when both sides run the same algorithm from
            // the same start with the same answers, so a stable sort here could put ties in other
            // places. For the same reason descending turns the comparison round and does not
            // reverse the ascending result.
            std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
                const int c = compare(x, y);
                return down ? c > 0 : c < 0;
            });
            DatabaseList expected;
            for (std::size_t i : order)
                expected.push_back(original[i]);
            EXPECT_EQ(lines, expected) << "column " << column << (down ? " descending" : " ascending");
        }
    }
}

TEST(GameSorter, NothingListedRewritesLinesButKeepsOrderAndFlags)
{
    DatabaseList lines = sortFixture();
    // Replaces the six characters of "|1981|" with both separators, so the field stays in its
    // place and only its text grows.
    lines[0].replace(lines[0].find("|1981|"), 6, "|198x-ish|");
    ASSERT_EQ(SplitGameLine(lines[0])[static_cast<int>(LineField::Year)], "198x-ish");
    const Roms before = romOrder(lines);
    GameSorter sorter;
    sorter.columnClick(lines, static_cast<int>(GameColumn::Year), false);
    // A click with nothing listed must leave no trace in the sorter either: the order, the
    // direction of Year and the last sorted column are all as before.
    EXPECT_EQ(romOrder(lines), before);
    EXPECT_FALSE(sorter.isDescending(static_cast<int>(GameColumn::Year)));
    EXPECT_EQ(sorter.lastSortedColumn(), static_cast<int>(GameColumn::GameName));
    // The rewritten line holds the year cut to four characters.
    EXPECT_EQ(SplitGameLine(lines[0])[static_cast<int>(LineField::Year)], "198x");
    // A complete line with a four-character year comes out of the rewrite unchanged, byte for
    // byte.
    EXPECT_EQ(lines[1], sortFixture()[1]);

    // A line short of fields is written out whole.
    lines.push_back("0|Short line");
    sorter.columnClick(lines, static_cast<int>(GameColumn::Year), true);
    // This click does sort, so the short line is no longer the last one and is looked up by its
    // start.
    const auto shortLine = std::find_if(lines.begin(), lines.end(), [](const std::string &l) { return l.starts_with("0|Short"); });
    ASSERT_NE(shortLine, lines.end());
    // One separator was there and 23 follow, which makes the 24 separators of a full line of 25
    // fields.
    EXPECT_EQ(*shortLine, "0|Short line" + std::string(23, '|'));
}

TEST(Articles, MoveAndRestoreTheLeadingThe)
{
    // The lines that must stay as they are each miss one condition: "Theatre" has no space after
    // "The", "the" is in lower case, and the broken line has no separator to end its description.
    const DatabaseList original = {
        line("simpsons", "The Simpsons", "1991", "0", "00:00:00"),
        line("theatre", "Theatre of Pain", "1990", "0", "00:00:00"),
        line("mummy", "The Mummy", "2000", "0", "00:00:00"),
        line("lower", "the lower case", "2000", "0", "00:00:00"),
        "0|The Broken line without separators",
        line("pacman", "Pac-Man", "1980", "0", "00:00:00"),
    };
    DatabaseList lines = original;
    MoveArticles(lines);
    // The article goes behind the name after a comma, without a space. RestoreArticles depends on
    // exactly this form to find it again.
    EXPECT_EQ(ParseGameLine(lines[0]).description, "Simpsons,The");
    EXPECT_EQ(ParseGameLine(lines[2]).description, "Mummy,The");
    EXPECT_EQ(lines[1], original[1]);
    EXPECT_EQ(lines[3], original[3]);
    EXPECT_EQ(lines[4], original[4]);
    // The name field changes its text but not its place, so the fields behind it still read
    // correctly.
    EXPECT_EQ(ParseGameLine(lines[0]).romname, "simpsons");
    RestoreArticles(lines);
    EXPECT_EQ(lines, original);
    // The switch applied twice in a row gives the earlier lines back again.
    MoveArticles(lines);
    RestoreArticles(lines);
    MoveArticles(lines);
    RestoreArticles(lines);
    EXPECT_EQ(lines, original);
}

TEST(Favourites, AddRemoveAndTheEightBitCount)
{
    SettingsStore store("/nonexistent/kestrune.ini");
    store.writeText("favorites", "count", "2");
    store.writeText("favorites", "pacman", "1");
    store.writeText("favorites", "gone", "1");
    // Works on the store it is given: games added or removed below show up there at once as keys.
    Favourites favourites(store);
    favourites.loadCount();
    EXPECT_EQ(favourites.count(), 2);

    // The result tells whether a key was added. Letter case is ignored, so "GALAGA" finds the key
    // of "galaga" and the count stays at 3.
    EXPECT_TRUE(favourites.add("galaga"));
    EXPECT_FALSE(favourites.add("GALAGA")); // adding twice: one key, counted once
    EXPECT_EQ(favourites.count(), 3);
    EXPECT_EQ(store.readText("favorites", "galaga"), "1");

    // Here the result has another meaning: true says that the count has reached zero. It goes from
    // 3 to 2 and 1, and only the third removal returns true.
    EXPECT_FALSE(favourites.remove("galaga"));
    EXPECT_FALSE(favourites.remove("pacman"));
    EXPECT_FALSE(store.keyExists("favorites", "pacman"));
    EXPECT_TRUE(favourites.remove("gone")); // the last one: the caller leaves the mode
    EXPECT_EQ(favourites.count(), 0);
    favourites.storeCount();
    EXPECT_EQ(store.readText("favorites", "count"), "0");

    // Starts from a count of 0. Each add returns true, the one that takes the count from 255 back
    // to 0 included, so a count of 0 does not prove that there are no favourites.
    for (int i = 0; i < 256; ++i)
        ASSERT_TRUE(favourites.add("game" + std::to_string(i)));
    EXPECT_EQ(favourites.count(), 0); // the 256th wraps the count
    favourites.storeCount();
    EXPECT_EQ(store.readText("favorites", "count"), "0");

    store.writeText("favorites", "count", "lots");
    // A stored count that is not a number is read as 0.
    favourites.loadCount();
    EXPECT_EQ(favourites.count(), 0);
    // Removes the whole section: the stored count goes together with the 256 game keys.
    favourites.clear();
    EXPECT_FALSE(store.sectionExists("favorites"));
}

} // namespace
} // namespace kestrune
