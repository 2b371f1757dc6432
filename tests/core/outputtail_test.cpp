/*
 * Feeds text in chunks to an OutputTail, which keeps the last bytes up to its limit, and reads it
 * back as raw text or as its last lines. What is kept must depend on the bytes alone and not on
 * how they were split. Because the limit cuts at a byte and not at a line, reading lines has to
 * deal with half a line at the front.
 */
#include "core/emulator/outputtail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrune {
namespace {

using Lines = std::vector<std::string>;

TEST(OutputTail, KeepsTheLastBytesWithinTheLimitWhateverTheChunks)
{
    std::string all;
    for (int i = 0; i < 5000; ++i)
        all += "line " + std::to_string(i) + "\n";
    // One chunk, many small ones, chunks larger than the limit: the same last bytes.
    for (const std::size_t chunk : {all.size(), std::size_t{1}, std::size_t{7}, std::size_t{1000}, std::size_t{3000}}) {
        OutputTail tail(1024);
        for (std::size_t pos = 0; pos < all.size(); pos += chunk)
            tail.append(std::string_view(all).substr(pos, chunk));
        EXPECT_EQ(tail.text(), std::string_view(all).substr(all.size() - 1024)) << chunk;
        EXPECT_TRUE(tail.truncated());
        EXPECT_EQ(tail.lastLines(2), (Lines{"line 4998", "line 4999"})) << chunk;
    }
    OutputTail small(1024);
    small.append("short");
    EXPECT_EQ(small.text(), "short");
    EXPECT_FALSE(small.truncated());
    small.clear();
    EXPECT_EQ(small.text(), "");
}

TEST(OutputTail, LastLinesSkipBlanksLineEndsAndAHalfLineAtTheFront)
{
    // In the cut case 24 bytes are written and the last 16 kept: "ne" and its line end, then the
    // two whole lines. In the last case "efgh" remains without a line end, so nothing after the
    // cut is known to be a whole line and none is given.
    const struct
    {
        const char *name;
        std::size_t limit;
        std::string written;
        std::size_t count;
        Lines expected;
    } cases[] = {
        {"crlf and blank lines", 1000, "a\r\n\r\n  \nb\r\nc", 5, {"a", "b", "c"}},
        {"fewer asked than there are", 1000, "a\nb\nc\n", 2, {"b", "c"}},
        {"nothing written", 1000, "", 3, {}},
        // The limit cut "first line" in half: it is left out, not shown as "line".
        {"cut at the front", 16, "first line\nsecond\nthird\n", 5, {"second", "third"}},
        {"one long cut line", 4, "abcdefgh", 3, {}},
    };
    for (const auto &c : cases) {
        OutputTail tail(c.limit);
        tail.append(c.written);
        EXPECT_EQ(tail.lastLines(c.count), c.expected) << c.name;
    }
}

} // namespace
} // namespace kestrune
