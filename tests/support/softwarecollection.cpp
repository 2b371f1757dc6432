/*
 * Builds a folder of fake software archives and disk images from hash files, and measures how far
 * our verdicts on software agree with the emulator's. A hash of an item's list and name picks one
 * of twenty cases, and that one number then steers the archive's place, its faults and its disks.
 * The comparison puts our status codes into the emulator's words and matches both sides by their
 * "list:item" key.
 */
#include "softwarecollection.h"

#include "chdfile.h"
#include "tempdir.h"
#include "zipwriter.h"

#include "core/software/hashfile.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace kestrune::test {

namespace {

// An FNV-1a hash of "list:name" reduced to 0 to 19, so an item gets the same case on each run,
// whatever other items are present. Cases 0 to 7 give a plain archive in the list's folder, 8 to
// 13 the variants below, and 14 and up write nothing.
unsigned choiceOf(const std::string &list, const std::string &name)
{
    unsigned h = 2166136261u;
    for (char c : list + ":" + name)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h % 20;
}

// withCrc appends four bytes to reach the wanted CRC, so the zeros in front are four fewer: a size
// of 2048 gives 2044 zeros plus 4. A listed size below 4 is raised to 4, which also keeps the
// unsigned subtraction from wrapping.
std::string romData(const SoftwareRom &rom, bool wrongCrc)
{
    const std::size_t size = static_cast<std::size_t>(std::max<std::uint64_t>(rom.size, 4));
    return withCrc(std::string(size - 4, '\0'), wrongCrc ? rom.crc ^ 0x5a5a5a5au : rom.crc);
}

// Forty hex digits from a linear congruential sequence; the same seed gives the same text.
std::string hexSha1(unsigned seed)
{
    static const char *digits = "0123456789abcdef";
    std::string out;
    unsigned state = seed * 2654435761u + 7;
    for (int i = 0; i < 40; ++i) {
        state = state * 1103515245u + 12345u;
        out += digits[(state >> 16) & 15];
    }
    return out;
}

} // namespace

ForgedSoftware forgeSoftwareCollection(const std::vector<std::filesystem::path> &hashFiles,
                                       const std::filesystem::path &romFolder, std::size_t perList)
{
    ForgedSoftware forged;
    std::filesystem::create_directories(romFolder);
    std::string chdTemplate;
    unsigned seed = 1;
    for (const std::filesystem::path &file : hashFiles) {
        std::vector<SoftwareItem> items;
        ReadHashFile(file, [&](SoftwareItem &&item) {
            if (perList == 0 || items.size() < perList)
                items.push_back(std::move(item));
        });
        forged.items += items.size();
        for (const SoftwareItem &item : items) {
            const unsigned choice = choiceOf(item.list, item.name);
            if (choice >= 14)
                continue;
            std::vector<ZipEntry> entries;
            bool big = false;
            for (std::size_t r = 0; r < item.roms.size(); ++r) {
                const SoftwareRom &rom = item.roms[r];
                if (!rom.hasCrc)
                    continue;
                if (choice == 11 && r == 0 && item.roms.size() > 1)
                    continue;
                SoftwareRom shaped = rom;
                if (choice == 12 && r == 0)
                    shaped.size = rom.size + 16;
                big = big || shaped.size > 65536;
                std::string name = choice == 13 ? "renamed" + std::to_string(r) + ".bin" : rom.name;
                entries.push_back({name, romData(shaped, choice == 10 && r == 0)});
            }
            // No two ROMs of an item share a name in a zip; a list that names one twice (a
            // ROM in two parts) keeps the first.
            std::vector<ZipEntry> unique;
            for (ZipEntry &e : entries)
                if (std::none_of(unique.begin(), unique.end(), [&](const ZipEntry &u) { return u.name == e.name; }))
                    unique.push_back(std::move(e));
            const std::filesystem::path inList = romFolder / item.list / item.name;
            if (!unique.empty()) {
                if (choice == 9) {
                    std::filesystem::create_directories(inList);
                    for (const ZipEntry &e : unique)
                        if (e.name.find('/') == std::string::npos)
                            writeFile(inList / e.name, e.data);
                } else if (choice == 8) {
                    writeZip(romFolder / (item.name + ".zip"), unique, big);
                } else {
                    writeZip(inList.string() + ".zip", unique, big);
                }
                ++forged.archives;
            }
            for (std::size_t d = 0; d < item.disks.size(); ++d) {
                const SoftwareDisk &disk = item.disks[d];
                if (disk.sha1.size() != 40 || disk.name.find('/') != std::string::npos || choice == 11)
                    continue;
                const std::filesystem::path chd = inList / (disk.name + ".chd");
                std::filesystem::create_directories(chd.parent_path());
                // makeChd runs for the first disk only; later ones copy its bytes and get their
                // own SHA-1 written over them.
                if (chdTemplate.empty()) {
                    makeChd(chd, seed++);
                    chdTemplate = readFile(chd);
                }
                std::string bytes = chdTemplate;
                const std::string sha1 = choice == 10 ? hexSha1(seed++) : disk.sha1;
                // Each pair of hex digits becomes one byte from offset 84 on: a SHA-1 starting
                // with "1f" puts 31 at offset 84. The rest stays as in the template, so the SHA-1
                // is claimed, not computed from the content.
                for (std::size_t i = 0; i < 20; ++i)
                    bytes[84 + i] = static_cast<char>(std::stoi(sha1.substr(2 * i, 2), nullptr, 16));
                writeFile(chd, bytes);
                ++forged.disks;
            }
        }
    }
    return forged;
}

std::map<std::string, std::string> parseVerifySoftware(const std::string &output)
{
    std::map<std::string, std::string> verdicts;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        // The verdicts go to standard output, the details to standard error: read together, a
        // detail may stand in front of a verdict on the same line.
        const std::size_t at = line.find("romset ");
        if (at == std::string::npos)
            continue;
        // The search starts behind "romset " (7 characters), so an " is " in a detail in front is
        // not taken. "romset list:item is good" gives the key "list:item" and the value "good".
        const std::size_t is = line.find(" is ", at + 7);
        if (is == std::string::npos)
            continue;
        verdicts[line.substr(at + 7, is - at - 7)] = line.substr(is + 4);
    }
    return verdicts;
}

std::string verdictOfStatus(int status)
{
    switch (status) {
    case 0: return "good";
    case 1: return "best available";
    case 2: return "";
    default: return "bad";
    }
}

Agreement compareWithEmulator(const std::map<std::string, int> &ours, const std::map<std::string, std::string> &emulator)
{
    Agreement agreement;
    std::map<std::string, std::pair<std::string, std::string>> both;
    // Status 2 is left out, so a key needs a report from at least one side to be compared. If only
    // the emulator has it, our half stays empty and it counts as a difference.
    for (const auto &[key, status] : ours)
        if (status != 2)
            both[key].first = verdictOfStatus(status);
    for (const auto &[key, verdict] : emulator)
        both[key].second = verdict;
    for (const auto &[key, pair] : both) {
        // Items that need no file: the emulator reports nothing for them, and we call them good.
        const auto it = ours.find(key);
        ++agreement.compared;
        if (pair.first == pair.second) {
            ++agreement.agreed;
            continue;
        }
        // Only the first twenty differences, in key order, are kept; the counts still cover every
        // key.
        if (agreement.differences.size() < 20)
            agreement.differences.push_back(key + " ours=" + (pair.first.empty() ? "not found" : pair.first)
                                            + (it == ours.end() ? " (not listed)" : "") + " emulator="
                                            + (pair.second.empty() ? "not reported" : pair.second));
    }
    return agreement;
}

} // namespace kestrune::test
