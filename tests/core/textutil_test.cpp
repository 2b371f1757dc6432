#include "core/text/strictconversion.h"
#include "core/text/textutil.h"

#include <gtest/gtest.h>

namespace kestrune {
namespace {

TEST(StrictConversion, AcceptsOnlySignAndDigits)
{
    struct Case { const char *text; std::optional<long long> value; };
    const Case cases[] = {
        {"0", 0}, {"-1", -1}, {"+12", 12}, {"007", 7}, {"", std::nullopt}, {"-", std::nullopt},
        {" 1", std::nullopt}, {"1 ", std::nullopt}, {"1.5", std::nullopt}, {"0x10", std::nullopt},
        {"9223372036854775807", 9223372036854775807LL}, {"9223372036854775808", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseDecimal(c.text), c.value) << '"' << c.text << '"';
    EXPECT_THROW(toInt("abc"), ConversionError);
    EXPECT_THROW(toInt("4294967296"), ConversionError);
    EXPECT_EQ(toIntOr("x", 7), 7);
}

TEST(TextUtil, PlainFileNames)
{
    EXPECT_TRUE(isPlainFileName("pacman"));
    for (const char *bad : {"", ".", "..", "a/b", "..\\x", "/etc"})
        EXPECT_FALSE(isPlainFileName(bad)) << bad;
}

} // namespace
} // namespace kestrune
