#include "core/database/catalogueimport.h"
#include "core/database/listline.h"
#include "core/database/machinelist.h"
#include "core/database/streamedmachinelist.h"
#include "core/database/romaudit.h"

#include "core/text/textutil.h"
#include "support/chdfile.h"
#include "support/listsets.h"
#include "support/runprogram.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <utility>

namespace kestrune {
namespace {

using test::TempDir;

// The real emulator's full machine list, audited against archives made from its own CRCs.
class RealListAudit : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new TempDir;
        const std::filesystem::path list = *s_dir / "roms.dat";
        ASSERT_EQ(std::system(("/usr/games/mame -listxml > '" + list.string() + "'").c_str()), 0);
        s_text = new std::string(test::readFile(list));
        s_lines = new std::vector<std::string_view>;
        // Trimming is all the cleaning the audit's attributes need.
        for (std::string_view line : splitView(*s_text, '\n'))
            s_lines->push_back(trimBlanks(line));
        s_sets = new test::ListedSets(test::readListedSets(*s_lines));
    }
    static void TearDownTestSuite()
    {
        delete s_sets;
        delete s_lines;
        delete s_text;
        delete s_dir;
    }

    void writeArchive(const std::string &set)
    {
        const test::ListedSet *listed = s_sets->find(set);
        ASSERT_NE(listed, nullptr) << set;
        test::writeSetArchive(*listed, m_folder);
    }

    AuditResult audit() { return RunRomAudit(*s_lines, {m_folder}, InitFlow::Reinitialise); }

    TempDir m_roms;
    std::string m_folder = m_roms.path().string() + '/';

    static TempDir *s_dir;
    static std::string *s_text;
    static std::vector<std::string_view> *s_lines;
    static test::ListedSets *s_sets;
};

TempDir *RealListAudit::s_dir = nullptr;
std::string *RealListAudit::s_text = nullptr;
std::vector<std::string_view> *RealListAudit::s_lines = nullptr;
test::ListedSets *RealListAudit::s_sets = nullptr;

TEST_F(RealListAudit, FindsCompleteSetsAndMissingBioses)
{
    writeArchive("puckman");
    writeArchive("pacman");
    writeArchive("mslug");
    writeArchive("area51mx");
    test::writeChdV3Header(m_roms / "area51mx" / "area51mx.chd", std::string(32, '0'),
                           "5ff10f4e87094d4449eabf3de7549564ca568c7e");

    AuditResult result = audit();
    EXPECT_EQ(result.status("puckman"), 0);
    EXPECT_EQ(result.status("pacman"), 0);
    EXPECT_EQ(result.status("mslug"), 5) << "the neogeo BIOS is missing";
    EXPECT_EQ(result.status("area51mx"), 0);
    EXPECT_EQ(result.status("pong"), 0) << "needs no file";
    EXPECT_EQ(result.status("galaga"), std::nullopt);
    EXPECT_NE(std::find(result.badBioses.begin(), result.badBioses.end(), "neogeo"), result.badBioses.end());

    writeArchive("neogeo");
    test::writeChdV3Header(m_roms / "area51mx" / "area51mx.chd", std::string(32, '0'), std::string(40, 'f'));
    result = audit();
    EXPECT_EQ(result.status("mslug"), 0);
    EXPECT_EQ(result.status("area51mx"), 6);
}

// What the emulator's own audit says of one set in the given ROM folders: "good", "bad",
// "best available" or "not found".
std::string emulatorVerdict(const std::string &set, const std::vector<std::string> &folders)
{
    std::string rompath;
    for (const std::string &folder : folders)
        rompath += (rompath.empty() ? "" : ";") + folder;
    const test::ProgramRun run =
        test::runProgram("/usr/games/mame", {"-noreadconfig", "-verifyroms", set, "-rompath", rompath});
    for (const char *verdict : {"good", "bad", "best available"}) {
        if (run.out.find(" is " + std::string(verdict) + "\n") != std::string::npos)
            return verdict;
    }
    return "not found";
}

// The disks the list names for a set: name and SHA-1.
std::vector<std::pair<std::string, std::string>> listedDisks(const std::vector<std::string_view> &lines, std::string_view set)
{
    std::vector<std::pair<std::string, std::string>> disks;
    const std::string start = "<machine name=\"" + std::string(set) + "\"";
    std::size_t i = 0;
    while (i < lines.size() && !lines[i].starts_with(start))
        ++i;
    for (; i < lines.size() && !lines[i].starts_with("</machine"); ++i) {
        if (lines[i].starts_with("<disk name="))
            disks.emplace_back(AttributeValue(lines[i], "disk name"), AttributeValue(lines[i], "sha1"));
    }
    return disks;
}

// A game that runs from three disks and no ROM: every disk counts, as in the emulator, whose
// verdict on the same folder is asked each time. The images are real chdman images whose
// header claims the listed SHA-1, which is all either audit reads.
TEST_F(RealListAudit, SeveralDisksAgreeWithTheEmulator)
{
    const auto disks = listedDisks(*s_lines, "nfs");
    ASSERT_EQ(disks.size(), 3u);
    struct Case
    {
        const char *what;
        std::vector<int> present; // which disks are there (their index), the rest missing
        int badDisk;              // the index of a present disk with another SHA-1, or -1
        std::optional<int> status;
        const char *emulator;
    };
    const Case cases[] = {
        {"all three good", {0, 1, 2}, -1, 0, "good"},
        {"the first missing", {1, 2}, -1, 4, "bad"},
        {"the last missing", {0, 1}, -1, 4, "bad"},
        {"the first bad", {0, 1, 2}, 0, 6, "bad"},
        {"none there", {}, -1, std::nullopt, "not found"},
    };
    for (const Case &c : cases) {
        std::filesystem::remove_all(m_roms / "nfs");
        for (int index : c.present) {
            const auto &[name, sha1] = disks[static_cast<std::size_t>(index)];
            const std::filesystem::path image = m_roms / "nfs" / (name + ".chd");
            if (index == c.badDisk)
                test::makeChd(image, 40 + static_cast<unsigned>(index));
            else
                test::makeChdClaiming(image, 40 + static_cast<unsigned>(index), sha1);
        }
        EXPECT_EQ(audit().status("nfs"), c.status) << c.what;
        EXPECT_EQ(emulatorVerdict("nfs", {m_folder}), c.emulator) << c.what;
    }
}

// A split set whose clone's archive is in a later ROM folder than its parent's, and the same
// set without the clone's archive. The entries carry the listed CRCs but not the ROMs' data,
// so the emulator finds the clone's archive wrong ("bad"); what both must agree on is whether
// the clone is there at all.
TEST_F(RealListAudit, SplitCloneInALaterFolderAgreesWithTheEmulator)
{
    TempDir second;
    const std::string secondFolder = second.path().string() + '/';
    writeArchive("puckman");
    test::writeSetArchive(*s_sets->find("pacman"), secondFolder);
    const std::vector<std::string> folders = {m_folder, secondFolder};

    AuditResult result = RunRomAudit(*s_lines, folders, InitFlow::Reinitialise);
    EXPECT_EQ(result.status("pacman"), 0) << "the clone's own archive in the second folder is found";
    EXPECT_EQ(emulatorVerdict("pacman", folders), "bad") << "the emulator finds the clone's archive too";

    std::filesystem::remove(secondFolder + "pacman.zip");
    result = RunRomAudit(*s_lines, folders, InitFlow::Reinitialise);
    EXPECT_EQ(result.status("pacman"), std::nullopt) << "none of the clone's own ROMs anywhere: not found";
    EXPECT_EQ(emulatorVerdict("pacman", folders), "not found");
    EXPECT_EQ(result.status("puckman"), 0);
}

// The emulator's whole list read as it arrives, keeping only what the build and the audit
// need, gives the same database and the same statuses as the whole list in memory.
TEST_F(RealListAudit, TheStreamedListBuildsTheSameDatabaseAndAudit)
{
    for (const char *set : {"puckman", "pacman", "mslug", "neogeo", "sf2", "galaga"})
        writeArchive(set);
    const auto outcome = [this](const std::vector<std::string_view> &lines) {
        const AuditResult audit = RunRomAudit(lines, {m_folder}, InitFlow::Reinitialise);
        const MachineListHead head = ScanMachineList(lines);
        BuildResult built = BuildDatabase(lines, head.biosMap, [&](std::string_view set) { return audit.status(set).value_or(2); },
                                          nullptr, nullptr);
        return std::make_pair(std::move(built.lines), audit.sets);
    };
    auto expected = [&] {
        MachineList whole;
        whole.assign(*s_text);
        return outcome(whole.lines());
    }();
    StreamedMachineList streamed;
    constexpr std::size_t Chunk = 65536 + 17; // chunks that cut lines anywhere
    for (std::size_t at = 0; at < s_text->size(); at += Chunk)
        streamed.feed(std::string_view(*s_text).substr(at, Chunk));
    streamed.finish();
    EXPECT_TRUE(streamed.endsWithRootClose());
    const auto got = outcome(streamed.lines());
    EXPECT_EQ(got.first.size(), 39372u);
    EXPECT_TRUE(got.first == expected.first) << "the database lines differ";
    EXPECT_TRUE(got.second == expected.second) << "the statuses differ";

    // The saved file read in parts on several cores keeps the same lines in the same order.
    StreamedMachineList fromFile;
    ASSERT_TRUE(fromFile.readFile(*s_dir / "roms.dat"));
    EXPECT_TRUE(fromFile.endsWithRootClose());
    EXPECT_EQ(fromFile.bytesRead(), s_text->size());
    EXPECT_EQ(fromFile.linesRead(), streamed.linesRead());
    EXPECT_TRUE(fromFile.lines() == streamed.lines()) << "the lines read in parts differ";
}


// The emulator's own audit of a whole ROM folder: set name -> "good", "bad" or "best available"
// for every set it lists ("romset NAME [PARENT] is VERDICT").
std::map<std::string, std::string> emulatorVerdicts(const std::string &folder)
{
    const test::ProgramRun run = test::runProgram("/usr/games/mame", {"-noreadconfig", "-verifyroms", "-rompath", folder});
    std::map<std::string, std::string> verdicts;
    for (std::string_view line : splitView(run.out, '\n')) {
        if (!line.starts_with("romset "))
            continue;
        line.remove_prefix(7);
        const std::string name(line.substr(0, line.find(' ')));
        for (const char *verdict : {"good", "bad", "best available"})
            if (line.ends_with(" is " + std::string(verdict)))
                verdicts[name] = verdict;
    }
    return verdicts;
}

// The sets of the list that name no ROM and no disk at all.
std::set<std::string> setsWithoutFiles(const std::vector<std::string_view> &lines)
{
    std::set<std::string> sets;
    std::string current;
    bool files = false;
    for (const std::string_view line : lines) {
        if (line.starts_with("<machine ")) {
            current = std::string(AttributeValue(line, "machine name"));
            files = false;
        } else if (line.starts_with("<rom ") || line.starts_with("<disk ")) {
            files = true;
        } else if (line.starts_with("</machine>") && !files) {
            sets.insert(current);
        }
    }
    return sets;
}

// On an empty ROM folder the emulator lists the sets it can start from nothing as "best
// available": those whose every ROM has no known dump (1 for us) and those that need no file
// at all (0 for us, as they run without any). The audit agrees on (nearly) every one.
TEST_F(RealListAudit, AnEmptyFolderAgreesWithTheEmulatorsOwnAudit)
{
    const std::map<std::string, std::string> verdicts = emulatorVerdicts(m_folder);
    ASSERT_GT(verdicts.size(), 20u);
    const std::set<std::string> withoutFiles = setsWithoutFiles(*s_lines);
    const AuditResult result = audit();
    std::size_t agree = 0;
    std::vector<std::string> differ;
    for (const auto &[set, verdict] : verdicts) {
        const int status = result.status(set).value_or(2);
        int expected = verdict == "good" ? 0 : verdict == "best available" ? 1 : 3;
        if (verdict == "best available" && withoutFiles.contains(set))
            expected = 0;
        if (status == expected)
            ++agree;
        else
            differ.push_back(set + " (" + verdict + ", ours " + std::to_string(status) + ")");
    }
    const double share = static_cast<double>(agree) / static_cast<double>(verdicts.size());
    std::cout << "agreement with -verifyroms on an empty folder: " << agree << " of " << verdicts.size() << "\n";
    for (const std::string &set : differ)
        std::cout << "  differs: " << set << "\n";
    EXPECT_GE(share, 0.999);
    EXPECT_EQ(result.status("4d30"), 1);
    EXPECT_EQ(result.status("vic10"), 1);
}


// A ROM folder made from the list's own sizes and CRCs: standalone sets (no parent, no BIOS, no
// disk) of up to 128 KB, every tenth with one ROM left out and every tenth with one ROM whose
// CRC is wrong; ROMs never dumped are not in any archive. The emulator's audit of the folder and
// ours agree on (nearly) every set it lists.
TEST_F(RealListAudit, AGeneratedCollectionAgreesWithTheEmulatorsOwnAudit)
{
    struct Rom
    {
        std::string name;
        std::size_t size = 0;
        std::string crc;
    };
    std::size_t written = 0;
    std::size_t candidates = 0;
    std::string name;
    std::vector<Rom> roms;
    bool usable = false;
    bool device = false;
    for (const std::string_view line : *s_lines) {
        if (line.starts_with("<machine ")) {
            name = std::string(AttributeValue(line, "machine name"));
            usable = AttributeValue(line, "cloneof").empty() && AttributeValue(line, "romof").empty();
            device = AttributeValue(line, "isdevice") == "yes";
            roms.clear();
        } else if (line.starts_with("<disk ")) {
            usable = false;
        } else if (line.starts_with("<rom ") && usable) {
            const std::string crc(AttributeValue(line, "crc"));
            const std::size_t size = std::strtoul(std::string(AttributeValue(line, "size")).c_str(), nullptr, 10);
            if (!crc.empty() && size >= 4)
                roms.push_back({std::string(AttributeValue(line, "rom name")), size, crc});
            else if (!crc.empty())
                usable = false; // too short to carry a CRC of our choosing
        } else if (line.starts_with("</machine>") && usable && !roms.empty()) {
            std::size_t total = 0;
            for (const Rom &rom : roms)
                total += rom.size;
            // The devices a machine uses keep their ROMs in archives of their own: all of them
            // are there and whole, so that the machines are judged by their own ROMs.
            if (total > 128 * 1024 || (!device && ++candidates % 7 != 0))
                continue;
            std::vector<test::ZipEntry> entries;
            std::set<std::string> names;
            for (const Rom &rom : roms)
                if (names.insert(rom.name).second)
                    entries.push_back({rom.name, test::withCrc(std::string(rom.size - 4, '\x5a'), test::parseCrc(rom.crc))});
            if (device) {
                test::writeZip(m_roms / (name + ".zip"), entries);
                continue;
            }
            ++written;
            if (written % 10 == 3 && entries.size() > 1)
                entries.pop_back();
            else if (written % 10 == 7)
                entries.front().data = test::withCrc(std::string(entries.front().data.size() - 4, '\x5a'),
                                                     test::parseCrc(roms.front().crc) ^ 1u);
            test::writeZip(m_roms / (name + ".zip"), entries);
        }
    }
    ASSERT_GT(written, 500u);

    // The machines that use a device with ROMs of its own: the emulator checks those ROMs too
    // (and calls the machine the best available when one has no good dump); our audit does not
    // look at devices, so those machines are counted apart.
    std::set<std::string> devicesWithRoms;
    std::map<std::string, std::vector<std::string>> deviceRefs;
    for (const std::string_view line : *s_lines) {
        if (line.starts_with("<machine ")) {
            name = std::string(AttributeValue(line, "machine name"));
            device = AttributeValue(line, "isdevice") == "yes";
        } else if (line.starts_with("<rom ") && device) {
            devicesWithRoms.insert(name);
        } else if (line.starts_with("<device_ref ")) {
            deviceRefs[name].emplace_back(AttributeValue(line, "device_ref name"));
        }
    }
    const auto usesDeviceRoms = [&](const std::string &set) {
        const auto refs = deviceRefs.find(set);
        return refs != deviceRefs.end()
            && std::any_of(refs->second.begin(), refs->second.end(), [&](const std::string &d) { return devicesWithRoms.contains(d); });
    };

    // The sets the game database holds: what the player is shown a status for.
    const std::map<std::string, std::string> verdicts = emulatorVerdicts(m_folder);
    const std::set<std::string> withoutFiles = setsWithoutFiles(*s_lines);
    const AuditResult result = audit();
    std::size_t agree = 0;
    std::size_t compared = 0;
    std::size_t withDevices = 0;
    std::size_t withDevicesAgree = 0;
    std::map<std::string, std::size_t> byVerdict;
    std::vector<std::string> differ;
    for (const auto &[set, verdict] : verdicts) {
        const test::ListedSet *listed = s_sets->find(set);
        if (!listed || !listed->runnable || listed->bios)
            continue;
        if (usesDeviceRoms(set)) {
            ++withDevices;
            const int status = result.status(set).value_or(2);
            withDevicesAgree += (verdict == "good" && status == 0) || (verdict == "best available" && status == 1)
                || (verdict == "bad" && status == 3);
            continue;
        }
        ++compared;
        ++byVerdict[verdict];
        const int status = result.status(set).value_or(2);
        int expected = verdict == "good" ? 0 : verdict == "best available" ? 1 : 3;
        if (verdict == "best available" && withoutFiles.contains(set))
            expected = 0;
        if (status == expected)
            ++agree;
        else
            differ.push_back(set + " (" + verdict + ", ours " + std::to_string(status) + ")");
    }
    std::cout << "generated collection: " << written << " archives of games; the emulator lists " << compared
              << " games (";
    for (const auto &[verdict, count] : byVerdict)
        std::cout << count << " " << verdict << " ";
    std::cout << "); agreement " << agree << " of " << compared << "; games using devices with ROMs: "
              << withDevicesAgree << " of " << withDevices << "\n";
    for (const std::string &set : differ)
        std::cout << "  differs: " << set << "\n";
    EXPECT_GE(static_cast<double>(agree) / static_cast<double>(compared), 0.999);
}

} // namespace
} // namespace kestrune
