#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

namespace kestrune::bench {

struct GeneratedCollection
{
    std::filesystem::path folder;
    std::size_t archives = 0;  // zip files in the folder
    std::size_t listed = 0;    // of them, archives of sets the list names
    std::size_t wrong = 0;     // listed archives with one entry whose CRC is not the listed one
    bool reused = false;       // the folder was there from an earlier run
};

// A player's ROM folder of full size made from the emulator's own list (its lines, trimmed):
// one split archive for every set that has ROMs of its own (games, BIOS sets and devices, in
// list order), each entry named as the list names the ROM and carrying its listed CRC-32; every
// hundredth of them with one wrong CRC, as a damaged dump; then, up to count, archives under
// names the list does not know, as old sets lying about. A folder made earlier for the same
// count is reused.
GeneratedCollection GenerateCollection(const std::vector<std::string_view> &lines, const std::filesystem::path &folder,
                                       std::size_t count);

} // namespace kestrune::bench
