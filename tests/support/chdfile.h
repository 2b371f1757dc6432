#pragma once

#include <filesystem>
#include <string>

namespace kestrune::test {

// Makes a real version 5 CHD image with chdman (mame-tools) from seed-dependent raw data and
// returns the SHA-1 its header carries, as chdman info reports it. Throws when chdman fails.
std::string makeChd(const std::filesystem::path &chd, unsigned seed);

// Makes a real version 5 CHD image with chdman and then writes sha1 (a hex text) into its
// header's SHA-1 field: the emulator's audit reads only the header, so it takes the image for
// the disk the machine list names with that SHA-1.
void makeChdClaiming(const std::filesystem::path &chd, unsigned seed, const std::string &sha1);

// Writes a bare version 3 CHD header (120 bytes) carrying md5 and sha1 (hex texts) at their
// places; enough for anything that reads only the header.
void writeChdV3Header(const std::filesystem::path &chd, const std::string &md5, const std::string &sha1);

// The same for a version 4 header (108 bytes, SHA-1 at byte 48).
void writeChdV4Header(const std::filesystem::path &chd, const std::string &sha1);

} // namespace kestrune::test
