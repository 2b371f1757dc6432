/*
 * Checks the settings store, the defaults written into it and the text form of the column layout.
 * The store tests put bytes into a temporary folder, load them, change values in memory and flush,
 * then compare the file itself or what a second store reads from it. The defaults tests neither
 * load nor flush, so the file name they pass plays no part. The column tests work on plain
 * layouts; the default layout links both halves, because its widths have to match the col keys of
 * a first run as well as the colorder text.
 */
#include "core/settings/columnorder.h"
#include "core/settings/settingsdefaults.h"
#include "core/settings/settingsstore.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kestrune {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

TEST(SettingsStore, SectionsAndKeysIgnoreCaseAndValuesKeepEverythingAfterTheFirstEquals)
{
    TempDir dir;
    // The text mixes CRLF and bare LF line ends, and a line without "=" stands before the reopened
    // section, so reading has to get past it to reach galaga.
    writeFile(dir / "k.ini",
              "[Favorites]\r\ncount=2\r\nPacMan=1\r\n[kestruneui]\nkeyword=a=b \r\nwinmax=0\n"
              "no equals here\n[favorites]\r\ngalaga=1\r\n");
    SettingsStore store(dir / "k.ini");
    ASSERT_TRUE(store.load());
    EXPECT_EQ(store.readText("favorites", "COUNT"), "2");
    EXPECT_TRUE(store.keyExists("FAVORITES", "pacman"));
    // A section spelled twice is one section.
    EXPECT_TRUE(store.keyExists("Favorites", "galaga"));
    // Only the first "=" splits, so "keyword=a=b " gives "a=b ". The trailing blank belongs to the
    // value, while the CR belongs to the line end and is dropped.
    EXPECT_EQ(store.readText("kestruneui", "keyword"), "a=b ");
    EXPECT_EQ(store.readText("kestruneui", "missing", "fallback"), "fallback");
    // Keys come back in file order and in the file's spelling; the key of the reopened section
    // follows those already there.
    EXPECT_EQ(store.sectionKeys("favorites"), (std::vector<std::string>{"count", "PacMan", "galaga"}));
}

TEST(SettingsStore, WritingKeepsPlacesAndFlushWritesCrLfWithEmptyLineAfterEachSection)
{
    TempDir dir;
    SettingsStore store(dir / "k.ini");
    // No file exists yet, and loading still succeeds, so this is how a first run begins.
    ASSERT_TRUE(store.load());
    store.writeText("kestruneui", "a", "1");
    store.writeText("kestruneui", "b", "2");
    store.writeText("favorites", "count", "0");
    store.writeText("KestruneUI", "A", "3"); // existing key keeps its place and spelling
    store.deleteKey("kestruneui", "b");
    store.writeText("kestruneui", "c", "4");
    EXPECT_FALSE(std::filesystem::exists(dir / "k.ini")); // nothing reaches the disk before flush
    ASSERT_TRUE(store.flush());
    // Sections stand in the order they were first written to. Deleting b closes the gap, and c
    // goes behind a, which kept its place when its value became 3.
    EXPECT_EQ(readFile(dir / "k.ini"), "[kestruneui]\r\na=3\r\nc=4\r\n\r\n[favorites]\r\ncount=0\r\n\r\n");

    SettingsStore again(dir / "k.ini");
    ASSERT_TRUE(again.load());
    // The empty line that flush puts after a section must not come back as an entry, or the file
    // would change with each round trip.
    EXPECT_EQ(again.serialize(), store.serialize());
    again.eraseSection("FAVORITES");
    EXPECT_FALSE(again.sectionExists("favorites"));
}

// A value holding a line break would start a line of its own in the file: at the next start a
// key, or a section, of the value's making.
TEST(SettingsStore, LineBreaksInValuesNeverReachTheFile)
{
    TempDir dir;
    SettingsStore store(dir / "k.ini");
    // Both kinds of break are dropped, not replaced: "pac", CRLF, "[mame]" becomes "pac[mame]" on
    // one line. Written as it is, the value would open a mame section and set snapdir in it.
    store.writeText("kestruneui", "keyword", "pac\r\n[mame]\r\nsnapdir=/elsewhere\nman");
    store.writeText("kestruneui", "commandline", "-window\r");
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(readFile(dir / "k.ini"), "[kestruneui]\r\nkeyword=pac[mame]snapdir=/elsewhereman\r\ncommandline=-window\r\n\r\n");
    SettingsStore reread(dir / "k.ini");
    ASSERT_TRUE(reread.load());
    EXPECT_FALSE(reread.sectionExists("mame"));
    EXPECT_EQ(reread.sectionKeys("kestruneui"), (std::vector<std::string>{"keyword", "commandline"}));
}

TEST(SettingsStore, FailedFlushLeavesTheOldFileWhole)
{
    TempDir dir;
    writeFile(dir / "ini" / "k.ini", "[kestruneui]\r\nwinwidth=925\r\n\r\n");
    SettingsStore store(dir / "ini" / "k.ini");
    ASSERT_TRUE(store.load());
    store.writeText("kestruneui", "winwidth", "1000");
    // The block comes after the load and the change, so that flush is the call that fails. The new
    // width of 1000 then exists in memory only.
    test::blockAtomicWrite(dir / "ini" / "k.ini");
    std::string error;
    EXPECT_FALSE(store.flush(&error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readFile(dir / "ini" / "k.ini"), "[kestruneui]\r\nwinwidth=925\r\n\r\n");
}

TEST(SettingsStore, SomethingThatIsNotAFileIsUnreadableAndAMissingFileIsEmpty)
{
    TempDir dir;
    SettingsStore missing(dir / "none.ini");
    EXPECT_TRUE(missing.load());
    EXPECT_FALSE(missing.sectionExists("kestruneui"));

    // A folder under the file's name exists but cannot be read as a file. That has to be told
    // apart from no file at all, which is an empty store and no error.
    std::filesystem::create_directories(dir / "k.ini");
    SettingsStore folder(dir / "k.ini");
    std::string error;
    EXPECT_FALSE(folder.load(&error));
    EXPECT_FALSE(error.empty());
}

TEST(SettingsDefaults, FirstRunWritesEveryDefault)
{
    SettingsStore store("unused.ini");
    WriteFirstRunDefaults(store, "/games/front/", "mame");
    EXPECT_EQ(store.readText("kestruneui", "colorder"), kDefaultColumnOrder);
    EXPECT_EQ(store.readText("kestruneui", "toolbarbuttons"), "1111111111111");
    EXPECT_EQ(store.readText("kestruneui", "selected"), "-1");
    EXPECT_EQ(store.readText("kestruneui", "clonecolor"), "0");
    EXPECT_EQ(store.readText("kestruneui", "mamefile"), "mame");
    EXPECT_EQ(store.readText("kestruneui", "frontdir"), "/games/front/");
    // The front-end folder is passed with its closing slash, and the derived paths hold just one:
    // "/games/front/" and "snap" give "/games/front/snap".
    EXPECT_EQ(store.readText("mame", "snapdir"), "/games/front/snap");
    EXPECT_EQ(store.readText("mame", "controldir"), "/games/front/cpanel");
    EXPECT_FALSE(store.keyExists("mame", "cheat"));
    EXPECT_EQ(store.sectionKeys("favorites"), std::vector<std::string>{"count"});
    EXPECT_EQ(store.readText("favorites", "count"), "0");
    EXPECT_TRUE(store.keyExists("kestruneui", "keyword"));
    // The emulator and the folder stand in their table place, right after moveover.
    const std::vector<std::string> keys = store.sectionKeys("kestruneui");
    // Gives the index of a key in the order written; an absent key gives the size of the list. The
    // spelling must match exactly here, unlike in the store's own lookups.
    const auto at = [&](const char *key) { return std::find(keys.begin(), keys.end(), key) - keys.begin(); };
    EXPECT_EQ(at("mamefile"), at("moveover") + 1);
    EXPECT_EQ(at("frontdir"), at("moveover") + 2);
    EXPECT_EQ(at("mameversion"), at("moveover") + 3);

    // col1 … col18 agree with the widths inside the default colorder.
    const ColumnLayout layout = DefaultColumnLayout();
    // Columns count from 0 in the layout and from 1 in the keys, so widths[0] is compared with
    // col1 and widths[17] with col18.
    for (int column = 0; column < 18; ++column)
        EXPECT_EQ(std::to_string(layout.widths[static_cast<std::size_t>(column)]),
                  store.readText("kestruneui", "col" + std::to_string(column + 1)))
            << "column " << column;
}

TEST(SettingsDefaults, NumericKeysThatAreNotNumbersFallBackToTheirDefault)
{
    SettingsStore store("unused.ini");
    // These keys are present but hold no number, one a word and one an empty text. The fallback
    // therefore depends on the value being readable, not just on the key being there.
    store.writeText("kestruneui", "winwidth", "wide");
    store.writeText("kestruneui", "winheight", "");
    store.writeText("kestruneui", "splitter", "300");
    store.writeText("favorites", "count", "x");
    EXPECT_EQ(ReadIntSetting(store, "kestruneui", "winwidth"), 925);
    EXPECT_EQ(ReadIntSetting(store, "kestruneui", "winheight"), 600);
    EXPECT_EQ(ReadIntSetting(store, "kestruneui", "splitter"), 300);
    EXPECT_EQ(ReadIntSetting(store, "favorites", "count"), 0);
    // A key that has no default of its own reads as 0.
    EXPECT_EQ(ReadIntSetting(store, "kestruneui", "nosuchkey"), 0);
}

TEST(ColumnOrder, ReadsPositionsAndWidthsOfTheSameIndex)
{
    struct Case
    {
        const char *text;
        std::vector<int> positions; // first four
        std::vector<int> widths;    // first four
    };
    // The layout starts as 0,1,2,3 with widths 10,20,30,40.
    const Case cases[] = {
        {"3=100,0=50", {3, 0, 2, 3}, {100, 50, 30, 40}},   // width belongs to column i, not to column P
        {"1,2=7", {1, 2, 2, 3}, {10, 7, 30, 40}},           // an entry without "=" sets only the position
        {"x=5,1=y", {0, 1, 2, 3}, {5, 20, 30, 40}},         // P not a number counts as 0; W not a number keeps
        {"2=1,1=2,0=3,3=4,9=9", {2, 1, 0, 3}, {1, 2, 3, 4}}, // entries beyond the columns set nothing
        {"", {0, 1, 2, 3}, {10, 20, 30, 40}},
        {"12=80", {12, 1, 2, 3}, {80, 20, 30, 40}},         // a two-digit index
    };
    for (const auto &c : cases) {
        // Built anew for each row, because reading changes only the columns the text reaches. With
        // "3=100,0=50" columns 0 and 1 change, and columns 2 and 3 keep 2, 3 and 30, 40; values
        // left from an earlier row would spoil that check.
        ColumnLayout layout{{0, 1, 2, 3}, {10, 20, 30, 40}};
        ReadColumnOrder(c.text, layout);
        EXPECT_EQ(layout.positions, c.positions) << c.text;
        EXPECT_EQ(layout.widths, c.widths) << c.text;
    }
}

TEST(ColumnOrder, WritesOneEntryPerColumnAndRoundTripsTheDefault)
{
    const ColumnLayout layout = DefaultColumnLayout();
    EXPECT_EQ(WriteColumnOrder(layout), kDefaultColumnOrder);
    // An entry is the position, then the width, and its place in the text is the column: column 0
    // at position 2 with width 5 is written first, as "2=5".
    EXPECT_EQ(WriteColumnOrder(ColumnLayout{{2, 0, 1}, {5, 6, 7}}), "2=5,0=6,1=7");
}

TEST(ColumnOrder, NormalizedPositionsGiveEveryColumnOnce)
{
    // The first 2 and the 0 stay in the order met; the second 2 is a repeat, and 7 and -1 lie
    // outside 0 to 3. The columns not yet named, 1 and 3, follow in rising order.
    EXPECT_EQ(NormalizedPositions({2, 2, 0, 7, -1}, 4), (std::vector<int>{2, 0, 1, 3}));
    EXPECT_EQ(NormalizedPositions({}, 3), (std::vector<int>{0, 1, 2}));
}

} // namespace
} // namespace kestrune
