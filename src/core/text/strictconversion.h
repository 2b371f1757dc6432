#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrune {

// The one error the program shows for a value it cannot convert ("'abc' is not a valid integer
// value"). Thrown by the strict conversions and caught once, at the event boundary, where the
// application's standard error box shows it.
class ConversionError : public std::runtime_error
{
public:
    explicit ConversionError(const std::string &message);
    static ConversionError notAnInteger(std::string_view text);
    static ConversionError notAFloat(std::string_view text);
};

// Strict decimal: an optional sign followed by digits, nothing else; empty is not a number.
std::optional<long long> parseDecimal(std::string_view text);

// The same, throwing ConversionError where the text is not a number or does not fit an int.
int toInt(std::string_view text);

// Non-throwing form for the readers that fall back to a default.
int toIntOr(std::string_view text, int fallback);

} // namespace kestrune
