/*
 * Builds small MNG files byte by byte and checks which of them MngMovieAcceptable lets through to
 * a decoder. The helpers stack up: bigEndian writes the numbers, chunk frames data with length and
 * checksum, header makes the size chunks, and movie joins them into a file with two frames. The
 * cases are written in turn to the same file name and judged from disk.
 */
#include "core/media/moviecheck.h"

#include "support/tempdir.h"
#include "support/zipwriter.h"

#include <gtest/gtest.h>

namespace kestrune {
namespace {

using test::TempDir;

std::string bigEndian(std::uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// The length counts the data alone, while the CRC covers type and data. An empty chunk therefore
// takes 12 bytes: length, type and CRC of four each.
std::string chunk(std::string_view type, std::string_view data)
{
    const std::string typed = std::string(type) + std::string(data);
    return bigEndian(static_cast<std::uint32_t>(data.size())) + typed + bigEndian(test::crc32Of(typed));
}

std::string header(std::string_view type, std::uint32_t width, std::uint32_t height, std::size_t size)
{
    std::string data = bigEndian(width) + bigEndian(height);
    // Width and height fill the first 8 bytes; the fields after them stay zero up to the size
    // asked for, 28 for MHDR and 13 for IHDR.
    data.resize(size, '\0');
    return chunk(type, data);
}

// A movie as the emulator writes it: the movie header, frames of header, data and end, the end.
std::string movie(std::uint32_t width, std::uint32_t height, std::uint32_t frameWidth, std::uint32_t frameHeight,
                  std::string_view extra = {})
{
    std::string bytes("\x8AMNG\r\n\x1A\n", 8);
    bytes += header("MHDR", width, height, 28);
    for (int frame = 0; frame < 2; ++frame)
        bytes += header("IHDR", frameWidth, frameHeight, 13) + chunk("IDAT", "data") + chunk("IEND", "");
    bytes += extra;
    // The explicit 13 is needed because the text holds a NUL, at which a plain literal would end:
    // 8 + 1 + 4.
    bytes += chunk("tEXt", std::string("Software\0MAME", 13));
    return bytes + chunk("MEND", "");
}

// The decoder sizes its frames from these headers before the picture limits see them: a frame
// header claiming 1,552 × 585,728 pixels made it ask for 2.4 GB.
TEST(MngMovieAcceptable, HeadersWithinTheLimitsAndPlainChunksOnly)
{
    TempDir dir;
    struct Case
    {
        const char *what;
        std::string bytes;
        bool acceptable;
    };
    const std::string plain = movie(454, 262, 454, 262);
    // The cut case keeps 8 bytes of signature, the 40-byte MHDR chunk (28 + 12) and 5 bytes more,
    // so the file ends inside the type of the next chunk.
    const Case cases[] = {
        {"the emulator's movie", plain, true},
        {"a frame of 6400 x 6200", movie(6400, 6200, 6400, 6200), true},
        {"a frame header beyond the limits", movie(454, 262, 1552, 585728), false},
        {"a movie header beyond the limits", movie(20000, 20000, 454, 262), false},
        {"a frame of no size", movie(454, 262, 0, 262), false},
        {"magnification", movie(454, 262, 454, 262, chunk("MAGN", std::string(18, '\xff'))), false},
        {"a delta frame", movie(454, 262, 454, 262, chunk("DHDR", std::string(20, '\0'))), false},
        {"a PNG", "\x89PNG\r\n\x1A\n" + header("IHDR", 1, 1, 13), false},
        {"no movie header first", std::string("\x8AMNG\r\n\x1A\n", 8) + header("IHDR", 1, 1, 13), false},
        {"cut inside a chunk header", plain.substr(0, 8 + 40 + 5), false},
        {"an empty file", "", false},
    };
    for (const Case &c : cases) {
        test::writeFile(dir / "movie.mng", c.bytes);
        EXPECT_EQ(MngMovieAcceptable(dir / "movie.mng"), c.acceptable) << c.what;
    }
    EXPECT_FALSE(MngMovieAcceptable(dir / "missing.mng"));
}

} // namespace
} // namespace kestrune
