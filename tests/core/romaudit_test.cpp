#include "core/database/romaudit.h"

#include "core/database/machinelist.h"
#include "core/database/streamedmachinelist.h"

#include "core/text/textutil.h"
#include "support/chdfile.h"
#include "support/tempdir.h"
#include "support/zipwriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kestrune {
namespace {

using test::TempDir;
using test::writeFile;
using test::writeZipWithCrcs;

// A machine list as the emulator prints it, one tag per line, trimmed the way the import's
// cleaning leaves it. The views point into the object's own text.
class MachineList
{
public:
    explicit MachineList(std::string text)
        : m_text(std::move(text))
    {
        for (std::string_view line : splitView(m_text, '\n'))
            m_lines.push_back(trimBlanks(line));
    }
    const std::vector<std::string_view> &lines() const { return m_lines; }

private:
    std::string m_text;
    std::vector<std::string_view> m_lines;
};

std::string folderOf(const std::filesystem::path &path)
{
    return path.string() + '/';
}

constexpr char BadSha1[] = "0123456789abcdef0123456789abcdef01234567";

// The current list format, with one case per behaviour of the decision table.
struct AuditFixture
{
    TempDir dir;
    std::filesystem::path roms = dir / "roms";
    std::string goodSha1;
    std::string text;

    AuditFixture()
    {
        goodSha1 = test::makeChd(roms / "chdgood" / "gooddisk.chd", 1);
        test::makeChd(roms / "chdbad" / "baddisk.chd", 2); // its SHA-1 is not the listed one
        // The clone's own disk, with a SHA-1 other than the listed one, in its parent's folder.
        test::makeChd(roms / "chdgood" / "clonedisk.chd", 3);

        text = R"LIST(<?xml version="1.0"?>
<mame build="0.251 (unknown)" debug="no" mameconfig="10">
	<machine name="parent1" sourcefile="a.cpp">
		<rom name="p1" size="4" crc="aaaa0001" sha1="x" region="maincpu" offset="0"/>
		<rom name="p2" size="4" crc="aaaa0002" sha1="x" region="maincpu" offset="4"/>
	</machine>
	<machine name="clone1" sourcefile="a.cpp" cloneof="parent1" romof="parent1">
		<rom name="p1" merge="p1" size="4" crc="aaaa0001" region="maincpu" offset="0"/>
		<rom name="c3" size="4" crc="aaaa0003" region="maincpu" offset="4"/>
	</machine>
	<machine name="mybios" sourcefile="b.cpp" isbios="yes">
		<rom name="b1" size="4" crc="bbbb0001" region="bios" offset="0"/>
		<rom name="b2" size="4" crc="bbbb0002" region="bios" offset="4"/>
	</machine>
	<machine name="biosgame" sourcefile="b.cpp" romof="mybios">
		<rom name="b1" merge="b1" bios="0" size="4" crc="bbbb0001" region="bios" offset="0"/>
		<rom name="b2" merge="b2" bios="0" size="4" crc="bbbb0002" region="bios" offset="4"/>
		<rom name="g1" size="4" crc="cccc0001" region="maincpu" offset="0"/>
	</machine>
	<machine name="bioskept" sourcefile="b.cpp" romof="mybios">
		<rom name="b1" merge="b1" bios="0" size="4" crc="bbbb0001" region="bios" offset="0"/>
		<rom name="b2" merge="b2" bios="0" size="4" crc="bbbb0002" region="bios" offset="4"/>
		<rom name="g2" size="4" crc="cccc0002" region="maincpu" offset="0"/>
	</machine>
	<machine name="goodbios" sourcefile="c.cpp" isbios="yes">
		<rom name="gb1" size="4" crc="dddd0001" region="bios" offset="0"/>
	</machine>
	<machine name="gbgame" sourcefile="c.cpp" romof="goodbios">
		<rom name="gb1" merge="gb1" size="4" crc="dddd0001" region="bios" offset="0"/>
		<rom name="gg" size="4" crc="dddd0002" region="maincpu" offset="0"/>
	</machine>
	<machine name="gbclone" sourcefile="c.cpp" cloneof="gbgame" romof="gbgame">
		<rom name="gb1" merge="gb1" size="4" crc="dddd0001" region="bios" offset="0"/>
		<rom name="gc" size="4" crc="dddd0003" region="maincpu" offset="0"/>
	</machine>
	<machine name="brokenbios" sourcefile="d.cpp" isbios="yes">
		<rom name="kb1" size="4" crc="ffff0001" region="bios" offset="0"/>
	</machine>
	<machine name="bbgame" sourcefile="d.cpp" romof="brokenbios">
		<rom name="kb1" merge="kb1" size="4" crc="ffff0001" region="bios" offset="0"/>
		<rom name="kg" size="4" crc="ffff0002" region="maincpu" offset="0"/>
	</machine>
	<machine name="nodumpgame" sourcefile="e.cpp">
		<rom name="n1" size="4" crc="eeee0001" region="maincpu" offset="0"/>
		<rom name="n2" size="512" status="nodump" region="eeprom" offset="0"/>
	</machine>
	<machine name="baddumpgame" sourcefile="e.cpp">
		<rom name="n3" size="4" crc="eeee0003" status="baddump" region="maincpu" offset="0"/>
	</machine>
	<machine name="diskonly" sourcefile="f.cpp">
		<disk name="onlydisk" sha1="0123456789abcdef0123456789abcdef01234567" region="ide" index="0" writable="no"/>
	</machine>
	<machine name="chdgood" sourcefile="f.cpp">
		<rom name="h1" size="4" crc="12340001" region="maincpu" offset="0"/>
		<disk name="gooddisk" sha1="GOODSHA1" region="ide" index="0" writable="no"/>
	</machine>
	<machine name="chdgoodclone" sourcefile="f.cpp" cloneof="chdgood" romof="chdgood">
		<rom name="h1" merge="h1" size="4" crc="12340001" region="maincpu" offset="0"/>
		<disk name="clonedisk" sha1="0123456789abcdef0123456789abcdef01234567" region="ide" index="0" writable="no"/>
	</machine>
	<machine name="chdbad" sourcefile="f.cpp">
		<rom name="h2" size="4" crc="12340002" region="maincpu" offset="0"/>
		<disk name="baddisk" sha1="0123456789abcdef0123456789abcdef01234567" region="ide" index="0" writable="no"/>
	</machine>
	<machine name="chdbadclone" sourcefile="f.cpp" cloneof="chdbad" romof="chdbad">
		<rom name="h2" merge="h2" size="4" crc="12340002" region="maincpu" offset="0"/>
		<disk name="baddisk" merge="baddisk" sha1="0123456789abcdef0123456789abcdef01234567" region="ide" index="0" writable="no"/>
	</machine>
	<machine name="chdabsent" sourcefile="f.cpp">
		<rom name="h3" size="4" crc="12340003" region="maincpu" offset="0"/>
		<disk name="nodisk" sha1="0123456789abcdef0123456789abcdef01234567" region="ide" index="0" writable="no"/>
	</machine>
	<machine name="casegame" sourcefile="g.cpp">
		<rom name="u1" size="4" crc="ABCDEF01" region="maincpu" offset="0"/>
		<rom name="u2" size="4" crc="abcdef02" region="maincpu" offset="0"/>
	</machine>
	<machine name="incomplete" sourcefile="g.cpp">
		<rom name="i1" size="4" crc="56780001" region="maincpu" offset="0"/>
		<rom name="i2" size="4" crc="56780002" region="maincpu" offset="0"/>
	</machine>
	<machine name="damaged" sourcefile="g.cpp">
		<rom name="d1" size="4" crc="56780003" region="maincpu" offset="0"/>
	</machine>
	<machine name="garbled" sourcefile="g.cpp">
		<rom name="z1" size="4" crc="56780005" region="maincpu" offset="0"/>
	</machine>
	<machine name="absent" sourcefile="g.cpp">
		<rom name="x1" size="4" crc="56780004" region="maincpu" offset="0"/>
	</machine>
	<machine name="multimissing" sourcefile="h.cpp">
		<rom name="m1" size="4" crc="13130001" region="maincpu" offset="0"/>
		<disk name="first" sha1="MISSINGSHA1" region="ide" index="0" writable="no"/>
		<disk name="second" sha1="SECONDSHA1" region="ide" index="1" writable="no"/>
	</machine>
	<machine name="multibad" sourcefile="h.cpp">
		<rom name="m2" size="4" crc="13130002" region="maincpu" offset="0"/>
		<disk name="first" sha1="0123456789abcdef0123456789abcdef01234567" region="ide" index="0" writable="no"/>
		<disk name="second" sha1="SECONDSHA1" region="ide" index="1" writable="no"/>
	</machine>
	<machine name="multigood" sourcefile="h.cpp">
		<rom name="m3" size="4" crc="13130003" region="maincpu" offset="0"/>
		<disk name="first" sha1="FIRSTSHA1" region="ide" index="0" writable="no"/>
		<disk name="second" sha1="SECONDSHA1" region="ide" index="1" writable="no"/>
	</machine>
	<machine name="chdownclone" sourcefile="f.cpp" cloneof="chdgood" romof="chdgood">
		<rom name="h1" merge="h1" size="4" crc="12340001" region="maincpu" offset="0"/>
		<disk name="owndisk" sha1="FIRSTSHA1" region="ide" index="0" writable="no"/>
	</machine>
	<machine name="diskonlygood" sourcefile="i.cpp">
		<disk name="only one" sha1="FIRSTSHA1" region="ide" index="0" writable="no"/>
		<disk name="only two" sha1="SECONDSHA1" region="ide" index="1" writable="no"/>
	</machine>
	<machine name="diskonlybad" sourcefile="i.cpp">
		<disk name="only one" sha1="FIRSTSHA1" region="ide" index="0" writable="no"/>
		<disk name="only two" sha1="SECONDSHA1" region="ide" index="1" writable="no"/>
	</machine>
	<machine name="diskonlyhalf" sourcefile="i.cpp">
		<disk name="only one" sha1="FIRSTSHA1" region="ide" index="0" writable="no"/>
		<disk name="only two" sha1="SECONDSHA1" region="ide" index="1" writable="no"/>
	</machine>
	<machine name="nodumponly" sourcefile="j.cpp">
		<rom name="q1" size="512" status="nodump" region="maincpu" offset="0"/>
	</machine>
	<machine name="nodumpabsent" sourcefile="j.cpp">
		<rom name="q2" size="512" status="nodump" region="maincpu" offset="0"/>
		<rom name="q3" size="16" status="nodump" region="eeprom" offset="0"/>
	</machine>
	<machine name="optionalonly" sourcefile="j.cpp">
		<rom name="q5" size="8192" crc="4f3494f1" region="disk" offset="0" optional="yes"/>
		<rom name="q6" size="512" status="nodump" region="maincpu" offset="0"/>
	</machine>
	<machine name="nodumpdisk" sourcefile="j.cpp">
		<rom name="q4" size="512" status="nodump" region="maincpu" offset="0"/>
		<disk name="nodisk" sha1="0123456789abcdef0123456789abcdef01234567" region="ide" index="0" writable="no"/>
	</machine>
	<machine name="splitlost" sourcefile="a.cpp" cloneof="parent1" romof="parent1">
		<rom name="p1" merge="p1" size="4" crc="aaaa0001" region="maincpu" offset="0"/>
		<rom name="c9" size="4" crc="aaaa0009" region="maincpu" offset="4"/>
	</machine>
	<machine name="splitwrong" sourcefile="a.cpp" cloneof="parent1" romof="parent1">
		<rom name="p1" merge="p1" size="4" crc="aaaa0001" region="maincpu" offset="0"/>
		<rom name="c8" size="4" crc="aaaa0008" region="maincpu" offset="4"/>
	</machine>
	<machine name="pong" sourcefile="atari/pong.cpp">
		<description>Pong (Rev E)</description>
		<device_ref name="netlist_cpu"/>
		<sound channels="1"/>
	</machine>
</mame>
)LIST";
        text.replace(text.find("GOODSHA1"), 8, goodSha1);
        const std::string firstSha1(40, 'a'), secondSha1(40, 'b'), md5(32, '0');
        for (const auto &[placeholder, sha1] : {std::pair{"FIRSTSHA1", firstSha1}, {"SECONDSHA1", secondSha1}, {"MISSINGSHA1", firstSha1}}) {
            for (std::size_t at; (at = text.find(placeholder)) != std::string::npos;)
                text.replace(at, std::string_view(placeholder).size(), sha1);
        }
        // Several disks: the first missing, bad or good, the second good every time.
        for (const char *set : {"multimissing", "multibad", "multigood"})
            test::writeChdV3Header(roms / set / "second.chd", md5, secondSha1);
        test::writeChdV3Header(roms / "multibad" / "first.chd", md5, firstSha1);
        test::writeChdV3Header(roms / "multigood" / "first.chd", md5, firstSha1);
        // A clone's own disk in its own folder.
        test::writeChdV3Header(roms / "chdownclone" / "owndisk.chd", md5, firstSha1);
        // Sets that run from their disks alone, without any archive.
        test::writeChdV3Header(roms / "diskonlygood" / "only one.chd", md5, firstSha1);
        test::writeChdV3Header(roms / "diskonlygood" / "only two.chd", md5, secondSha1);
        test::writeChdV3Header(roms / "diskonlybad" / "only one.chd", md5, firstSha1);
        test::writeChdV3Header(roms / "diskonlybad" / "only two.chd", md5, firstSha1);
        test::writeChdV3Header(roms / "diskonlyhalf" / "only two.chd", md5, secondSha1);
        writeZipWithCrcs(roms / "multimissing.zip", {"13130001"});
        writeZipWithCrcs(roms / "multibad.zip", {"13130002"});
        writeZipWithCrcs(roms / "multigood.zip", {"13130003"});
        writeZipWithCrcs(roms / "nodumponly.zip", {"77770000"});
        writeZipWithCrcs(roms / "splitwrong.zip", {"aaaa0007"});

        writeZipWithCrcs(roms / "parent1.zip", {"aaaa0001", "aaaa0002", "aaaa0003"});
        writeZipWithCrcs(roms / "biosgame.zip", {"cccc0001"});
        writeZipWithCrcs(roms / "bioskept.zip", {"bbbb0001", "bbbb0002", "cccc0002"});
        writeZipWithCrcs(roms / "goodbios.zip", {"dddd0001"});
        writeZipWithCrcs(roms / "gbgame.zip", {"dddd0002"});
        writeZipWithCrcs(roms / "gbclone.zip", {"dddd0003"});
        writeFile(roms / "brokenbios.zip", "PK\x03\x04 this is not an archive");
        writeZipWithCrcs(roms / "bbgame.zip", {"ffff0002"});
        writeZipWithCrcs(roms / "nodumpgame.zip", {"eeee0001"});
        writeZipWithCrcs(roms / "baddumpgame.zip", {"eeee0003"});
        writeZipWithCrcs(roms / "diskonly.zip", {"99990000"});
        writeZipWithCrcs(roms / "chdgood.zip", {"12340001"});
        writeZipWithCrcs(roms / "chdbad.zip", {"12340002"});
        writeZipWithCrcs(roms / "chdabsent.zip", {"12340003"});
        writeZipWithCrcs(roms / "casegame.zip", {"abcdef01", "ABCDEF02"});
        writeZipWithCrcs(roms / "incomplete.zip", {"56780001"});
        writeDamagedArchive(roms / "damaged.zip", {"56780003"});
        writeGarbledArchive(roms / "garbled.zip", {"56780005"});
    }

    // An archive whose stored data no longer fits its CRC while its directory is intact: only
    // a reader that decompresses the entries would notice.
    static void writeGarbledArchive(const std::filesystem::path &path, const std::vector<std::string> &crcs)
    {
        writeZipWithCrcs(path, crcs);
        std::string bytes = test::readFile(path);
        const std::size_t data = 30 + std::string_view("rom0").size(); // after the first local header
        bytes[data] = static_cast<char>(bytes[data] ^ 0x5A);
        writeFile(path, bytes);
    }

    // A real archive with the right CRCs whose central directory is then cut off: an archive
    // that a repairing reader could still scan from its local headers.
    static void writeDamagedArchive(const std::filesystem::path &path, const std::vector<std::string> &crcs)
    {
        writeZipWithCrcs(path, crcs);
        std::string bytes = test::readFile(path);
        writeFile(path, bytes.substr(0, bytes.size() - 30));
    }

    AuditResult run(InitFlow flow) const
    {
        MachineList list(text);
        return RunRomAudit(list.lines(), {folderOf(roms)}, flow);
    }
};

TEST(RomAudit, DecidesEachSetByTheTableInItsOrder)
{
    const AuditFixture fixture;
    struct Case
    {
        const char *set;
        std::optional<int> wizard;
        std::optional<int> reinitialise;
    };
    const Case cases[] = {
        {"parent1", 0, 0},
        {"clone1", 0, 0},        // merged: its ROMs live in its parent's archive
        {"biosgame", 5, 5},      // BIOS archive missing and the BIOS ROMs not in its own archive
        {"bioskept", 0, 0},      // BIOS missing, but its ROMs are inside the set's own archive
        {"gbgame", 0, 0},        // the checked BIOS's listed CRCs stand in for its archive
        {"gbclone", 0, 0},       // a clone takes its parent's BIOS
        {"bbgame", 0, 0},        // an unreadable BIOS archive is not held against the BIOS
        {"nodumpgame", 1, 1},
        {"baddumpgame", 1, 1},
        {"diskonly", 2, 2},      // runs from its disk alone, which is nowhere: left out, the build gives it 2
        {"chdgood", 0, 0},
        {"chdgoodclone", 6, 6},  // a clone's disk that is not in its own folder is taken from its parent's
        {"chdbad", 6, 6},
        {"chdbadclone", 6, 6},   // the parent's disk is bad
        {"chdabsent", 4, 4},
        {"casegame", 0, 0},      // CRCs differing only in letter case match
        {"incomplete", 3, 3},
        {"damaged", 3, 3},       // a damaged archive is not repaired: its CRCs count as absent
        {"garbled", 0, 0},       // only the directory's CRCs are read, nothing is decompressed
        {"absent", std::nullopt, std::nullopt},
        {"pong", 0, 0},          // needs no file at all
        {"multimissing", 4, 4},  // every disk counts, not the last one read
        {"multibad", 6, 6},
        {"multigood", 0, 0},
        {"chdownclone", 0, 0},   // a clone's own disk in its own folder
        {"diskonlygood", 0, 0},  // runs from its disks alone
        {"diskonlybad", 6, 6},
        {"diskonlyhalf", 4, 4},
        {"nodumponly", 1, 1},    // no ROM has a known dump, the archive is there
        {"nodumpabsent", 1, 1},  // nothing of it was ever dumped: the best available without any archive
        {"optionalonly", 1, 1},  // an optional ROM that is not there stops nothing either
        {"nodumpdisk", 2, 2},    // but a set that needs a disk needs it
        {"splitlost", 2, 2},     // none of its own ROMs anywhere: not found, not a bad archive
        {"splitwrong", 3, 3},    // its own archive is there and wrong
    };
    const AuditResult wizard = fixture.run(InitFlow::Wizard);
    const AuditResult reinitialise = fixture.run(InitFlow::Reinitialise);
    for (const Case &c : cases) {
        std::optional<int> wizardWant = c.wizard, reinitWant = c.reinitialise;
        if (wizardWant == 2)
            wizardWant = std::nullopt;
        if (reinitWant == 2)
            reinitWant = std::nullopt;
        EXPECT_EQ(wizard.status(c.set), wizardWant) << c.set << " (wizard)";
        EXPECT_EQ(reinitialise.status(c.set), reinitWant) << c.set << " (re-initialisation)";
    }
    EXPECT_THAT(wizard.badBioses, ::testing::ElementsAre("mybios"));
    EXPECT_THAT(wizard.noGoodDump, ::testing::UnorderedElementsAre("nodumpgame", "baddumpgame", "nodumponly"));
    EXPECT_EQ(wizard.status("PARENT1"), 0) << "set names are looked up without regard to case";
}

// Archives read while the list arrives change nothing in what the audit decides, whether they
// were offered in the list's order, in another or not at all.
TEST(RomAudit, ArchivesReadEarlyGiveTheSameStatuses)
{
    const AuditFixture fixture;
    MachineList list(fixture.text);
    const AuditResult plain = RunRomAudit(list.lines(), {folderOf(fixture.roms)}, InitFlow::Reinitialise);
    struct Case
    {
        const char *what;
        std::vector<std::string> offered;
    };
    const Case cases[] = {
        {"every set", {"parent1", "clone1", "mybios", "biosgame", "bioskept", "goodbios", "gbgame", "gbclone", "brokenbios",
                       "bbgame", "nodumpgame", "baddumpgame", "damaged", "garbled", "incomplete", "casegame", "multibad",
                       "splitwrong", "nodumponly", "chdgood", "absent"}},
        {"backwards, twice", {"splitwrong", "garbled", "damaged", "brokenbios", "parent1", "garbled", "parent1"}},
        {"none", {}},
    };
    for (const Case &c : cases) {
        ArchivePrefetch prefetch({folderOf(fixture.roms)});
        for (const std::string &set : c.offered)
            prefetch.offer(set);
        const AuditResult early =
            RunRomAudit(list.lines(), {folderOf(fixture.roms)}, InitFlow::Reinitialise, {}, {}, &prefetch);
        EXPECT_EQ(early.sets, plain.sets) << c.what;
        EXPECT_EQ(early.badBioses, plain.badBioses) << c.what;
    }
}

// The sets taken while the list arrives, in pieces cut anywhere, give what the audit of the
// whole list gives; when the ROM folders change before the list ends, the audit takes the list
// afresh.
TEST(RomAudit, SetsTakenWhileTheListArrivesGiveTheSameStatuses)
{
    const AuditFixture fixture;
    const std::string folder = folderOf(fixture.roms);
    struct Case
    {
        const char *what;
        std::size_t piece;
        bool changeFolders;
    };
    const Case cases[] = {
        {"a byte at a time", 1, false},
        {"odd pieces", 7, false},
        {"large pieces", 4096, false},
        {"an archive added and one removed while the list arrives", 64, true},
    };
    for (const Case &c : cases) {
        StreamedMachineList list;
        auto prefetch = std::make_unique<ArchivePrefetch>(std::vector<std::string>{folder});
        list.setSetNameHandler([&](std::string_view set) { prefetch->offer(set); });
        list.setLinesHandler([&](const std::vector<std::string_view> &lines) { prefetch->follow(lines); });
        for (std::size_t at = 0; at < fixture.text.size(); at += c.piece)
            list.feed(std::string_view(fixture.text).substr(at, c.piece));
        list.finish();
        if (c.changeFolders) {
            std::filesystem::rename(fixture.roms / "parent1.zip", fixture.roms / "parent1.zip.away");
            writeZipWithCrcs(fixture.roms / "absent.zip", {"56780004"});
        }
        const AuditResult followed = RunRomAudit(list.lines(), {folder}, InitFlow::Reinitialise, {}, {}, prefetch.get());
        const AuditResult whole = RunRomAudit(MachineList(fixture.text).lines(), {folder}, InitFlow::Reinitialise);
        EXPECT_EQ(followed.sets, whole.sets) << c.what;
        EXPECT_EQ(followed.badBioses, whole.badBioses) << c.what;
        EXPECT_EQ(followed.noGoodDump, whole.noGoodDump) << c.what;
        if (c.changeFolders) {
            EXPECT_EQ(followed.status("parent1"), std::nullopt) << c.what;
            EXPECT_EQ(followed.status("absent"), 0) << c.what;
            std::filesystem::rename(fixture.roms / "parent1.zip.away", fixture.roms / "parent1.zip");
            std::filesystem::remove(fixture.roms / "absent.zip");
        }
    }
}

TEST(RomAudit, ReportsEveryArchiveOfTheScan)
{
    const AuditFixture fixture;
    MachineList list(fixture.text);
    std::vector<int> percents;
    std::vector<ArchiveScanStep> steps;
    RunRomAudit(list.lines(), {folderOf(fixture.roms)}, InitFlow::Reinitialise,
                [&](int percent) { percents.push_back(percent); },
                [&](const ArchiveScanStep &step) { steps.push_back(step); });

    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(percents.size(), steps.size());
    EXPECT_EQ(percents.front(), 0);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_LE(percents.back(), 100);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].checked, i + 1);
        EXPECT_EQ(steps[i].found, steps.size());
    }
    EXPECT_EQ(steps.front().archive, folderOf(fixture.roms) + "parent1.zip");
    EXPECT_EQ(steps[1].archive, folderOf(fixture.roms) + "clone1.zip");
}

// The older list: <game> elements, and disks listed by the MD5 of a version 3 header.
TEST(RomAudit, ReadsTheOlderGameListAndSeveralFolders)
{
    TempDir dir;
    const std::filesystem::path first = dir / "first", second = dir / "second";
    std::filesystem::create_directories(first);
    const std::string md5 = "00112233445566778899aabbccddeeff";
    // An archive and a disk folder that the folder holds as links to elsewhere count as its own.
    const std::filesystem::path elsewhere = dir / "elsewhere";
    test::writeChdV3Header(elsewhere / "harddisk" / "hd1.chd", md5, BadSha1);
    std::filesystem::create_directories(second);
    std::filesystem::create_directory_symlink(elsewhere / "harddisk", second / "harddisk");
    test::writeChdV3Header(second / "wrongdisk" / "hd2.chd", "ffeeddccbbaa99887766554433221100", BadSha1);
    writeZipWithCrcs(second / "oldbios.zip", {"0a0a0a0a"});
    writeZipWithCrcs(elsewhere / "oldgame.zip", {"0b0b0b0b"});
    std::filesystem::create_symlink(elsewhere / "oldgame.zip", second / "oldgame.zip");
    writeZipWithCrcs(first / "oldclone.zip", {"0c0c0c0c"});
    writeZipWithCrcs(second / "harddisk.zip", {"0d0d0d0d"});
    writeZipWithCrcs(second / "wrongdisk.zip", {"0e0e0e0e"});
    // A split set whose clone's archive sits in a later folder than its parent's.
    writeZipWithCrcs(first / "newparent.zip", {"1f1f0001"});
    writeZipWithCrcs(second / "newclone.zip", {"1f1f0002"});

    const MachineList list(R"LIST(<?xml version="1.0"?>
<mame build="0.106 (May 16 2006)">
	<game name="oldbios" isbios="yes">
		<rom name="ob" size="4" crc="0a0a0a0a" region="user1" offset="0"/>
	</game>
	<game name="oldgame" romof="oldbios">
		<rom name="ob" merge="ob" size="4" crc="0a0a0a0a" region="user1" offset="0"/>
		<rom name="og" size="4" crc="0b0b0b0b" region="cpu1" offset="0"/>
	</game>
	<game name="oldclone" cloneof="oldgame" romof="oldgame">
		<rom name="ob" merge="ob" size="4" crc="0a0a0a0a" region="user1" offset="0"/>
		<rom name="oc" size="4" crc="0c0c0c0c" region="cpu1" offset="0"/>
	</game>
	<game name="harddisk">
		<rom name="hd" size="4" crc="0d0d0d0d" region="cpu1" offset="0"/>
		<disk name="hd1" md5="00112233445566778899aabbccddeeff" region="disks" index="0"/>
	</game>
	<game name="wrongdisk">
		<rom name="wd" size="4" crc="0e0e0e0e" region="cpu1" offset="0"/>
		<disk name="hd2" md5="00112233445566778899aabbccddeeff" region="disks" index="0"/>
	</game>
	<game name="newparent">
		<rom name="np" size="4" crc="1f1f0001" region="cpu1" offset="0"/>
	</game>
	<game name="newclone" cloneof="newparent" romof="newparent">
		<rom name="nc" size="4" crc="1f1f0002" region="cpu1" offset="0"/>
	</game>
</mame>
)LIST");
    const AuditResult result = RunRomAudit(list.lines(), {folderOf(first), folderOf(second)}, InitFlow::Wizard);
    EXPECT_EQ(result.status("oldgame"), 0);
    // Found in the first folder by its own archive; its parent and BIOS come from the second.
    EXPECT_EQ(result.status("oldclone"), 0);
    EXPECT_EQ(result.status("harddisk"), 0);
    EXPECT_EQ(result.status("wrongdisk"), 6);
    EXPECT_EQ(result.status("newclone"), 0) << "its own archive is looked for in every folder before its parent's";
    EXPECT_TRUE(result.badBioses.empty());
}

TEST(ChdMatches, ComparesTheHashOfEachHeaderVersion)
{
    TempDir dir;
    const std::string md5 = "00112233445566778899aabbccddeeff";
    const std::string sha1 = "a1b2c3d4e5f60718293a4b5c6d7e8f9001122334";
    test::writeChdV3Header(dir / "v3.chd", md5, sha1);
    test::writeChdV4Header(dir / "v4.chd", sha1);
    const std::string v5sha1 = test::makeChd(dir / "v5.chd", 7);
    writeFile(dir / "short.chd", "MComprHD");
    std::string unknownVersion = test::readFile(dir / "v3.chd");
    unknownVersion[15] = 6;
    writeFile(dir / "v6.chd", unknownVersion);

    struct Case
    {
        const char *file;
        std::string md5;
        std::string sha1;
        bool matches;
    };
    const Case cases[] = {
        {"v3.chd", md5, "", true},
        {"v3.chd", "ffeeddccbbaa99887766554433221100", "", false},
        {"v3.chd", "", sha1, true},
        {"v3.chd", "", BadSha1, false},
        {"v4.chd", "", sha1, true},
        {"v4.chd", "", BadSha1, false},
        {"v5.chd", "", v5sha1, true},
        {"v5.chd", "", sha1, false},
        {"v6.chd", "", sha1, false},     // a version we do not know the layout of
        {"short.chd", md5, "", false},   // cannot be read to the end of the MD5
        {"short.chd", "", sha1, false},
        {"missing.chd", md5, "", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ChdMatches(dir / c.file, c.md5, c.sha1), c.matches) << c.file << " md5=" << c.md5 << " sha1=" << c.sha1;
}

TEST(ReadRomFolders, FollowsTheRompathLineOfMameIni)
{
    TempDir dir;
    const std::string front = dir.path().string();
    struct Case
    {
        const char *mameIni; // nullptr: no mame.ini at all
        const char *fallback;
        std::vector<std::string> folders;
    };
    const Case cases[] = {
        {"rompath                   \"roms;/srv/arcade\"\r\n", "", {front + "/roms/", "/srv/arcade/"}},
        {"rompath                   /srv/a;/srv/b\n", "", {"/srv/a/", "/srv/b/"}},
        {"rompath                   \"/srv/a/\"\n", "", {"/srv/a//"}},
        {"# comment\nsamplepath x\nrompath first\nrompath second\n", "", {front + "/first/"}},
        {"samplepath samples\n", "/opt/roms;more", {"/opt/roms/", front + "/more/"}},
        {"samplepath samples\n", "", {front + "/roms/"}},
        {"rompath \"a;;b\"\n", "", {front + "/a/", front + "/b/"}},
        // A lone quote, or a quote on one side only: no read before or after the value.
        {"rompath \"\n", "", {front + "/roms/"}},
        {"rompath \"\"\n", "", {front + "/roms/"}},
        {"rompath \"/srv/a\n", "", {"/srv/a/"}},
        {"rompath /srv/a\"\n", "", {"/srv/a/"}},
        {nullptr, "", {}},
    };
    for (const Case &c : cases) {
        std::filesystem::remove(dir / "mame.ini");
        if (c.mameIni)
            writeFile(dir / "mame.ini", c.mameIni);
        EXPECT_EQ(ReadRomFolders(InitFlow::Reinitialise, dir.path(), c.fallback), c.folders) << (c.mameIni ? c.mameIni : "(no mame.ini)");
    }
    // The wizard looks in the front-end folder's roms folder whatever mame.ini says.
    EXPECT_EQ(ReadRomFolders(InitFlow::Wizard, dir.path()), std::vector<std::string>{front + "/roms/"});
}

} // namespace
} // namespace kestrune
