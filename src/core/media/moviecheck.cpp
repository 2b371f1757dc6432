/*
 * Walks an MNG file chunk by chunk, reading each chunk's length and type and, for MHDR and IHDR,
 * the width and height, then seeking past the rest. The first chunk that breaks a rule ends the
 * walk with a refusal. MEND, or the end of the file at a chunk boundary after at least one chunk,
 * ends it with acceptance.
 */
#include "core/media/moviecheck.h"

#include "core/media/picturelimits.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <string_view>

namespace kestrune {

namespace {

constexpr std::string_view kSignature("\x8AMNG\r\n\x1A\n", 8);

std::uint32_t bigEndian(const unsigned char *bytes)
{
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8) |
           std::uint32_t(bytes[3]);
}

bool plainChunk(std::string_view type)
{
    static constexpr std::array<std::string_view, 20> kPlain = {
        "IDAT", "IEND", "PLTE", "tRNS", "tEXt", "zTXt", "iTXt", "gAMA", "cHRM", "sRGB",
        "iCCP", "bKGD", "pHYs", "sBIT", "tIME", "FRAM", "TERM", "BACK", "pHYg", "SAVE",
    };
    for (const std::string_view plain : kPlain)
        if (type == plain)
            return true;
    return false;
}

bool sizeWithinLimits(std::uint32_t width, std::uint32_t height)
{
    // The sides are tested first, and the product is formed in 64 bits so that it cannot overflow.
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           static_cast<long long>(width) * height <= kMaxPicturePixels;
}

} // namespace

bool MngMovieAcceptable(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    char signature[8];
    if (!in.read(signature, sizeof signature) || std::string_view(signature, sizeof signature) != kSignature)
        return false;
    bool first = true;
    for (;;) {
        unsigned char head[16];
        in.read(reinterpret_cast<char *>(head), 8);
        if (in.gcount() == 0)
            return !first;
        if (in.gcount() != 8)
            return false;
        const std::uint32_t length = bigEndian(head);
        const std::string_view type(reinterpret_cast<const char *>(head + 4), 4);
        if (length > 0x7FFFFFFFu)
            return false;
        // MHDR must come first and may not come again: in either case the two sides differ.
        if (first != (type == "MHDR"))
            return false;
        if (type == "MEND")
            return true;
        // The 4 is the checksum after the data; the length limit above keeps the sum from
        // wrapping.
        std::uint32_t skip = length + 4;
        if (type == "MHDR" || type == "IHDR") {
            if (length < 8 || !in.read(reinterpret_cast<char *>(head + 8), 8) ||
                !sizeWithinLimits(bigEndian(head + 8), bigEndian(head + 12)))
                return false;
            // Width and height have already been read, so only the remainder is skipped.
            skip -= 8;
        } else if (!plainChunk(type)) {
            return false;
        }
        first = false;
        if (!in.seekg(skip, std::ios::cur))
            return false;
    }
}

} // namespace kestrune
