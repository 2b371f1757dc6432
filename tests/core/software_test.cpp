// The software lists: reading hash files (copies of real ones in tests/data/hash and made-up
// ones for bad input), the audit of forged archives by the emulator's rules, software.dat and
// the machines' lists, and what the Software tab and the list switch are offered.

#include "core/software/hashfile.h"
#include "core/software/softwareaudit.h"
#include "core/software/softwarebuild.h"
#include "core/software/softwaredatabase.h"
#include "core/software/softwareselection.h"

#include "chdfile.h"
#include "tempdir.h"
#include "zipwriter.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kestrune {
namespace {

const std::filesystem::path kHashCopies = std::filesystem::path(KESTRUNE_SOURCE_DIR) / "tests" / "data" / "hash";

// Collects the items as the reader hands them over, so those read before a fault are returned as
// well; whether reading went through to the end is known only from the result. The file's stem is
// the list name to use when the root element gives none.
std::vector<SoftwareItem> readAll(const std::filesystem::path &file, HashFileResult *result = nullptr)
{
    std::vector<SoftwareItem> items;
    const HashFileResult r = ReadHashFile(file, [&](SoftwareItem &&item) { items.push_back(std::move(item)); }, file.stem().string());
    if (result)
        *result = r;
    return items;
}

// Does the same for text in memory, with "fallback" as the name for a root element without one.
std::vector<SoftwareItem> readText(std::string_view text, HashFileResult *result = nullptr)
{
    std::vector<SoftwareItem> items;
    const HashFileResult r = ReadHashText(text, [&](SoftwareItem &&item) { items.push_back(std::move(item)); }, "fallback");
    if (result)
        *result = r;
    return items;
}

// Returns the first item of that name, or null when there is none. The pointer leads into the
// vector, so it holds only while that vector lives and stays unchanged.
const SoftwareItem *named(const std::vector<SoftwareItem> &items, std::string_view name)
{
    for (const SoftwareItem &item : items)
        if (item.name == name)
            return &item;
    return nullptr;
}

TEST(HashFile, RealListsReadWhole)
{
    HashFileResult result;
    const std::vector<SoftwareItem> items = readAll(kHashCopies / "c128_cart.xml", &result);
    // Stops the test here on failure, because the checks below look into items that would not
    // exist.
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.listName, "c128_cart");
    ASSERT_EQ(items.size(), 12u);

    const SoftwareItem *clone = named(items, "c128diaga");
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->list, "c128_cart");
    EXPECT_EQ(clone->parent, "c128diag");
    EXPECT_EQ(clone->description, "C-128 Diagnostic (v1.4)");
    EXPECT_EQ(clone->year, "198?");
    EXPECT_EQ(clone->publisher, "Commodore");
    EXPECT_EQ(clone->supported, "yes");
    EXPECT_EQ(clone->interfaces, std::vector<std::string>{"c64_cart"});
    ASSERT_EQ(clone->roms.size(), 1u);
    EXPECT_EQ(clone->roms[0].name, "325099-01.u1");
    EXPECT_EQ(clone->roms[0].size, 0x4000u) << "sizes written in hex";
    EXPECT_EQ(clone->roms[0].crc, 0x285e5bf8u);

    const SoftwareItem *shared = named(items, "c128dg40");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->compatibility, "NTSC,PAL");

    const SoftwareItem *dumps = named(items, "vstar128");
    ASSERT_NE(dumps, nullptr);
    // It is enough that one ROM of the item is marked as not dumped and has no CRC; the others may
    // be ordinary ones.
    bool noDump = false;
    for (const SoftwareRom &rom : dumps->roms)
        noDump = noDump || (rom.noDump && !rom.hasCrc);
    EXPECT_TRUE(noDump);

    const std::vector<SoftwareItem> disks = readAll(kHashCopies / "v1050_hdd.xml", &result);
    ASSERT_TRUE(result.ok);
    ASSERT_EQ(disks.size(), 2u);
    EXPECT_EQ(disks[1].parent, "cpm3hd10");
    ASSERT_EQ(disks[1].disks.size(), 1u);
    EXPECT_EQ(disks[1].disks[0].name, "tm501");
    EXPECT_EQ(disks[1].disks[0].sha1, "05be122ba238b47b700554bf8bfa0dd39bf920fb");
    // A disk goes into its own list and is not repeated among the ROMs, so the two kinds can be
    // audited by different rules.
    EXPECT_TRUE(disks[1].roms.empty());
}

TEST(HashFile, ReferencesInNamesAndTextsAreTheCharactersTheyStandFor)
{
    // Besides the character references, the text holds a ROM element without a name, an interface
    // used by two parts and a compatibility given both by a part and by the whole item. Each has a
    // check of its own below.
    const auto items = readText(R"(<softwarelist name="x"><software name="a" cloneof="b" supported="partial">
        <description>Fuchs &amp; Schweinchen &#x263a; &lt;1&gt;</description>
        <part name="p1" interface="one"><feature name="compatibility" value="PAL"/>
          <dataarea name="rom"><rom name="fuchs &amp; co &#233;.bin" size="16" crc="0000ABCD"/>
          <rom size="16" offset="16" loadflag="continue"/></dataarea></part>
        <part name="p2" interface="two"/><part name="p3" interface="one"/>
        <sharedfeat name="compatibility" value="NTSC"/></software></softwarelist>)");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].description, "Fuchs & Schweinchen \u263a <1>");
    EXPECT_EQ(items[0].supported, "partial");
    ASSERT_EQ(items[0].roms.size(), 1u) << "data without a name is no file";
    EXPECT_EQ(items[0].roms[0].name, "fuchs & co \u00e9.bin");
    // The CRC is read as a hex number, so leading zeros and capital letters make no difference:
    // "0000ABCD" is 0xabcd.
    EXPECT_EQ(items[0].roms[0].crc, 0xabcdu);
    // Parts p1 and p3 share the interface "one"; it is listed once, at the place where it was
    // first met.
    EXPECT_EQ(items[0].interfaces, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(items[0].compatibility, "PAL") << "a part's feature before the shared one";
}

TEST(HashFile, BadInputStopsClearlyAndKeepsWhatCameBefore)
{
    // The root element is left open on purpose. Alone, this text holds one whole item and still
    // counts as cut off; only the row that adds the closing tag reads as ok.
    const std::string good = R"(<?xml version="1.0"?><softwarelist name="l"><software name="first"><description>First</description></software>)";
    struct Case
    {
        const char *what;
        std::string text;
        std::size_t items;
        bool ok;
    };
    // The number is how many items are handed over before reading stops. In "cut half way" the
    // first item is complete and kept, while the second, broken off inside its description, is
    // not.
    const std::vector<Case> cases = {
        {"not XML", "PK\x03\x04 this is a zip archive, not a list", 0, false},
        {"empty", "", 0, false},
        {"cut half way", good + R"(<software name="second"><descr)", 1, false},
        {"cut inside the root", good, 1, false},
        // A reference to an entity of the file's own is an error, not an expansion: nested
        // entities cannot grow a small file into gigabytes.
        {"nested entities",
         R"(<?xml version="1.0"?><!DOCTYPE l [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">
            <!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;"><!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">]>
            <softwarelist name="l"><software name="s"><description>&d;&d;&d;&d;</description></software></softwarelist>)",
         0, false},
        {"outside entity",
         R"(<?xml version="1.0"?><!DOCTYPE l [<!ENTITY x SYSTEM "file:///etc/passwd">]>
            <softwarelist name="l"><software name="s"><description>&x;</description></software></softwarelist>)",
         0, false},
        {"whole", good + "</softwarelist>", 1, true},
    };
    for (const Case &c : cases) {
        HashFileResult result;
        const auto items = readText(c.text, &result);
        EXPECT_EQ(result.ok, c.ok) << c.what;
        EXPECT_EQ(items.size(), c.items) << c.what;
        if (!c.ok) {
            EXPECT_FALSE(result.error.empty()) << c.what;
        }
        // Had the outside entity been read in, the content of that file would turn up in a
        // description, and a line beginning with "root:" is looked for as its mark.
        for (const SoftwareItem &item : items)
            EXPECT_EQ(item.description.find("root:"), std::string::npos) << c.what;
    }
    // A file that cannot be opened gives a result that is not ok, and the message names the path.
    HashFileResult missing;
    readAll("/nonexistent/list.xml", &missing);
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("/nonexistent/list.xml"), std::string::npos);
}

TEST(HashFile, AHugeTextIsCutAndTheRootNameFallsBackToTheFile)
{
    std::string text = "<softwarelist><software name=\"big\"><description>";
    // 20 shifted left by 20 bits is 20,971,520 characters, of which 4096 are kept.
    text.append(20u << 20, 'x');
    text += "</description><year>1999</year></software></softwarelist>";
    HashFileResult result;
    const auto items = readText(text, &result);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.listName, "fallback");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].list, "fallback");
    EXPECT_EQ(items[0].description.size(), 4096u);
    // The cut drops only the rest of the long text: the elements behind it are still read, and the
    // result stays ok.
    EXPECT_EQ(items[0].year, "1999");
}

// --- the audit ---------------------------------------------------------------------------

SoftwareRom rom(std::string name, std::uint32_t crc, std::uint64_t size = 64)
{
    SoftwareRom r;
    r.name = std::move(name);
    r.crc = crc;
    r.hasCrc = true;
    r.size = size;
    return r;
}

// Every item belongs to the list "cart" unless the caller changes it, which is why most of the
// archives below lie in roms/cart.
SoftwareItem item(std::string name, std::vector<SoftwareRom> roms, std::string parent = {})
{
    SoftwareItem i;
    i.list = "cart";
    i.name = std::move(name);
    i.parent = std::move(parent);
    i.roms = std::move(roms);
    return i;
}

// Makes an archive member of the given size and CRC: zero bytes, and four more by which withCrc
// reaches the wanted checksum. The size has to be at least 4, since size - 4 would wrap round to a
// huge length.
test::ZipEntry entry(const std::string &name, std::uint32_t crc, std::size_t size = 64)
{
    return {name, test::withCrc(std::string(size - 4, '\0'), crc)};
}

TEST(SoftwareAudit, FindsRomsWhereTheEmulatorLooks)
{
    test::TempDir dir;
    const std::filesystem::path roms = dir / "roms";
    const std::filesystem::path more = dir / "more";
    test::writeZip(roms / "cart" / "inlist.zip", {entry("a.bin", 0x11111111), entry("b.bin", 0x22222222)});
    test::writeZip(roms / "top.zip", {entry("a.bin", 0x11111111)});
    // 60 zero bytes and the four from withCrc make 64, the size that rom() asks for.
    test::writeFile(roms / "cart" / "folder" / "a.bin", test::withCrc(std::string(60, '\0'), 0x33333333));
    test::writeZip(more / "cart" / "later.zip", {entry("a.bin", 0x44444444)});
    // The archive also holds own.bin, which the clones do not ask for; extra files in a parent
    // must not lower their status.
    test::writeZip(roms / "cart" / "parent.zip", {entry("shared.bin", 0x55555555), entry("own.bin", 0x66666666)});
    test::writeZip(roms / "cart" / "renamed.zip", {entry("whatever", 0x77777777)});
    test::writeZip(roms / "cart" / "wrongcrc.zip", {entry("a.bin", 0x12345678)});
    // The CRC is the right one here and only the size differs, 128 instead of 64, so a match by
    // CRC alone would be noticed.
    test::writeZip(roms / "cart" / "wrongsize.zip", {entry("a.bin", 0x11111111, 128)});
    test::writeZip(roms / "cart" / "half.zip", {entry("a.bin", 0x11111111)});
    test::writeZip(roms / "cart" / "dumps.zip", {entry("bad.bin", 0x11111111)});
    // Begins like a zip file but cannot be read as one. It has to count as nothing found, not as
    // an archive with missing ROMs.
    test::writeFile(roms / "cart" / "broken.zip", "PK\x03\x04 not really");
    // Outside every ROM folder, where an item name with ".." would lead.
    test::writeZip(dir / "escape.zip", {entry("a.bin", 0x11111111)});
    test::writeZip(roms / "cart" / "with blank.zip", {entry("a.bin", 0x11111111)});

    SoftwareRom badDump = rom("bad.bin", 0x11111111);
    badDump.badDump = true;
    // Unlike rom(), this gets no CRC, because nobody has read the chip. With the bad dump it gives
    // 1, so a ROM that cannot be had does not make the item incomplete.
    SoftwareRom noDump;
    noDump.name = "gone.bin";
    noDump.noDump = true;

    // The order of the folders is the order of the search. The second one is needed for "later",
    // whose archive lies only there.
    const SoftwareAuditor auditor({roms.string(), more.string()});
    struct Case
    {
        SoftwareItem item;
        int status;
        const char *why;
    };
    // In these rows 0 means that everything needed was found, 1 that only known bad or undumped
    // ROMs spoil it, 2 that nothing of the item was found and 3 that something was found but is
    // incomplete or wrong. "orphan" is 2 although parent.zip exists, because the archive holds
    // none of its ROMs. The name "cart/inlist" would lead to a fitting archive by the rule for the
    // top of the folder, so 2 shows that the slash was refused.
    const std::vector<Case> cases = {
        {item("inlist", {rom("a.bin", 0x11111111), rom("b.bin", 0x22222222)}), 0, "<list>/<item>.zip"},
        {item("top", {rom("a.bin", 0x11111111)}), 0, "<item>.zip at the top of the folder"},
        {item("folder", {rom("a.bin", 0x33333333)}), 0, "a folder <list>/<item>"},
        {item("later", {rom("a.bin", 0x44444444)}), 0, "a later ROM folder"},
        {item("clone", {rom("shared.bin", 0x55555555)}, "parent"), 0, "the parent's archive"},
        {item("clone", {rom("shared.bin", 0x55555555), rom("mine.bin", 0x99999999)}, "parent"), 3,
         "part in the parent, part nowhere"},
        {item("orphan", {rom("mine.bin", 0x99999999)}, "parent"), 2, "the parent has nothing of it"},
        {item("renamed", {rom("a.bin", 0x77777777)}), 0, "found by CRC under another name"},
        {item("wrongcrc", {rom("a.bin", 0x11111111)}), 3, "found by name, CRC wrong"},
        {item("wrongsize", {rom("a.bin", 0x11111111)}), 3, "size wrong"},
        {item("half", {rom("a.bin", 0x11111111), rom("b.bin", 0x22222222)}), 3, "one ROM of two"},
        {item("nothing", {rom("a.bin", 0x11111111)}), 2, "no archive"},
        {item("broken", {rom("a.bin", 0x11111111)}), 2, "an archive that is not one"},
        {item("dumps", {badDump}), 1, "a bad dump found"},
        {item("dumps", {badDump, noDump}), 1, "and a ROM nobody dumped"},
        {item("empty", {}), 0, "needs no file"},
        {item("../escape", {rom("a.bin", 0x11111111)}), 2, "'..' is never joined into a path"},
        {item("with blank", {rom("a.bin", 0x11111111)}), 2, "a blank is not in a set name"},
        {item("cart/inlist", {rom("a.bin", 0x11111111)}), 2, "nor a '/'"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(auditor.status(c.item), c.status) << c.why;

    SoftwareItem badList = item("inlist", {rom("a.bin", 0x11111111)});
    badList.list = "../cart";
    EXPECT_EQ(auditor.status(badList), 2) << "a list name outside the rule is not joined either";
}

TEST(SoftwareAudit, DisksAsTheEmulatorOpensThem)
{
    test::TempDir dir;
    const std::filesystem::path roms = dir / "roms";
    std::filesystem::create_directories(roms / "hdd" / "own");
    std::filesystem::create_directories(roms / "hdd" / "parent");
    std::filesystem::create_directories(roms / "hdd" / "wrong");
    const std::string sha1 = "05be122ba238b47b700554bf8bfa0dd39bf920fb";
    // All three files carry the same name, and the folder around each is named after an item. The
    // one in "wrong" claims another SHA-1 than the list asks for, so it is found but does not
    // match.
    test::makeChdClaiming(roms / "hdd" / "own" / "disk one.chd", 1, sha1);
    test::makeChdClaiming(roms / "hdd" / "parent" / "disk one.chd", 2, sha1);
    test::makeChdClaiming(roms / "hdd" / "wrong" / "disk one.chd", 3, std::string(40, '0'));
    const SoftwareAuditor auditor({roms.string()});
    // The parameter roms is the item's ROM list and hides the folder path of the same name
    // outside. The list name is changed to "hdd" because item() sets "cart", and the disks lie
    // under roms/hdd.
    const auto withDisk = [&](std::string name, std::string parent = {}, std::vector<SoftwareRom> roms = {}) {
        SoftwareItem i = item(std::move(name), std::move(roms), std::move(parent));
        i.list = "hdd";
        SoftwareDisk d;
        d.name = "disk one";
        d.sha1 = sha1;
        i.disks.push_back(d);
        return i;
    };
    EXPECT_EQ(auditor.status(withDisk("own")), 0);
    EXPECT_EQ(auditor.status(withDisk("clone", "parent")), 0) << "in the parent's folder";
    EXPECT_EQ(auditor.status(withDisk("wrong")), 6);
    EXPECT_EQ(auditor.status(withDisk("none")), 2) << "nothing of it found";
    // The archive is written after the auditor was made, so the auditor has to look for it when
    // status is called, not when it is constructed.
    test::writeZip(roms / "hdd" / "romonly.zip", {entry("a.bin", 0x11111111)});
    // With the ROM present a disk that is not there gives 4, while 2 is kept for items of which
    // nothing was found and 6 for a disk that is there with another SHA-1.
    EXPECT_EQ(auditor.status(withDisk("romonly", {}, {rom("a.bin", 0x11111111)})), 4) << "ROMs there, disk missing";
    SoftwareItem escaping = withDisk("own");
    // Joined to roms/hdd/own, this name would lead back to the very file that fits, and the status
    // would be 0. The 2 therefore shows that the name itself was refused.
    escaping.disks[0].name = "../own/disk one";
    EXPECT_EQ(auditor.status(escaping), 2) << "a disk name with a path is never joined";
}

// --- software.dat and the machines' lists -------------------------------------------------

TEST(SoftwareDatabase, LinesKeepTheirFieldsAndTheFormat)
{
    SoftwareItem i = item("game", {}, "parent");
    // "|" separates the fields of a line and a line break ends it, so neither may stay in a text.
    // The bar becomes "/", and CR and LF become a blank each, which leaves two blanks before
    // "Next".
    i.description = "Left | Right\r\nNext";
    i.year = "1985";
    i.publisher = "Maker";
    i.supported = "partial";
    i.interfaces = {"cart_a", "cart_b"};
    i.compatibility = "NTSC,PAL";
    // The status is not part of the item; it is passed in from the audit and written as the ninth
    // of ten fields, before the compatibility.
    const std::string line = FormatSoftwareLine(i, 3);
    EXPECT_EQ(line, "cart|game|parent|Left / Right  Next|1985|Maker|partial|cart_a,cart_b|3|NTSC,PAL");
    // An eleventh field and a CR at the end are let through, so a line with more fields than these
    // ten can still be read. The compatibility must come out without either of them.
    const std::string read = line + "|later field\r";
    const std::optional<SoftwareEntry> e = ParseSoftwareLine(read);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->list, "cart");
    EXPECT_EQ(e->parent, "parent");
    EXPECT_EQ(e->interfaces, "cart_a,cart_b");
    EXPECT_EQ(e->status, 3);
    EXPECT_EQ(e->compatibility, "NTSC,PAL");
    // Status 3 means that something was found but not all of it, and that does not count as
    // available.
    EXPECT_FALSE(e->available());
    // Too few fields, or a ninth field of 7, x or 10 as written here, give no entry at all, not
    // one with a status made up for it.
    for (const char *bad : {"", "cart|game", "a|b|c|d|e|f|g|h|7", "a|b|c|d|e|f|g|h|x|", "a|b|c|d|e|f|g|h|10"})
        EXPECT_FALSE(ParseSoftwareLine(bad)) << bad;
}

TEST(SoftwareDatabase, MachinesListsFromTheMachineList)
{
    // The last machine uses the element name "game" and has no closing tag, as at the end of a
    // list that breaks off. Its software list has to be kept all the same.
    const std::vector<std::string_view> lines = {
        "<machine name=\"a2600\" sourcefile=\"atari/a2600.cpp\">",
        "<softwarelist tag=\"cart_list\" name=\"a2600\" status=\"original\" filter=\"NTSC\"/>",
        "<softwarelist tag=\"cass_list\" name=\"a2600_cass\" status=\"original\"/>",
        "</machine>",
        "<machine name=\"pong\" sourcefile=\"pong.cpp\">",
        "</machine>",
        "<game name=\"c128\">",
        "<softwarelist tag=\"c64\" name=\"c64_cart\" status=\"compatible\" filter=\"NTSC\"/>",
    };
    std::vector<std::string> fileLines;
    const MachineSoftwareLists lists = ReadMachineSoftwareLists(lines, &fileLines);
    ASSERT_EQ(lists.size(), 2u);
    ASSERT_EQ(lists.at("a2600").size(), 2u);
    EXPECT_EQ(lists.at("a2600")[0].list, "a2600");
    EXPECT_EQ(lists.at("a2600")[0].filter, "NTSC");
    EXPECT_FALSE(lists.at("a2600")[0].compatible);
    EXPECT_TRUE(lists.at("c128")[0].compatible);
    // A machine without software lists gets no key at all, so looking it up with at() would throw;
    // count() is the way to ask.
    EXPECT_EQ(lists.count("pong"), 0u);
    // One line per machine and list, in the order read: machine, list, status, filter. An empty
    // filter still leaves its separator, so each line has four fields.
    EXPECT_EQ(fileLines, (std::vector<std::string>{"a2600|a2600|original|NTSC", "a2600|a2600_cass|original|",
                                                   "c128|c64_cart|compatible|NTSC"}));

    test::TempDir dir;
    // The line in the middle does not have the fields of an entry; it is passed over, and loading
    // still succeeds with the two machines around it.
    test::writeFile(dir / "lists.dat", "a2600|a2600|original|NTSC\r\nbroken\r\nc128|c64_cart|compatible|NTSC\r\n");
    MachineSoftwareLists loaded;
    ASSERT_TRUE(LoadMachineSoftwareLists(dir / "lists.dat", loaded));
    EXPECT_EQ(loaded.size(), 2u);
    EXPECT_TRUE(loaded.at("c128")[0].compatible);
}

TEST(SoftwareDatabase, FilterTable)
{
    struct Case
    {
        const char *filter, *compatibility;
        bool passes;
    };
    // An empty filter or an item without a compatibility passes. Otherwise one shared word is
    // enough, as B in "A,B" and "C,B", and "!" turns a word into one that must not occur. Whole
    // words are compared, so NTSC does not match NTSCJ.
    for (const Case &c : {Case{"", "PAL", true}, Case{"NTSC", "", true}, Case{"NTSC", "NTSC,PAL", true},
                          Case{"NTSC", "PAL", false}, Case{"A,B", "C,B", true}, Case{"!PAL", "PAL", false},
                          Case{"!PAL", "NTSC", true}, Case{"NTSC", "NTSCJ", false}})
        EXPECT_EQ(PassesSoftwareFilter(c.filter, c.compatibility), c.passes) << c.filter << " / " << c.compatibility;
}

// Writes one line of database text. It shares its name with the helper that makes archive members;
// the argument types tell them apart. Parent, year, publisher and interfaces stay empty, and the
// description goes in unchanged, so it must not hold a "|".
std::string entry(const std::string &list, const std::string &name, const std::string &description, int status,
                  const std::string &compatibility = {})
{
    return list + "|" + name + "||" + description + "|||yes||" + std::to_string(status) + "|" + compatibility + "\r\n";
}

TEST(SoftwareSelection, WhatAMachineIsOffered)
{
    SoftwareDatabase database;
    // The line that is none has to be skipped without harm to the items around it: the list
    // "third" behind it is still read.
    database.assignText(entry("cart", "zork", "zork", 0) + entry("cart", "alpha", "Alpha", 2)
                        + entry("cart", "palonly", "Beta (Europe)", 0, "PAL") + entry("cart", "both", "beta", 2, "NTSC,PAL")
                        + entry("other", "guest", "Guest", 1) + "not a line\n" + entry("third", "x", "X", 0));
    const std::vector<MachineSoftwareList> lists = {
        {"cart", false, "NTSC"}, {"other", true, {}}, {"missing", false, {}}, {"cart", false, "NTSC"}};
    // An offer holds an index into the database's entries, not a copy of the item. New text
    // assigned to the database would leave the indices pointing at other items, so the offers have
    // to be made again after it.
    const std::vector<OfferedSoftware> offered = SoftwareForMachine(database, lists);
    std::vector<std::string> names;
    for (const OfferedSoftware &o : offered)
        names.push_back(std::string(database.entries()[o.entry].name) + (o.compatible ? "*" : ""));
    // Sorted by description in any case; the PAL-only item is filtered out, a missing list
    // gives nothing and a list named twice counts once.
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "both", "guest*", "zork"}));

    // The rows returned count within the offers, not within the database, hence the two steps to a
    // name: row to offer, offer to entry.
    const auto shown = [&](std::string_view text, bool onlyAvailable) {
        std::vector<std::string> out;
        for (std::size_t row : ShownSoftware(database, offered, text, onlyAvailable))
            out.push_back(std::string(database.entries()[offered[row].entry].name));
        return out;
    };
    // Status 0 and 1 count as available, so zork and guest stay, while alpha and both, at 2, go.
    EXPECT_EQ(shown("", true), (std::vector<std::string>{"guest", "zork"}));
    // Letter case is ignored, so "BET" finds "beta". "Beta (Europe)" would fit as well, but the
    // NTSC filter removed it before the search.
    EXPECT_EQ(shown("BET", false), (std::vector<std::string>{"both"}));
    EXPECT_EQ(shown("zo", true), (std::vector<std::string>{"zork"}));

    EXPECT_TRUE(HasAvailableSoftware(database, {{"cart", false, "NTSC"}}));
    EXPECT_TRUE(HasAvailableSoftware(database, {{"cart", false, "JAPAN"}})) << "an item without compatibility passes";
    EXPECT_FALSE(HasAvailableSoftware(database, {{"missing", false, {}}}));
    // The items a playback may start the machine with: those its lists and filters offer.
    EXPECT_TRUE(OffersSoftware(database, lists, "guest"));
    EXPECT_TRUE(OffersSoftware(database, lists, "alpha")) << "offered whether found or not";
    EXPECT_FALSE(OffersSoftware(database, lists, "palonly")) << "filtered out";
    EXPECT_FALSE(OffersSoftware(database, lists, "x")) << "a list the machine does not name";
    // The whole name has to match; the first letters of zork are not enough.
    EXPECT_FALSE(OffersSoftware(database, lists, "zor"));
    MachineSoftwareLists machines;
    machines["console"] = {{"cart", false, "NTSC"}};
    // SECAM fits no item by its word, but zork has no compatibility and is available, so this
    // machine is not reported. Only "nothing", whose one list is not in the database, is left.
    machines["palbox"] = {{"cart", false, "SECAM"}, {"missing", false, {}}};
    machines["nothing"] = {{"missing", false, {}}};
    EXPECT_EQ(MachinesWithoutAvailableSoftware(database, machines), (std::vector<std::string>{"nothing"}));
}

// --- hash folders and the build -----------------------------------------------------------

TEST(SoftwareBuild, HashFoldersAsTheEmulatorTakesThemApart)
{
    ::setenv("KESTRUNE_TEST_HASH", "/opt/hash", 1);
    const std::filesystem::path front = "/front";
    // A relative folder is taken from the front-end folder, quotes are removed and the empty part
    // between two semicolons is dropped. Both forms of a variable are filled in where they stand,
    // so "${KESTRUNE_TEST_HASH}b" becomes "/opt/hashb" with no slash added.
    EXPECT_EQ(HashFolders("hash;\"/usr/share/games/mame/hash\";;$KESTRUNE_TEST_HASH/a;${KESTRUNE_TEST_HASH}b", front),
              (std::vector<std::filesystem::path>{"/front/hash", "/usr/share/games/mame/hash", "/opt/hash/a", "/opt/hashb"}));
    EXPECT_TRUE(HashFolders("", front).empty());

    test::TempDir dir;
    EXPECT_EQ(HashPathValue(dir.path(), ""), "/usr/share/games/mame/hash") << "no mame.ini, nothing installed";
    EXPECT_EQ(HashPathValue(dir.path(), "/installed/hash"), "/installed/hash");
    // The line "hashpathx" stands before the real one to show that the key is compared as a whole
    // word; a comparison of its beginning would return "no".
    test::writeFile(dir / "mame.ini", "rompath                   roms\nhashpathx               no\nhashpath                  \"mine;theirs\"\n");
    EXPECT_EQ(HashPathValue(dir.path(), "/installed/hash"), "\"mine;theirs\"");
    // Here the quotes enclose the whole value and not a single folder, and the semicolon inside
    // still separates two folders.
    EXPECT_EQ(HashFolders(HashPathValue(dir.path(), {}), "/front"),
              (std::vector<std::filesystem::path>{"/front/mine", "/front/theirs"}));
}

TEST(SoftwareBuild, WritesBothFilesAndKeepsThemWhenThereIsNothingToRead)
{
    test::TempDir dir;
    const std::filesystem::path first = dir / "first";
    const std::filesystem::path second = dir / "second";
    std::filesystem::create_directories(first);
    std::filesystem::copy_file(kHashCopies / "c128_cart.xml", first / "c128_cart.xml");
    std::filesystem::create_directories(second);
    std::filesystem::copy_file(kHashCopies / "mtx_cart.xml", second / "mtx_cart.xml");
    // A list in an earlier folder hides the same list in a later one.
    test::writeFile(second / "c128_cart.xml", "<softwarelist name=\"c128_cart\"><software name=\"hidden\"/></softwarelist>");
    // The first item is complete before the text breaks off, so this file adds one item to the
    // database and one fault to the result.
    test::writeFile(second / "broken.xml", "<softwarelist name=\"broken\"><software name=\"early\"></software><software");
    test::writeFile(second / "notes.txt", "not a list");
    const std::filesystem::path roms = dir / "roms";
    // Name, CRC and size fit the item node, so it can reach status 0; nothing is laid out for the
    // other items.
    test::writeZip(roms / "mtx_cart" / "node.zip", {entry("node.rom", 0xcb05a1b8, 8192)});

    const std::filesystem::path front = dir / "front";
    // The test does not create the front folder, so writing has to do it. The line for the
    // machines is passed in ready-made and has to reach its file unchanged apart from the line
    // end.
    const SoftwareFilesResult result =
        WriteSoftwareFiles(front, {first, second}, {roms.string()}, {"mtx512|mtx_cart|original|"});
    ASSERT_TRUE(result.written) << result.error;
    // The three are c128_cart, mtx_cart and broken. The hidden second c128_cart is not counted
    // again, and notes.txt is neither a list nor a fault.
    EXPECT_EQ(result.build.lists, 3u);
    ASSERT_EQ(result.build.faults.size(), 1u);
    EXPECT_NE(result.build.faults[0].find("broken.xml"), std::string::npos);
    SoftwareDatabase database;
    ASSERT_TRUE(database.load(SoftwareDatabasePath(front)));
    EXPECT_EQ(database.entries().size(), 1u + 12u + 8u) << "the broken list keeps the item before its fault";
    EXPECT_TRUE(database.hasList("broken"));
    // The range runs from its first entry up to but not including its second, so the difference is
    // the number of items. 12 and not 1 shows that the list of the earlier folder was taken.
    EXPECT_EQ(database.listRange("c128_cart").second - database.listRange("c128_cart").first, 12u);
    const auto [begin, end] = database.listRange("mtx_cart");
    int good = 0;
    for (std::size_t i = begin; i < end; ++i)
        good += database.entries()[i].name == "node" && database.entries()[i].status == 0;
    EXPECT_EQ(good, 1);
    EXPECT_EQ(test::readFile(MachineSoftwareListsPath(front)), "mtx512|mtx_cart|original|\r\n");

    const std::string before = test::readFile(SoftwareDatabasePath(front));
    // The folder does not exist, so there is no list to read. Neither file may then be replaced by
    // an empty one, although the machine lines passed in are empty too.
    const SoftwareFilesResult none = WriteSoftwareFiles(front, {dir / "nowhere"}, {roms.string()}, {});
    EXPECT_FALSE(none.written);
    EXPECT_NE(none.error.find("nowhere"), std::string::npos);
    EXPECT_EQ(test::readFile(SoftwareDatabasePath(front)), before);
    EXPECT_EQ(test::readFile(MachineSoftwareListsPath(front)), "mtx512|mtx_cart|original|\r\n");

    test::blockAtomicWrite(SoftwareDatabasePath(front));
    // This time there is a list to read, so the failure can only come from writing the blocked
    // file.
    const SoftwareFilesResult blocked = WriteSoftwareFiles(front, {first}, {roms.string()}, {});
    EXPECT_FALSE(blocked.written);
    EXPECT_FALSE(blocked.error.empty());
    EXPECT_EQ(test::readFile(SoftwareDatabasePath(front)), before) << "a failed write leaves the old file";
}

} // namespace
} // namespace kestrune
