/*
 * Compares the hash stored in a CHD file's header with the expected one, without reading the disk
 * data. A non-empty SHA-1 decides alone; the MD5 is used when no SHA-1 is given. Header bytes are
 * read at fixed offsets, turned into hex and compared as text.
 */
#include "core/database/romaudit.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <string>

namespace kestrune {

namespace {

std::uint32_t bigEndian32(const unsigned char *bytes)
{
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) | bytes[3];
}

// The comparison with the expected hash is exact, so that one must be lower case too; byte 0xAF
// becomes "af".
std::string hexLower(const unsigned char *bytes, std::size_t count)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        text += Digits[bytes[i] >> 4];
        text += Digits[bytes[i] & 0xF];
    }
    return text;
}

bool readAt(std::ifstream &in, std::streamoff offset, unsigned char *buffer, std::size_t count)
{
    in.seekg(offset);
    in.read(reinterpret_cast<char *>(buffer), static_cast<std::streamsize>(count));
    // A file that ends early gives a short count, which every caller turns into no match.
    return static_cast<std::size_t>(in.gcount()) == count;
}

} // namespace

bool ChdMatches(const std::filesystem::path &chd, std::string_view md5, std::string_view sha1)
{
    std::ifstream in(chd, std::ios::binary);
    if (!in)
        return false;
    if (!sha1.empty()) {
        std::array<unsigned char, 16> start{};
        if (!readAt(in, 0, start.data(), start.size()))
            return false;
        if (std::string_view(reinterpret_cast<const char *>(start.data()), 8) != "MComprHD")
            return false;
        std::streamoff offset = 0;
        // The header version, big-endian in bytes 12 to 15, decides where the SHA-1 lies: 00 00 00
        // 05 gives 5, so 20 bytes are read from offset 84.
        switch (bigEndian32(start.data() + 12)) {
        case 3: offset = 80; break;
        case 4: offset = 48; break;
        case 5: offset = 84; break;
        default: return false;
        }
        std::array<unsigned char, 20> hash{};
        return readAt(in, offset, hash.data(), hash.size()) && hexLower(hash.data(), hash.size()) == sha1;
    }
    std::array<unsigned char, 16> hash{};
    return readAt(in, 44, hash.data(), hash.size()) && hexLower(hash.data(), hash.size()) == md5;
}

} // namespace kestrune
