/*
 * Turns decimal text into integers without accepting anything half right. parseDecimal does the
 * reading and the long long range check; toInt and toIntOr narrow its result to int and differ
 * only in how they report failure, by ConversionError or by the fallback.
 */
#include "core/text/strictconversion.h"

#include <limits>

namespace kestrune {

ConversionError::ConversionError(const std::string &message)
    : std::runtime_error(message)
{
}

ConversionError ConversionError::notAnInteger(std::string_view text)
{
    return ConversionError("'" + std::string(text) + "' is not a valid integer value");
}

ConversionError ConversionError::notAFloat(std::string_view text)
{
    return ConversionError("'" + std::string(text) + "' is not a valid floating point value");
}

std::optional<long long> parseDecimal(std::string_view text)
{
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos == text.size())
        return std::nullopt;
    unsigned long long value = 0;
    // The magnitude of the smallest long long, one more than the largest, so that
    // -9223372036854775808 can be read; the same digits without the minus are refused after the
    // loop.
    const unsigned long long limit = static_cast<unsigned long long>(std::numeric_limits<long long>::max()) + 1;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c < '0' || c > '9')
            return std::nullopt;
        // Checked before the step: a wrapped value would read as a small number.
        const unsigned digit = static_cast<unsigned>(c - '0');
        if (value > (limit - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    if (!negative && value == limit)
        return std::nullopt;
    // Negated while unsigned, since the magnitude of the smallest value does not fit a long long.
    return negative ? static_cast<long long>(0 - value) : static_cast<long long>(value);
}

int toInt(std::string_view text)
{
    const auto value = parseDecimal(text);
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        throw ConversionError::notAnInteger(text);
    return static_cast<int>(*value);
}

// A number outside int, such as 3000000000, gives the fallback too, not a cut-off value.
int toIntOr(std::string_view text, int fallback)
{
    const auto value = parseDecimal(text);
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int>(*value);
}

} // namespace kestrune
