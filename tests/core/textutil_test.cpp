/*
 * Runs tables of good and bad strings through the strict number parser and three string helpers.
 * parseDecimal reports bad input as an empty optional, while the int wrappers either throw
 * ConversionError or return the caller's fallback. The name checks refuse whole strings rather
 * than cleaning them, and unquoted alone returns changed text.
 */
#include "core/text/strictconversion.h"
#include "core/text/textutil.h"

#include <gtest/gtest.h>

namespace kestrune {
namespace {

TEST(StrictConversion, AcceptsOnlySignAndDigits)
{
    struct Case { const char *text; std::optional<long long> value; };
    // The lowest value is spelled as a subtraction because 9223372036854775808 does not fit a long
    // long literal before the minus applies.
    const Case cases[] = {
        {"0", 0}, {"-1", -1}, {"+12", 12}, {"007", 7}, {"", std::nullopt}, {"-", std::nullopt},
        {" 1", std::nullopt}, {"1 ", std::nullopt}, {"1.5", std::nullopt}, {"0x10", std::nullopt},
        {"9223372036854775807", 9223372036854775807LL}, {"9223372036854775808", std::nullopt},
        {"-9223372036854775808", -9223372036854775807LL - 1}, {"-9223372036854775809", std::nullopt},
        // Numbers that wrap an unsigned 64-bit accumulator to a small value are still too big.
        {"18446744073709551616", std::nullopt}, {"18446744073709551617", std::nullopt},
        {"36893488147419103232", std::nullopt}, {"99999999999999999999999", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseDecimal(c.text), c.value) << '"' << c.text << '"';
    EXPECT_THROW(toInt("abc"), ConversionError);
    // 2^32 fits a long long but not an int; cutting it to 32 bits would quietly give 0.
    EXPECT_THROW(toInt("4294967296"), ConversionError);
    EXPECT_THROW(toInt("18446744073709551616"), ConversionError);
    EXPECT_EQ(toIntOr("18446744073709551616", 7), 7);
    EXPECT_EQ(toIntOr("x", 7), 7);
}

TEST(TextUtil, PlainFileNames)
{
    EXPECT_TRUE(isPlainFileName("pacman"));
    for (const char *bad : {"", ".", "..", "a/b", "..\\x", "/etc"})
        EXPECT_FALSE(isPlainFileName(bad)) << bad;
}

TEST(TextUtil, SetNamesAreLettersDigitsAndUnderscore)
{
    for (const char *good : {"pong", "sf2ce", "1943", "Coh1000c", "mk2_r32"})
        EXPECT_TRUE(isSetName(good)) << good;
    // The last entry is é in UTF-8, so only ASCII letters count.
    for (const char *bad : {"", "pong -cfg_directory ..", "-pong", "a b", "../pong", "/pong", "pong.zip",
                            "p\\ong", "pong\n", "pong\t", "p\"ong", "\xc3\xa9"})
        EXPECT_FALSE(isSetName(bad)) << bad;
    // The explicit length keeps the NUL inside the view; built from the bare literal it would end
    // at "po", a valid name.
    EXPECT_FALSE(isSetName(std::string_view("po\0ng", 5)));
}

TEST(TextUtil, UnquotedTakesOffOnlyTheQuotesThatAreThere)
{
    // At most one quote goes from each end: a lone quote leaves nothing, three leave the middle
    // one.
    const std::pair<const char *, const char *> cases[] = {
        {"\"roms;/srv/roms\"", "roms;/srv/roms"}, {"roms", "roms"}, {"\"roms", "roms"}, {"roms\"", "roms"},
        {"\"", ""}, {"\"\"", ""}, {"", ""}, {"\"\"\"", "\""},
    };
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(unquoted(value), expected) << value;
}

} // namespace
} // namespace kestrune
