#include "core/media/datafilelines.h"
#include "core/media/driverinfofile.h"
#include "core/media/gamedetails.h"
#include "core/media/historyfile.h"
#include "core/media/infotext.h"
#include "core/text/utf8fallback.h"

#include "historyfiles.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrune {
namespace {

using test::TempDir;
using test::writeFile;

std::vector<std::string> toStrings(const std::vector<std::string_view> &views)
{
    return {views.begin(), views.end()};
}

std::vector<std::string> paneLines(const std::string &infoText)
{
    return toStrings(SplitInfoText(infoText));
}

Tgameinfo game(std::string romname, std::string cloneof = {}, std::string sourcefile = {})
{
    Tgameinfo g;
    g.romname = std::move(romname);
    g.cloneof = std::move(cloneof);
    g.sourcefile = std::move(sourcefile);
    return g;
}

// Two entries in the old line form; the first with a link line, the second without, and a
// third whose "$end" is missing.
const char *const kHistoryDat =
    "## header line\r\n"
    "$info=pacman,pacmanf,puckman,\r\n"
    "$<a href=\"https://www.arcade-history.com/?n=pac-man&id=1\" target=_blank rel=nofollow>\r\n"
    "$bio\r\n"
    "Pac-Man (c) 1980 Namco.\r\n"
    "\r\n"
    "Eat the dots.\r\n"
    "$end\r\n"
    "$info=mspacman,\r\n"
    "$bio\r\n"
    "\r\n"
    "Ms. Pac-Man (c) 1981 Midway.\r\n"
    "$end\r\n"
    "$info=galaga,\r\n"
    "$bio\r\n"
    "\r\n"
    "Galaga (c) 1981 Namco.\r\n"
    "Last line of the file\r\n";

const char *const kMameinfo =
    "# MAMEINFO.DAT\r\n"
    "$info=pacman\r\n"
    "$mame\r\n"
    "Pac-Man notes.\r\n"
    "$end\r\n"
    "$info=dkong\r\n"
    "$mame\r\n"
    "Donkey Kong notes.\r\n"
    "$end\r\n"
    "$info=pong\r\n"
    "$mame\r\n"
    "Pong notes.\r\n"
    "$end\r\n"
    "$info=pacman.c\r\n"
    "$drv\r\n"
    "Old driver notes.\r\n"
    "$end\r\n"
    "$info=pacman.cpp\r\n"
    "$drv\r\n"
    "Driver notes, current file.\r\n"
    "$end\r\n"
    "$info=pong.cpp\r\n"
    "$drv\r\n"
    "Pong driver.\r\n"
    "$end\r\n";

TEST(HistoryDat, KeyIsBoundedByListSeparators)
{
    HistoryFile history;
    history.setDatText(kHistoryDat);
    struct Case { const char *romname; std::optional<std::size_t> line; };
    const Case cases[] = {
        {"pacman", 1},        // first in the list
        {"pacmanf", 1},       // a clone in the middle
        {"puckman", 1},       // the last one
        {"mspacman", 8},      // "pacman," is inside "=mspacman," but bounded by "s", not "=" or ","
        {"pac", std::nullopt}, // only the start of a listed name
        {"acman", std::nullopt}, // only the end of one
        {"spacman", std::nullopt},
        {"Pacman", std::nullopt}, // set names are compared as they are
        {"galaga", 13},
        {"", std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(history.findPosition(c.romname), c.line) << c.romname;
        EXPECT_EQ(history.scanPosition(c.romname), c.line) << c.romname;
    }
}

TEST(HistoryDat, PaneLayoutWithAndWithoutLinkLineAndNotes)
{
    HistoryFile history;
    history.setDatText(kHistoryDat);
    DriverInfoFile notes;
    notes.setText(kMameinfo);
    const InfoTextSources both{&history, &notes, "https://history.example/"};
    using Lines = std::vector<std::string>;
    struct Case { Tgameinfo game; Lines lines; std::string link; };
    const Case cases[] = {
        {game("pacman"),
         {"", "Edit this entry at https://history.example/", "", "Pac-Man (c) 1980 Namco.", "", "Eat the dots.", "", "",
          "Pac-Man notes."},
         "https://www.arcade-history.com/?n=pac-man&id=1"},
        // The clone finds the parent's history through the list and reads the parent's notes.
        {game("puckman", "pacman"),
         {"", "Edit this entry at https://history.example/", "", "Pac-Man (c) 1980 Namco.", "", "Eat the dots.", "", "",
          "Pac-Man notes."},
         "https://www.arcade-history.com/?n=pac-man&id=1"},
        // No link line: two empty lines, the skipped third line, then the text; the link empties.
        {game("mspacman"), {"", "", "Ms. Pac-Man (c) 1981 Midway.", ""}, ""},
        // Without "$end" the text runs to the end of the file.
        {game("galaga"), {"", "", "Galaga (c) 1981 Namco.", "Last line of the file", ""}, ""},
        // Notes and no history: two empty lines, then the notes.
        {game("dkong"), {"", "", "Donkey Kong notes."}, "kept"},
        // A clone without notes of its own reads the parent's, never its own.
        {game("dkongjr", "dkong"), {"", "", "Donkey Kong notes."}, "kept"},
        {game("nothing"), {""}, "kept"},
    };
    for (const Case &c : cases) {
        std::string link = "kept";
        EXPECT_EQ(paneLines(MakeInfoText(c.game, both, link)), c.lines) << c.game.romname;
        EXPECT_EQ(link, c.link) << c.game.romname;
    }

    // With both files missing the panes are emptied; with only history no notes part follows.
    std::string link;
    EXPECT_EQ(MakeInfoText(game("pacman"), {}, link), "");
    HistoryFile none;
    DriverInfoFile noNotes;
    EXPECT_EQ(MakeInfoText(game("pacman"), {&none, &noNotes}, link), "");
    EXPECT_EQ(paneLines(MakeInfoText(game("mspacman"), {&history, nullptr}, link)),
              (Lines{"", "", "Ms. Pac-Man (c) 1981 Midway."}));
}

// An entry whose "$end" comes early (on its second or third line) is empty: the game shows
// nothing of its own, never the next entry's text, in history.dat and in mameinfo.dat alike.
TEST(HistoryDat, AnEntryThatEndsEarlyIsEmpty)
{
    HistoryFile history;
    history.setDatText("$info=first,\n$end\n"
                       "$info=second,\n$bio\n$end\n"
                       "$info=next,\n$bio\n\nThe next game.\n$end\n");
    using Lines = std::vector<std::string>;
    for (const char *name : {"first", "second"}) {
        const auto entry = history.find(name);
        ASSERT_TRUE(entry) << name;
        EXPECT_EQ(toStrings(entry->lines), Lines{}) << name;
        EXPECT_NE(entry->secondLine.value_or(""), "$end") << name;
        const auto scanned = history.findByScan(name);
        ASSERT_TRUE(scanned);
        EXPECT_EQ(toStrings(scanned->lines), Lines{}) << name;
    }
    EXPECT_EQ(toStrings(history.find("next")->lines), (Lines{"The next game."}));

    DriverInfoFile notes;
    notes.setText("$info=first\n$end\n$info=next\n$mame\nThe next game's notes.\n$end\n");
    ASSERT_TRUE(notes.gameNotes("first"));
    EXPECT_EQ(toStrings(*notes.gameNotes("first")), Lines{});
    EXPECT_EQ(toStrings(*notes.gameNotes("next")), (Lines{"The next game's notes."}));
    std::string link;
    const std::string text = MakeInfoText(game("first"), {&history, &notes, "https://history.example/"}, link);
    EXPECT_EQ(text.find("next game"), std::string::npos) << text;
}

TEST(HistoryDat, LinkLinePositions)
{
    struct Case { const char *line; const char *link; };
    const Case cases[] = {
        {"$<a href=\"https://x.example/?n=a&id=1\" target=_blank>", "https://x.example/?n=a&id=1"},
        {"$<a href=\"javascript:alert(1)\" x>", "javascript:alert(1)"}, // taken as it is; never opened
        {"$<a href=\"https://x.example/\">", ""},                        // no double quote and blank
        {"<a href=\"https://x.example/\" x", "https://x.example"},  // href at the fourth: the count cuts one short
        {"$bio", ""},
        {"\" $<a href=\"https://x.example/\" x", ""}, // the quote and blank before href: negative count
    };
    for (const Case &c : cases)
        EXPECT_EQ(LinkFromLinkLine(c.line), c.link) << c.line;
}

TEST(HistoryDat, LineEndsBomAndUndecodableBytes)
{
    struct Case { std::string text; std::vector<std::string> lines; };
    const Case cases[] = {
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},          // CR alone, as old Mac tools wrote
        {"a\r\r\nb\n\n", {"a", "", "b", ""}},
        {"\xEF\xBB\xBF$info=x,\n", {"$info=x,"}},
        {"caf\xE9\n", {"caf\xE9"}},      // bytes are kept; the pane decodes them
        {"", {}},
    };
    for (const Case &c : cases) {
        DataFileLines lines;
        lines.setText(c.text);
        EXPECT_EQ(toStrings(lines.lines()), c.lines);
    }

    // A CR-only history.dat is read like any other.
    HistoryFile history;
    history.setDatText("$info=pong,\r$bio\r\rPong.\r$end\r");
    std::string link;
    EXPECT_EQ(paneLines(MakeInfoText(game("pong"), {&history, nullptr}, link)), (std::vector<std::string>{"", "", "Pong."}));
    // An entry line at the very end has no second or third line to read.
    history.setDatText("$info=pong,");
    EXPECT_EQ(paneLines(MakeInfoText(game("pong"), {&history, nullptr}, link)), (std::vector<std::string>{"", ""}));
}

TEST(HistoryDat, FolderPrefersXmlAndFallsBackWhenItHoldsNothing)
{
    TempDir dir;
    HistoryFile history;
    EXPECT_FALSE(history.loadFromFolder(dir.path()));
    EXPECT_FALSE(history.loaded());

    writeFile(dir / "history.dat", "$info=pong,\n$bio\n\nFrom the dat.\n$end\n");
    ASSERT_TRUE(history.loadFromFolder(dir.path()));
    EXPECT_EQ(history.format(), HistoryFile::Format::Dat);

    writeFile(dir / "history.xml",
              "<?xml version=\"1.0\"?><history><entry><systems><system name=\"pong\"/></systems>"
              "<text>From the xml.</text></entry></history>");
    ASSERT_TRUE(history.loadFromFolder(dir.path()));
    EXPECT_EQ(history.format(), HistoryFile::Format::Xml);
    EXPECT_EQ(toStrings(history.find("pong")->lines), (std::vector<std::string>{"From the xml."}));

    // A history.xml that is not XML at all: the old file beside it serves.
    writeFile(dir / "history.xml", "not xml at all");
    ASSERT_TRUE(history.loadFromFolder(dir.path()));
    EXPECT_EQ(history.format(), HistoryFile::Format::Dat);
    // Without the old file the broken one counts as loaded, with no entries.
    std::filesystem::remove(dir / "history.dat");
    EXPECT_TRUE(history.loadFromFolder(dir.path()));
    EXPECT_EQ(history.entryCount(), 0u);
    EXPECT_FALSE(history.find("pong"));
}

TEST(HistoryDat, AFileOfAGigabyteIsNotRead)
{
    // A sparse file: a gigabyte on paper, nothing on the disk. Reading it whole would only eat
    // memory; it is left out like a missing file.
    TempDir dir;
    for (const char *name : {"history.xml", "history.dat", "mameinfo.dat"}) {
        writeFile(dir / name, "$info=pong,\n");
        std::filesystem::resize_file(dir / name, std::uintmax_t(1) << 30);
    }
    HistoryFile history;
    EXPECT_FALSE(history.loadFromFolder(dir.path()));
    EXPECT_FALSE(history.loaded());
    DriverInfoFile notes;
    EXPECT_FALSE(notes.load(dir / "mameinfo.dat"));
    EXPECT_FALSE(notes.loaded());
}

const char *const kHistoryXml =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<history version=\"2.50\" date=\"2026-01-01\">\r\n"
    "\t<entry>\r\n"
    "\t\t<software>\r\n\t\t\t<item list=\"a2600\" name=\"pacman\" />\r\n\t\t</software>\r\n"
    "\t\t<text>Atari 2600 cartridge.</text>\r\n"
    "\t</entry>\r\n"
    "\t<entry>\r\n"
    "\t\t<systems>\r\n"
    "\t\t\t<system name=\"pacman\" />\r\n"
    "\t\t\t<system name=\"pacmanf\" />\r\n"
    "\t\t\t<system name=\"puckman\" />\r\n"
    "\t\t</systems>\r\n"
    "\t\t<text>\r\nPac-Man &amp; friends &lt;1980&gt; &#233;t&#xE9;\r\n\r\n- TRIVIA -\r\nBlinky.\r\n\t\t</text>\r\n"
    "\t</entry>\r\n"
    "\t<entry>\r\n"
    "\t\t<systems><system name=\"puckman\" /><system name=\"mspacman\" /></systems>\r\n"
    "\t\t<text>Ms. Pac-Man.</text>\r\n"
    "\t</entry>\r\n"
    "</history>\r\n";

TEST(HistoryXml, EntriesCoverEachSystemTheFirstWinsAndLayoutMatchesTheDat)
{
    HistoryFile history;
    std::string error;
    ASSERT_TRUE(history.setXmlText(kHistoryXml, &error)) << error;
    EXPECT_EQ(history.entryCount(), 2u) << "the software-list entry covers no system";
    struct Case { const char *romname; std::optional<std::size_t> entry; };
    const Case cases[] = {
        {"pacman", 0}, {"pacmanf", 0}, {"puckman", 0}, {"mspacman", 1}, {"pac", std::nullopt}, {"a2600", std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(history.findPosition(c.romname), c.entry) << c.romname;
        EXPECT_EQ(history.scanPosition(c.romname), c.entry) << c.romname;
    }

    DriverInfoFile notes;
    notes.setText(kMameinfo);
    std::string link = "https://previous.example/";
    EXPECT_EQ(paneLines(MakeInfoText(game("pacmanf", "pacman"), {&history, &notes}, link)),
              (std::vector<std::string>{"", "", "Pac-Man & friends <1980> \xC3\xA9t\xC3\xA9", "", "- TRIVIA -", "Blinky.", "",
                                        "", "Pac-Man notes."}));
    EXPECT_EQ(link, "https://previous.example/") << "an xml entry carries no link";
}

TEST(HistoryXml, CutOrBrokenFilesKeepTheEntriesBeforeTheFault)
{
    const std::string full = kHistoryXml;
    // Cut inside the third entry's text: the first two survive, the torn one leaves nothing.
    const std::string cut = full.substr(0, full.find("Ms. Pac"));
    HistoryFile history;
    std::string error;
    EXPECT_FALSE(history.setXmlText(cut, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(history.entryCount(), 1u);
    EXPECT_TRUE(history.find("pacman"));
    EXPECT_FALSE(history.find("mspacman"));
    EXPECT_EQ(history.findPosition("puckman"), 0u);

    for (const char *bad : {"", "not xml", "<history><entry><systems><system name=\"x\"/></systems><text>a</b>",
                            "<!DOCTYPE h [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                            "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
                            "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">"
                            "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\"><!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">]>"
                            "<history><entry><systems><system name=\"x\"/></systems><text>&h;</text></entry></history>"}) {
        EXPECT_FALSE(history.setXmlText(bad)) << bad;
        EXPECT_FALSE(history.find("x")) << bad;
    }
}

TEST(HistoryXml, UndecodableBytesAreReadAsLatin1)
{
    // An old tool wrote Latin-1 into a file that claims UTF-8; a valid sequence stays as it is.
    const std::string xml = "<history><entry><systems><system name=\"x\"/></systems><text>Caf\xE9 \xC3\xA9 \xFF</text>"
                            "</entry></history>";
    HistoryFile history;
    std::string error;
    ASSERT_TRUE(history.setXmlText(xml, &error)) << error;
    ASSERT_TRUE(history.find("x"));
    EXPECT_EQ(toStrings(history.find("x")->lines), (std::vector<std::string>{"Caf\xC3\xA9 \xC3\xA9 \xC3\xBF"}));
}

// The file is parsed a megabyte at a time: a piece may end inside a tag, an entity or a
// character of several bytes, and the entries are those of one piece.
TEST(HistoryXml, PiecesGiveTheEntriesOfTheWhole)
{
    const std::string xml = "<?xml version=\"1.0\"?>\n<history><entry><systems><system name=\"pacman\"/>"
                            "<system name=\"puckman\"/></systems><text>Pac-Man &#169; 1980 &amp; \xE2\x82\xAC"
                            " Caf\xE9\n\nline</text></entry><entry><systems><system name=\"pong\"/></systems>"
                            "<text><![CDATA[Pong <paddles>]]></text></entry></history>\n";
    HistoryFile whole;
    ASSERT_TRUE(whole.setXmlText(xml));
    ASSERT_EQ(whole.entryCount(), 2u);
    for (const std::size_t piece : {1, 2, 3, 7, 64}) {
        HistoryFile pieces;
        ASSERT_TRUE(pieces.setXmlText(xml, nullptr, piece)) << "pieces of " << piece;
        EXPECT_EQ(pieces.entryCount(), 2u) << "pieces of " << piece;
        for (const char *set : {"pacman", "puckman", "pong"}) {
            ASSERT_TRUE(pieces.find(set)) << set << ", pieces of " << piece;
            EXPECT_EQ(toStrings(pieces.find(set)->lines), toStrings(whole.find(set)->lines)) << set << ", pieces of " << piece;
        }
    }
}

TEST(Utf8Fallback, PiecesGiveTheSameTextAsTheWhole)
{
    const std::string text = "a\xC3\xA9" "b\xE2\x82\xAC" "c\xF0\x9F\x8E\xAE" "d\xE9" "e\xC3" "f\xED\xA0\x80" "g\xC0\xAF"
                             "h\xF4\x90\x80\x80" "i\xE2\x82";
    const std::string whole = utf8WithLatin1Fallback(text);
    EXPECT_TRUE(isValidUtf8(whole));
    EXPECT_EQ(whole, "a\xC3\xA9" "b\xE2\x82\xAC" "c\xF0\x9F\x8E\xAE" // well-formed: kept
                     "d\xC3\xA9" "e\xC3\x83" // a stray byte and a cut sequence: Latin-1
                     "f\xC3\xAD\xC2\xA0\xC2\x80" "g\xC3\x80\xC2\xAF" "h\xC3\xB4\xC2\x90\xC2\x80\xC2\x80" // surrogate, overlong, too high
                     "i\xC3\xA2\xC2\x82"); // cut by the end of the text
    for (std::size_t size = 1; size <= 4; ++size) {
        Utf8Fallback fallback;
        std::string out;
        for (std::size_t at = 0; at < text.size(); at += size)
            fallback.feed(std::string_view(text).substr(at, size), out);
        fallback.finish(out);
        EXPECT_EQ(out, whole) << "pieces of " << size;
    }
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80")); // a surrogate
    EXPECT_FALSE(isValidUtf8("\xC0\xAF"));     // an overlong "/"
    EXPECT_TRUE(isValidUtf8("plain ascii text longer than eight bytes \xC3\xA9"));
}

TEST(DriverInfo, TodaysAndOlderLayouts)
{
    DriverInfoFile notes;
    notes.setText(kMameinfo);
    using Lines = std::vector<std::string>;
    struct Case { Tgameinfo game; Lines lines; };
    const Case cases[] = {
        {game("pong", "", "atari/pong.cpp"), {"Driver : atari/pong.cpp", "", "Pong driver."}}, // today's folder form
        {game("pong", "", "pong.cpp"), {"Driver : pong.cpp", "", "Pong driver."}},
        // "=pacman.c" is also inside "=pacman.cpp": the last matching entry of the file wins.
        {game("pacman", "", "pacman.c"), {"Driver : pacman.c", "", "Driver notes, current file."}},
        {game("x", "", "galaxian.cpp"), {"Driver : galaxian.cpp"}},
        {game("x", "", ""), {"Driver : "}}, // no source file: no other driver's notes
    };
    for (const Case &c : cases)
        EXPECT_EQ(paneLines(BuildDriverInfoText(c.game, notes)), c.lines) << c.game.sourcefile;

    // Game entries are found without regard to case; the whole line must match.
    EXPECT_EQ(toStrings(*notes.gameNotes("PONG")), (Lines{"Pong notes."}));
    EXPECT_FALSE(notes.gameNotes("pon"));
    EXPECT_FALSE(notes.gameNotes("pong.c")) << "no such entry line, only pong.cpp";

    // An entry without "$end" runs to the end of the file.
    notes.setText("$info=pong\n$mame\nfirst\nsecond");
    EXPECT_EQ(toStrings(*notes.gameNotes("pong")), (Lines{"first", "second"}));
    notes.setText("$info=pong");
    EXPECT_EQ(toStrings(*notes.gameNotes("pong")), Lines{});
}

TEST(GameDetails, LabelsFromTheRecord)
{
    Tgameinfo g = game("puckman", "pacman", "namco/pacman.cpp");
    g.description = "Puck Man (Japan set 1)";
    g.manufacturer = "Namco";
    g.year = "1980";
    g.played = "3";
    g.playtime = "0:12:00";
    g.sound = "Mono";
    g.frequency = "60";
    g.video = "Raster";
    g.players = "2";
    g.orientation = "Vertical";
    g.status = "2";
    g.driverstatus = "GOOD";
    g.emulation = "good";
    g.graphicstatus = "iMPERFECT";
    g.colorstatus = "";
    g.soundstatus = "preliminary";
    const GameDetailsTexts t = MakeGameDetails(g);
    EXPECT_EQ(t.caption, "\"puckman\" Details");
    EXPECT_EQ(t.frequency, "60 Hz");
    EXPECT_EQ(t.romName, "puckman.zip");
    EXPECT_EQ(t.cloneName, "pacman.zip");
    EXPECT_EQ(t.controls, "N/A");
    EXPECT_EQ(t.resolution, "N/A");
    EXPECT_EQ(t.category, "N/A");
    EXPECT_EQ(t.bios, "N/A");
    EXPECT_EQ(t.driver, "namco/pacman.cpp");
    EXPECT_EQ(t.status, std::optional<std::string>("Rom not found"));
    EXPECT_EQ(t.driverStatus, "Good");
    EXPECT_EQ(t.graphicStatus, "Imperfect");
    EXPECT_EQ(t.colorStatus, "");
    EXPECT_EQ(t.soundStatus, "Preliminary");

    g.cloneof.clear();
    g.controltype = "joy4way";
    g.status = "x";
    const GameDetailsTexts parent = MakeGameDetails(g);
    EXPECT_EQ(parent.cloneName, "N/A");
    EXPECT_EQ(parent.controls, "joy4way");
    EXPECT_EQ(parent.status, std::nullopt) << "not a number: the label keeps its text";
}

// The index must give, for every name, the entry the top-down scan gives: on a generated file
// of the real size, for listed names (first listing wins, also over a later text line that
// mentions "$info="), names that are only the start or end of listed ones, and absent names.
TEST(HistoryIndex, GivesTheScansAnswerOnARealSizeFile)
{
    const test::GeneratedHistory generated = test::generateHistory(40000);
    ASSERT_GT(generated.dat.size(), 30u * 1000 * 1000);
    HistoryFile dat;
    dat.setDatText(generated.dat);
    HistoryFile xml;
    std::string error;
    ASSERT_TRUE(xml.setXmlText(generated.xml, &error)) << error;
    ASSERT_EQ(xml.entryCount(), 40000u);

    std::vector<std::string> queries;
    const auto &names = generated.names;
    for (std::size_t i = 0; i < names.size(); i += names.size() / 60) {
        queries.push_back(names[i]);
        queries.push_back(names[i].substr(0, names[i].size() - 1));
        queries.push_back(names[i].substr(1));
        queries.push_back(names[i] + "x");
    }
    for (std::size_t i = names.size() - 20; i < names.size(); ++i)
        queries.push_back(names[i]);
    // Names a text line mentions before (or after) their own entry.
    std::vector<std::string> mentioned;
    constexpr std::string_view kMention = "See also $info=";
    for (std::size_t at = generated.dat.find(kMention); at != std::string::npos;
         at = generated.dat.find(kMention, at + 1)) {
        const std::size_t from = at + kMention.size();
        mentioned.push_back(generated.dat.substr(from, generated.dat.find(',', from) - from));
    }
    ASSERT_GT(mentioned.size(), 100u);
    for (std::size_t i = 0; i < mentioned.size(); i += 8)
        queries.push_back(mentioned[i]);
    queries.push_back("absent");
    queries.push_back("a,b");

    DataFileLines datLines;
    datLines.setText(generated.dat);
    std::size_t found = 0;
    std::size_t foundInText = 0;
    for (const std::string &q : queries) {
        const auto position = dat.findPosition(q);
        ASSERT_EQ(position, dat.scanPosition(q)) << q;
        ASSERT_EQ(xml.findPosition(q), xml.scanPosition(q)) << q;
        if (position) {
            ++found;
            foundInText += datLines[*position].starts_with("$info=") ? 0 : 1;
            EXPECT_EQ(toStrings(dat.find(q)->lines), toStrings(dat.findByScan(q)->lines)) << q;
        }
    }
    EXPECT_GT(found, queries.size() / 4) << "the queries must reach listed names";
    EXPECT_GT(foundInText, 0u) << "some names must be found first on a text line";

    // Every listed name of the last thousand entries' worth is found by both, in both forms.
    for (std::size_t i = names.size() - 1000; i < names.size(); ++i) {
        EXPECT_TRUE(dat.findPosition(names[i])) << names[i];
        EXPECT_TRUE(xml.findPosition(names[i])) << names[i];
    }
}

} // namespace
} // namespace kestrune
