#include "core/database/catalogueimport.h"
#include "core/database/machinelist.h"
#include "core/database/romaudit.h"
#include "core/database/streamedmachinelist.h"

#include "support/tempdir.h"
#include "support/zipwriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace kestrune {
namespace {

// Both layouts, with what could trip a reader that keeps only some lines: references in texts
// and names, a ROM whose name cleans to a tag the build recognises, a ROM and a disk on one
// line, several displays, lines ended by CR LF, tags written twice, no line feed at the end.
constexpr std::string_view kCurrent =
    "<?xml version=\"1.0\"?>\r\n"
    "<mame build=\"0.251 (Debian 0.251+dfsg.1-1)\" debug=\"no\" mameconfig=\"10\">\r\n"
    "\t<machine name=\"neogeo\" sourcefile=\"neogeo/neogeo.cpp\" isbios=\"yes\">\r\n"
    "\t\t<description>Neo-Geo MV-6F</description>\r\n"
    "\t\t<rom name=\"sp-s2.sp1\" bios=\"euro\" size=\"131072\" crc=\"9036d879\" sha1=\"4f5ed7105b7128794654ce82b51723e16e389543\" region=\"mainbios\" offset=\"0\"/>\r\n"
    "\t</machine>\r\n"
    "\t<machine name=\"mslug\" sourcefile=\"neogeo/neogeo.cpp\" romof=\"neogeo\">\r\n"
    "\t\t<description>Metal Slug &amp; Friends &lt;rev&gt;</description>\r\n"
    "\t\t<year>1996</year>\r\n"
    "\t\t<manufacturer>Nazca</manufacturer>\r\n"
    "\t\t<rom name=\"sp-s2.sp1\" merge=\"sp-s2.sp1\" bios=\"euro\" size=\"131072\" crc=\"9036d879\" region=\"mainbios\" offset=\"0\"/>\r\n"
    "\t\t<rom name=\"201-p1.p1\" size=\"2097152\" crc=\"08d8daa5\" sha1=\"x\" region=\"cslot1:maincpu\" offset=\"0\"/>\r\n"
    "\t\t<rom name=\"odd&lt;description&gt;name\" size=\"4\" crc=\"0badbeef\" region=\"x\" offset=\"0\"/>\r\n"
    "\t\t<rom name=\"nd\" size=\"4\" status=\"nodump\" region=\"x\" offset=\"0\"/>\r\n"
    "\t\t<display tag=\"screen\" type=\"raster\" rotate=\"0\" width=\"320\" height=\"224\" refresh=\"59.185606\"/>\r\n"
    "\t\t<display tag=\"lower\" type=\"lcd\" rotate=\"90\" width=\"32\" height=\"24\" refresh=\"60\"/>\r\n"
    "\t\t<sound channels=\"2\"/>\r\n"
    "\t\t<input players=\"2\" coins=\"4\"><control type=\"joy\" ways=\"8\"/></input>\r\n"
    "\t\t<dipswitch name=\"x\"><dipvalue name=\"y\" value=\"0\"/></dipswitch>\r\n"
    "\t\t<driver status=\"good\" emulation=\"good\" savestate=\"supported\"/>\r\n"
    "\t</machine>\r\n"
    "\t<machine name=\"mslugb\" sourcefile=\"neogeo/neogeo.cpp\" cloneof=\"mslug\" romof=\"mslug\">\r\n"
    "\t\t<description>Metal Slug (bootleg)</description>\r\n"
    "\t\t<rom name=\"201-p1.p1\" merge=\"201-p1.p1\" size=\"2097152\" crc=\"08d8daa5\"/><disk name=\"extra\" sha1=\"0123456789abcdef0123456789abcdef01234567\"/>\r\n"
    "\t\t<rom name=\"b1\" size=\"4\" crc=\"0c0c0c0c\" status=\"baddump\"/>\r\n"
    "\t\t<driver status=\"imperfect\" emulation=\"good\"/>\r\n"
    "\t\t<feature type=\"graphics\" status=\"imperfect\"/>\r\n"
    "\t</machine>\r\n"
    "\t<machine name=\"z80\" sourcefile=\"z80.cpp\" isdevice=\"yes\" runnable=\"no\">\r\n"
    "\t\t<description>Z80</description>\r\n"
    "\t</machine>\r\n"
    "</mame>";

constexpr std::string_view kOlder = R"xml(<?xml version="1.0"?>
<mame build="0.106 (May 16 2006)">
	<game name="oldbios" isbios="yes">
		<rom name="ob" size="4" crc="0a0a0a0a" region="user1" offset="0"/>
	</game>
	<game name="oldgame" romof="oldbios">
		<description>Old &#233;game</description>
		<year>19??</year>
		<manufacturer>Someone</manufacturer>
		<rom name="ob" merge="ob" size="4" crc="0a0a0a0a" region="user1" offset="0"/>
		<rom name="og" size="4" crc="0b0b0b0b" region="cpu1" offset="0"/>
		<disk name="hd1" md5="00112233445566778899aabbccddeeff" region="disks" index="0"/>
		<display type="vector" rotate="270" width="640" height="480" refresh="60"/>
		<sound channels="1"/>
		<input players="1" control="joy8way" buttons="2"/>
		<driver status="preliminary" emulation="preliminary" color="good" sound="imperfect" graphic="good"/>
	</game>
	<game name="oldclone" cloneof="oldgame" romof="oldgame">
		<description>Old game (clone)</description>
		<rom name="oc" size="4" crc="0c0c0c0c" region="cpu1" offset="0"/>
	</game>
</mame>
)xml";

struct Outcome
{
    std::vector<std::string> database;
    std::optional<std::string> build;
    std::vector<std::pair<std::string, int>> statuses;
    std::vector<std::string> noGoodDump, badBioses;
};

Outcome outcomeOf(const std::vector<std::string_view> &lines, const std::string &folder)
{
    const AuditResult audit = RunRomAudit(lines, {folder}, InitFlow::Reinitialise);
    const MachineListHead head = ScanMachineList(lines);
    const BuildResult built = BuildDatabase(lines, head.biosMap, [&](std::string_view set) { return audit.status(set).value_or(2); },
                                            nullptr, nullptr);
    Outcome outcome;
    outcome.database = built.lines;
    if (head.build)
        outcome.build = std::string(*head.build);
    outcome.statuses = audit.sets;
    outcome.noGoodDump = audit.noGoodDump;
    outcome.badBioses = audit.badBioses;
    return outcome;
}

TEST(StreamedMachineList, TheBuildAndTheAuditGiveWhatTheWholeListGives)
{
    test::TempDir dir;
    const std::string folder = dir.path().string() + '/';
    test::writeZipWithCrcs(dir / "mslug.zip", {"08d8daa5", "0badbeef"});
    test::writeZipWithCrcs(dir / "mslugb.zip", {"0c0c0c0c"});
    test::writeZipWithCrcs(dir / "oldbios.zip", {"0a0a0a0a"});
    test::writeZipWithCrcs(dir / "oldgame.zip", {"0b0b0b0b"});
    test::writeZipWithCrcs(dir / "oldclone.zip", {"0c0c0c0d"});

    for (const std::string_view text : {kCurrent, kOlder}) {
        MachineList whole;
        whole.assign(std::string(text));
        const Outcome expected = outcomeOf(whole.lines(), folder);
        ASSERT_FALSE(expected.database.empty());
        ASSERT_FALSE(expected.statuses.empty());

        for (const std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{64}, text.size()}) {
            StreamedMachineList streamed;
            for (std::size_t at = 0; at < text.size(); at += chunk)
                streamed.feed(text.substr(at, chunk));
            streamed.finish();
            EXPECT_LT(streamed.lines().size(), whole.lines().size()) << "only what is needed is kept";
            EXPECT_EQ(streamed.endsWithRootClose(), whole.endsWithRootClose());
            const Outcome got = outcomeOf(streamed.lines(), folder);
            EXPECT_EQ(got.database, expected.database) << "chunk " << chunk;
            EXPECT_EQ(got.build, expected.build) << "chunk " << chunk;
            EXPECT_EQ(got.statuses, expected.statuses) << "chunk " << chunk;
            EXPECT_EQ(got.noGoodDump, expected.noGoodDump) << "chunk " << chunk;
            EXPECT_EQ(got.badBioses, expected.badBioses) << "chunk " << chunk;
        }
    }
}

TEST(StreamedMachineList, ReadsFilesAndTellsACutListFromAWholeOne)
{
    test::TempDir dir;
    test::writeFile(dir / "whole.xml", std::string(kOlder));
    test::writeFile(dir / "cut.xml", std::string(kOlder.substr(0, kOlder.find("</game>"))));
    StreamedMachineList whole, cut, missing;
    ASSERT_TRUE(whole.readFile(dir / "whole.xml"));
    EXPECT_TRUE(whole.endsWithRootClose());
    EXPECT_EQ(whole.bytesRead(), kOlder.size());
    ASSERT_TRUE(cut.readFile(dir / "cut.xml"));
    EXPECT_FALSE(cut.endsWithRootClose());
    std::string error;
    EXPECT_FALSE(missing.readFile(dir / "absent.xml", &error));
    EXPECT_THAT(error, ::testing::HasSubstr("absent.xml"));

    // A file still being written is read a piece at a time when asked to stop at a limit, and
    // the pieces give what one reading gives.
    StreamedMachineList pieces;
    const int fd = ::open((dir / "whole.xml").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    long long read = 0;
    int calls = 0;
    for (long long got = 1; got > 0; ++calls) {
        got = pieces.readAvailable(fd, nullptr, 37);
        ASSERT_GE(got, 0);
        EXPECT_LE(got, 37);
        read += got;
    }
    ::close(fd);
    pieces.finish();
    EXPECT_EQ(read, static_cast<long long>(kOlder.size()));
    EXPECT_GT(calls, static_cast<int>(kOlder.size() / 37));
    EXPECT_TRUE(pieces.lines() == whole.lines());
    EXPECT_TRUE(pieces.endsWithRootClose());
}

} // namespace
} // namespace kestrune
