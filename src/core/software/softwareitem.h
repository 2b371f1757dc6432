#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrune {

// One ROM of a software item as its hash file lists it. Entries without a name (continued,
// filled or reloaded data) are not files and are not kept.
struct SoftwareRom
{
    std::string name;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
    bool hasCrc = false;
    bool noDump = false;  // status="nodump": no dump exists, nothing to find
    bool badDump = false; // status="baddump": the best dump known is not a good one
    bool optional = false;
};

struct SoftwareDisk
{
    std::string name;
    std::string sha1; // lower-case hex, empty when the list gives none
    bool noDump = false;
};

// One <software> element of a hash file: what the database line shows and what the audit needs.
struct SoftwareItem
{
    std::string list;
    std::string name;
    std::string parent; // cloneof
    std::string description;
    std::string year;
    std::string publisher;
    std::string supported; // "yes" when the list does not say
    std::vector<std::string> interfaces; // of its parts, each once, in listing order
    // The compatibility feature of the item (sharedfeat) or of its first part that has one:
    // what a machine's software-list filter is matched against.
    std::string compatibility;
    std::vector<SoftwareRom> roms;
    std::vector<SoftwareDisk> disks;
};

} // namespace kestrune
