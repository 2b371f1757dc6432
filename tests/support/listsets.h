#pragma once

#include "zipwriter.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestrune::test {

// One machine of a -listxml text, as far as making archives for it needs.
struct ListedSet
{
    std::string name;
    std::string cloneof;
    std::string romof;
    bool bios = false;
    bool runnable = true; // neither a device nor marked runnable="no"
    bool hasDisk = false;
    // Its own ROMs (those not merged from a parent or BIOS), each named as listed and carrying
    // the listed CRC-32; four bytes each.
    std::vector<ZipEntry> ownRoms;
};

struct ListedSets
{
    std::vector<ListedSet> sets; // in list order
    std::unordered_map<std::string, std::size_t> byName;

    const ListedSet *find(const std::string &name) const;
};

// Reads the <machine> (or <game>) elements of trimmed list lines.
ListedSets readListedSets(const std::vector<std::string_view> &lines);

// Writes the split-set archive of set into folder (set name + ".zip").
void writeSetArchive(const ListedSet &set, const std::string &folder);

} // namespace kestrune::test
