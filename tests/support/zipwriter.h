#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune::test {

// The CRC-32 of the zip format (the reflected 0xEDB88320 polynomial).
std::uint32_t crc32Of(std::string_view data);

// data followed by four bytes chosen so that the CRC-32 of the whole is crc. Lets a test (or a
// benchmark) give an archive entry any CRC the machine list expects without the real ROM.
std::string withCrc(std::string_view data, std::uint32_t crc);

// Parses eight hex digits as the machine list writes them ("1a2b3c4d"); throws on anything else.
std::uint32_t parseCrc(std::string_view hex);

struct ZipEntry
{
    std::string name;
    std::string data;
};

// Writes a zip archive holding the entries, stored uncompressed (or deflated, for entries of
// megabytes that are mostly zeros). Throws std::runtime_error when libzip fails.
void writeZip(const std::filesystem::path &path, const std::vector<ZipEntry> &entries, bool deflate = false);

// Writes a zip archive with one small entry per CRC (named rom0, rom1, …) whose CRC-32 is that
// value; crcs are hex texts as the machine list writes them.
void writeZipWithCrcs(const std::filesystem::path &path, const std::vector<std::string> &crcs);

} // namespace kestrune::test
