#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kestrune::test {

struct ForgedSoftware
{
    std::size_t items = 0;    // items of the lists looked at
    std::size_t archives = 0; // zip archives and folders written
    std::size_t disks = 0;    // CHD images written
};

// A player's software folder forged from real hash files, in romFolder: for the first
// perList items of each list (all when 0), chosen by the item's name, its ROMs in
// <list>/<item>.zip, at the top as <item>.zip or in a folder <list>/<item>/, each entry named
// and sized as the list says and carrying its CRC-32; or with one CRC wrong, one ROM left out,
// one size wrong, the entries under other names, or nothing of its own (a clone then leans on
// its parent); disks as CHD images from chdman claiming the listed SHA-1, a wrong one, or none.
ForgedSoftware forgeSoftwareCollection(const std::vector<std::filesystem::path> &hashFiles,
                                       const std::filesystem::path &romFolder, std::size_t perList = 0);

// What the emulator's -verifysoftlist printed: "list:item" -> "good", "bad" or "best available"
// for each item it reported.
std::map<std::string, std::string> parseVerifySoftware(const std::string &output);

// The emulator's verdict for one of our codes: 0 good, 1 best available, 2 not reported, others bad.
std::string verdictOfStatus(int status);

struct Agreement
{
    std::size_t compared = 0; // items either side reports as found
    std::size_t agreed = 0;
    std::vector<std::string> differences; // "list:item ours=… emulator=…", the first few
    double percent() const { return compared ? 100.0 * static_cast<double>(agreed) / static_cast<double>(compared) : 100.0; }
};

// ours: "list:item" -> status code from software.dat lines.
Agreement compareWithEmulator(const std::map<std::string, int> &ours, const std::map<std::string, std::string> &emulator);

} // namespace kestrune::test
