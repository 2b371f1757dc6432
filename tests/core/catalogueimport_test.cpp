/*
 * Checks how the emulator's XML list becomes the lines of the game database, one line of fields
 * parted by '|' for a game. A text goes into a MachineList, ScanMachineList reads the build and
 * the BIOS map from it, and BuildDatabase goes through the lines with that map, a callback for the
 * audit status and two optional ini lookups. The scan has to come first, as its map is an input of
 * the build. The later tests carry play counters from an old database into a rebuilt one, shorten
 * the version text and look up ini values.
 */
#include "core/database/catalogueimport.h"
#include "core/database/gameinfo.h"
#include "core/database/inilookup.h"
#include "core/database/machinelist.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <map>

namespace kestrune {
namespace {

using ::testing::ElementsAre;

// The older list: a BIOS set, a game needing it, its clone, a game with two screens and two
// controls, and a clone without display or sound.
constexpr std::string_view kGameList = R"xml(<?xml version="1.0"?>
<mame build="0.106 (May 16 2006)">
	<game name="neogeo" isbios="yes">
		<description>Neo-Geo</description>
		<rom name="sp-s2.sp1" size="131072" crc="9036d879"/>
	</game>
	<game name="mslug" sourcefile="neogeo.c" romof="neogeo">
		<description>Metal Slug - Super Vehicle-001</description>
		<year>1996</year>
		<manufacturer>Nazca</manufacturer>
		<display type="raster" rotate="0" width="320" height="224" refresh="59.185606" />
		<sound channels="2"/>
		<input players="2" buttons="3" coins="2">
			<control type="joy8way"/>
		</input>
		<driver status="good" emulation="good" color="good" sound="good" graphic="good" savestate="supported"/>
	</game>
	<game name="mslugb" sourcefile="neogeo.c" cloneof="mslug" romof="mslug" isbios="no">
		<description>Metal Slug &amp; Friends (bootleg)</description>
		<year>199?</year>
		<manufacturer>bootleg
		</manufacturer>
		<input players="1"/>
		<driver status="preliminary" emulation="IMPERFECT" color="good" sound="preliminary" graphic="imperfect"/>
	</game>
	<game name="pacman" sourcefile="pacman.c">
		<description>Pac-Man</description>
		<display type="vector" rotate="0" width="100" height="100" refresh="50" />
		<display type="raster" rotate="90" width="288" height="224" refresh="60.606061" />
		<sound channels="4"/>
		<input players="2">
			<control type="joy4way"/>
			<control type="DIAL"/>
		</input>
	</game>
	<game name="puckman" sourcefile="pacman.c" cloneof="pacman" romof="pacman">
		<description>PuckMan</description>
		<display type="raster" width="288" height="224" refresh="60" />
		<sound channels="1"/>
	</game>
</mame>
)xml";

// The current list: devices and non-runnable machines, <display tag=… first, feature lines, a
// '|' inside a description, and no colour, sound or graphics attribute on <driver>.
constexpr std::string_view kMachineList = R"xml(<?xml version="1.0"?>
<!DOCTYPE mame [
<!ELEMENT mame (machine+)>
	<!ATTLIST machine name CDATA #REQUIRED>
]>
<mame build="0.251 (Debian 0.251+dfsg.1-1)" debug="no" mameconfig="10">
	<machine name="pong" sourcefile="atari/pong.cpp">
		<description>Pong (Rev E) [TTL]</description>
		<year>1972</year>
		<manufacturer>Atari</manufacturer>
		<display tag="screen" type="raster" rotate="0" width="454" height="262" refresh="60.179204" pixclock="7158196" />
		<sound channels="1"/>
		<input players="2" coins="1" service="yes">
			<control type="paddle" player="1" minimum="0" maximum="255"/>
		</input>
		<driver status="good" emulation="good" savestate="supported"/>
	</machine>
	<machine name="z80" sourcefile="devices/cpu/z80/z80.cpp" isdevice="yes" runnable="no">
		<description>Zilog Z80</description>
	</machine>
	<machine name="qsoundhle" sourcefile="x.cpp" runnable="no">
		<description>Q-Sound</description>
	</machine>
	<machine name="cps3bios" sourcefile="capcom/cps3.cpp" isbios="yes">
		<description>CPS-3 BIOS</description>
	</machine>
	<machine name="sfiii" sourcefile="capcom/cps3.cpp" romof="cps3bios">
		<description>Street Fighter III | New Generation</description>
		<year>1997</year>
		<manufacturer>Capcom</manufacturer>
		<display tag="screen" type="raster" rotate="270" width="384" height="224" refresh="59.599491" />
		<sound channels="2"/>
		<driver status="imperfect" emulation="good" savestate="supported"/>
		<feature type="graphics" status="imperfect"/>
		<feature type="sound" overall="unemulated"/>
		<feature type="protection" status="unemulated"/>
	</machine>
	<machine name="sfiiin" sourcefile="capcom/cps3.cpp" cloneof="sfiii" romof="sfiii">
		<description>Street Fighter III (Asia)</description>
		<driver status="good" emulation="good"/>
		<feature type="palette" status="imperfect"/>
	</machine>
</mame>
)xml";

// Scans and builds in one go. A set without an entry in statuses gets 2, so a test names just the
// sets whose status it cares about.
BuildResult build(const MachineList &list, const std::map<std::string, int> &statuses,
                  const IniLookup *catver = nullptr, const IniLookup *nplayers = nullptr)
{
    const MachineListHead head = ScanMachineList(list.lines());
    return BuildDatabase(
        list.lines(), head.biosMap,
        [&](std::string_view set) {
            // The map is keyed by std::string and its plain find takes no string_view, hence the
            // copy.
            const auto it = statuses.find(std::string(set));
            return it == statuses.end() ? 2 : it->second;
        },
        catver, nplayers);
}

TEST(BuildDatabase, GameListWithBiosClonesAndOptionalFiles)
{
    MachineList list;
    list.assign(std::string(kGameList));
    IniLookup catver, nplayers;
    // Sections and keys are asked for in lower case while the file has [Category] and MSLUG; the
    // value must still reach mslug, and without the CR at the end of its line.
    catver.parse("[Category]\r\nMSLUG = Shooter / Walking\r\n\r\n[VerAdded]\r\nmslug=.106\r\n", {"category", "veradded"});
    // present, but naming only one game: the others get no players, whatever the list says
    nplayers.parse("[NPlayers]\nmslug=2P sim\n", {"nplayers"});

    // The status is the last field of a line and also sets the first one: 0 and 1 give 0, as for
    // mslug and pacman, while 2 and 3 give 1, as for puckman and mslugb.
    const BuildResult result = build(list, {{"mslug", 0}, {"mslugb", 3}, {"pacman", 1}}, &catver, &nplayers);
    // neogeo gets no line of its own, being a BIOS set, but reaches mslug through romof. Driver
    // status and emulation are written with a capital, so IMPERFECT becomes Imperfect, while the
    // three values after them stay as they are. Their order is colour, graphics, sound, not that
    // of the XML: for mslugb this gives good, imperfect, preliminary.
    EXPECT_THAT(result.lines,
                ElementsAre("0|Metal Slug - Super Vehicle-001|Nazca|Shooter / Walking|1996|Neogeo|Stereo|Raster|320x224|"
                            "Horizontal (0\xC2\xB0)|Joy8way|59.185606|Good|Good|good|good|good|.106|neogeo.c|2P sim|"
                            "0|00:00:00||mslug|0",
                            // clone of a BIOS game: the parent's BIOS; no display, no sound line;
                            // a manufacturer running over two lines is empty
                            "1|Metal Slug & Friends (bootleg)|||199?|Neogeo|||||||Preliminary|Imperfect|good|imperfect|"
                            "preliminary||neogeo.c||0|00:00:00|mslug|mslugb|3",
                            // four channels, the last display and the last control win
                            "0|Pac-Man|||||No Sound|Raster|288x224|Vertical (90\xC2\xB0)|Dial|60.606061|||||||"
                            "pacman.c||0|00:00:00||pacman|1",
                            // no rotate attribute; not audited: status 2
                            "1|PuckMan|||||Mono|Raster|288x224|Horizontal (\xC2\xB0)||60|||||||pacman.c||"
                            "0|00:00:00|pacman|puckman|2"));
    // Status 3 names the archive as bad. puckman with status 2 is not available either, but is not
    // listed here.
    EXPECT_THAT(result.badRoms, ElementsAre("mslugb.zip"));
    // mslug with 0 and pacman with 1 count as good, which makes 2 of the 4 lines.
    EXPECT_EQ(result.goodCount, 2);
    EXPECT_EQ(RomsSetting(result.goodCount, result.lines.size()), "2/4");
    EXPECT_EQ(ParseGameLine(result.lines[0]).romname, "mslug");
}

TEST(BuildDatabase, MachineListLeavesOutDevicesAndReadsFeatures)
{
    MachineList list;
    list.assign(std::string(kMachineList));
    const MachineListHead head = ScanMachineList(list.lines());
    // The build is optional, so the test has to end here if there is none; the next line
    // dereferences it.
    ASSERT_TRUE(head.build);
    EXPECT_EQ(*head.build, "0.251 (Debian 0.251+dfsg.1-1)");

    // No lookups are passed, so the category stays empty and the number of players comes from the
    // list itself: pong gets its 2 from the input line.
    const BuildResult result = build(list, {{"pong", 0}, {"sfiii", 5}});
    // Colour, graphics and sound count as good unless a feature line says otherwise. For sfiii the
    // graphics become imperfect and the sound unemulated, the latter from the overall attribute;
    // for sfiiin the palette feature goes into the colour field. The protection feature changes
    // none of the three. The '|' in a description is written as '/', as it would start a new
    // field.
    EXPECT_THAT(result.lines,
                ElementsAre("0|Pong (Rev E) [TTL]|Atari||1972||Mono|Raster|454x262|Horizontal (0\xC2\xB0)|Paddle|60.179204|"
                            "Good|Good|good|good|good||atari/pong.cpp|2|0|00:00:00||pong|0",
                            "1|Street Fighter III / New Generation|Capcom||1997|Cps3bios|Stereo|Raster|384x224|"
                            "Vertical (270\xC2\xB0)||59.599491|Imperfect|Good|good|imperfect|unemulated||capcom/cps3.cpp||"
                            "0|00:00:00||sfiii|5",
                            "1|Street Fighter III (Asia)||||Cps3bios|||||||Good|Good|imperfect|good|good||capcom/cps3.cpp||"
                            "0|00:00:00|sfiii|sfiiin|2"));
    EXPECT_EQ(result.statusCounts[0], 1);
    EXPECT_EQ(result.statusCounts[5], 1);
    // This one is sfiiin. z80, qsoundhle and cps3bios have no entry in the map either, so they
    // would raise this count if they were taken in.
    EXPECT_EQ(result.statusCounts[2], 1);
    // The split finds the status wherever it stands in the line, and a field of two characters or
    // none fails.
    for (const std::string &line : result.lines)
        EXPECT_EQ(SplitGameLine(line)[static_cast<int>(LineField::Status)].size(), 1u) << line;
}

// A crafted list can put a separator or a line break into any value, by a character reference as
// well: the game stays one line of 25 fields.
TEST(BuildDatabase, SeparatorsAndLineBreaksInValuesNeverSplitALine)
{
    MachineList list;
    // The description has its breaks as character references and the manufacturer has a raw CR. A
    // replacement made before the references are decoded would miss the first kind.
    list.assign("<mame build=\"0.251\">\n"
                "<machine name=\"pong\" sourcefile=\"a|b.cpp\">\n"
                "<description>Pong&#10;[key]=x&#13;|y</description>\n"
                "<manufacturer>At\rari</manufacturer>\n"
                "</machine>\n</mame>\n");
    const BuildResult result = build(list, {{"pong", 0}});
    ASSERT_EQ(result.lines.size(), 1u);
    // 25 fields need 24 separators. A '|' taken over from a value would raise the count and push
    // the later fields out of place.
    EXPECT_EQ(std::count(result.lines[0].begin(), result.lines[0].end(), '|'), kLineFieldCount - 1);
    const Tgameinfo game = ParseGameLine(result.lines[0]);
    // A break becomes a blank and a '|' becomes '/', so the CR and bar before the y come out as "
    // /y".
    EXPECT_EQ(game.description, "Pong [key]=x /y");
    EXPECT_EQ(game.manufacturer, "At ari");
    EXPECT_EQ(game.sourcefile, "a/b.cpp");
    EXPECT_EQ(game.romname, "pong");
}

// A list long enough to be built on several cores gives the lines one reading gives, in order,
// also where a game lacks its closing tag and takes the next game's lines as its own.
TEST(BuildDatabase, ALongListGivesTheLinesOfOneReading)
{
    // Most lines are a clone's ROM lines, so that parts tend to start inside a clone.
    std::string roms;
    // Forty lines for each clone, against five for the game before it and four for the one after.
    for (int r = 0; r < 40; ++r)
        roms += "\t\t<rom name=\"r" + std::to_string(r) + "\" size=\"4\" crc=\"0000000" + std::to_string(r % 10) + "\"/>\n";
    // Gives a parent, its clone and an unrelated game, with n in their names. n also sets the
    // source file, the year, the rotation from 0 to 270 and the channels from 0 to 2, so
    // neighbouring blocks differ and lines that changed places would be noticed. For even n the
    // clone has no closing tag.
    const auto block = [&roms](int n) {
        const std::string a = "a" + std::to_string(n), b = "b" + std::to_string(n), c = "c" + std::to_string(n);
        return "\t<machine name=\"" + a + "\" sourcefile=\"s" + std::to_string(n % 7) + ".cpp\">\n"
               "\t\t<description>Game " + a + "</description>\n\t\t<year>19" + std::to_string(80 + n % 20) + "</year>\n"
               "\t\t<display type=\"raster\" rotate=\"" + std::to_string(n % 4 * 90) + "\" width=\"320\" height=\"240\" refresh=\"60\"/>\n"
               "\t</machine>\n"
               "\t<machine name=\"" + b + "\" cloneof=\"" + a + "\" romof=\"" + a + "\">\n"
               "\t\t<description>Clone " + b + "</description>\n" + roms +
               (n % 2 == 0 ? std::string() : "\t</machine>\n") +
               "\t<machine name=\"" + c + "\">\n\t\t<description>Other " + c + "</description>\n"
               "\t\t<sound channels=\"" + std::to_string(n % 3) + "\"/>\n\t</machine>\n";
    };
    // The status follows from the length of the name alone: b7 gives 2 and b42 gives 3. The
    // callback keeps no state, so it answers the same in whatever order, or from whatever thread,
    // it is called.
    const auto statuses = [](std::string_view set) { return static_cast<int>(set.size() % 7); };
    std::string whole = "<?xml version=\"1.0\"?>\n<mame build=\"0.251\">\n";
    std::vector<std::string> expected;
    int badRoms = 0;
    // Each block is also built alone, and these short results put together are what the long list
    // has to match.
    for (int n = 0; n < 5000; ++n) {
        const std::string text = block(n);
        whole += text;
        MachineList one;
        one.assign(text);
        // A map made from the block alone is enough, since the clone's cloneof and romof name a
        // game of the same block.
        BuildResult part = BuildDatabase(one.lines(), ScanMachineList(one.lines()).biosMap, statuses, nullptr, nullptr);
        expected.insert(expected.end(), part.lines.begin(), part.lines.end());
        badRoms += static_cast<int>(part.badRoms.size());
    }
    whole += "</mame>\n";
    MachineList list;
    list.assign(whole);
    // Guards the test itself: a list too short to be divided would match without proving much. A
    // block has 51 or 52 lines, so 5000 of them give about 257,500.
    ASSERT_GT(list.lines().size(), 100000u);
    const BuildResult built = BuildDatabase(list.lines(), ScanMachineList(list.lines()).biosMap, statuses, nullptr, nullptr);
    EXPECT_EQ(built.lines.size(), expected.size());
    // The comparison is made inside EXPECT_TRUE, so a failure prints this short text and not the
    // contents of two long lists.
    EXPECT_TRUE(built.lines == expected) << "the lines differ";
    // Names of three characters have status 3, so there are bad archives to count and parts that
    // lost theirs would be noticed.
    EXPECT_EQ(static_cast<int>(built.badRoms.size()), badRoms);
    // Summed over the statuses, the counts must give the number of lines; a count lost when parts
    // are put together shows here.
    int counted = 0;
    for (int n : built.statusCounts)
        counted += n;
    EXPECT_EQ(counted, static_cast<int>(expected.size()));
}

TEST(CarryOverCounters, PlayedGameKeepsItsLineAndTakesTheNewStatusAndFlag)
{
    const DatabaseList previous = {
        // played, unavailable before; its archive came back, so it is available again
        "1|Old Pac-Man text|Namco|Maze|1980||Mono|Raster|288x224|Vertical (90\xC2\xB0)|Joy4way|60||||||||pacman.c|2|"
        "3|00:12:07||pacman|2",
        // never played: comes out as built
        "0|Pong|Atari||1972||Mono|||||||||||||pong.cpp|2|0|00:00:00||pong|0",
        // played, but the game is gone: dropped
        "0|Gone|X||1990||||||||||||||x.c||1|00:00:30||gone|0",
        // played and available before; its archive went bad
        "0|Galaga|Namco||1981||||||||||||||galaga.cpp||7|01:00:00||galaga|0",
    };
    const std::vector<std::string> counters = CollectCounterLines(previous);
    // pong has no plays and no playing time and is not collected; the other three are, even gone,
    // since the new list plays no part yet.
    ASSERT_EQ(counters.size(), 3u);
    // The collected line ends behind the set name and its separator. The old status is cut off
    // because the new one is put there later.
    EXPECT_EQ(counters[0].back(), '|');

    DatabaseList rebuilt = {
        "0|Pong (Rev E)|Atari||1972||Mono|||||||||||||pong.cpp|2|0|00:00:00||pong|0",
        "0|Pac-Man|Namco||1980||Mono|||||||||||||pacman.c|2|0|00:00:00||pacman|0",
        "0|Pac-Man Plus|Namco||1982||Mono|||||||||||||pacman.c|2|0|00:00:00|pacman|pacmanp|0",
        "1|Galaga (new text)|Namco||1981||||||||||||||galaga.cpp||0|00:00:00||galaga|3",
    };
    // Pac-Man and Galaga are taken over, hence 2. gone finds no line in the new list.
    EXPECT_EQ(CarryOverCounters(rebuilt, counters), 2);
    // A played game gets its old texts and counters back, but the first and last fields are those
    // of the new build: Pac-Man goes from 1 and 2 to 0 and 0, Galaga from 0 and 0 to 1 and 3.
    // Pac-Man Plus stays as built, though its name begins with pacman and pacman is its parent;
    // the whole set name has to match.
    EXPECT_THAT(rebuilt, ElementsAre("0|Pong (Rev E)|Atari||1972||Mono|||||||||||||pong.cpp|2|0|00:00:00||pong|0",
                                     "0|Old Pac-Man text|Namco|Maze|1980||Mono|Raster|288x224|Vertical (90\xC2\xB0)|Joy4way|60||||||||"
                                     "pacman.c|2|3|00:12:07||pacman|0",
                                     "0|Pac-Man Plus|Namco||1982||Mono|||||||||||||pacman.c|2|0|00:00:00|pacman|pacmanp|0",
                                     "1|Galaga|Namco||1981||||||||||||||galaga.cpp||7|01:00:00||galaga|3"));
}

TEST(VersionText, FullAndShortForms)
{
    const std::string full = VersionText("0.251 (Debian 0.251+dfsg.1-1)", "20/12/2026");
    EXPECT_EQ(full, "M.A.M.E. build : 0.251 (Debian 0.251+dfsg.1-1) - Rom Scan Date: 20/12/2026");
    // The hyphen in 1-1 must not end the short form. With the bracketed version the blank after
    // the bracket stays, while the two texts below end without one.
    EXPECT_EQ(ShortVersionText(full), "M.A.M.E. build : 0.251 (Debian 0.251+dfsg.1-1) ");
    EXPECT_EQ(ShortVersionText(VersionText("0.251", "d")), "M.A.M.E. build : 0.251");
    EXPECT_EQ(ShortVersionText(UnknownVersionText("d")), "M.A.M.E. build : Unknown");
}

TEST(IniLookup, SectionsAndKeysIgnoreCase)
{
    IniLookup ini;
    ini.parse("[nplayers]\nold=1P\n[Other]\npong=9\n[NPLAYERS]\nPong = 2P alt\npong=3P\n", {"nplayers"});
    EXPECT_EQ(ini.value("NPlayers", "PONG"), "2P alt"); // a repeated section replaces the first; first key counts
    // old stood in the first [nplayers] section alone, and that was replaced as a whole and not
    // merged with the second.
    EXPECT_EQ(ini.value("nplayers", "old"), "");
    // [Other] is not among the sections asked for in parse, so its keys are not there; a missing
    // key reads as empty text.
    EXPECT_EQ(ini.value("other", "pong"), "");
}

} // namespace
} // namespace kestrune
