#pragma once

#include <string>
#include <string_view>

namespace kestrune {

// The value of one emulator ini line: whatever follows the first blank (the second blank on a
// commented line holding '#'), trimmed; "Error" where nothing is left. Never empty.
std::string IniLineValue(std::string_view line);

} // namespace kestrune
