#pragma once

#include "core/database/gameinfo.h"

#include <cstddef>
#include <string_view>

namespace kestrune {

// Reads single fields of a database line with the cuts of SplitGameLine, finding only as many
// separators as the field asked for needs. The list filter asks for a few fields of each of
// 40,000 lines on every keystroke; cutting every line whole would cost more than a frame.
// Fields are cheapest asked for in increasing order.
class GameLineCursor
{
public:
    explicit GameLineCursor(std::string_view line);

    std::string_view field(LineField which);
    std::string_view line() const { return m_line; }

private:
    // Moves to the start of field target (1…24); false when the line has too few separators.
    bool seek(int target);

    std::string_view m_line;
    int m_field = 1; // the field that starts at m_start
    std::size_t m_start = 2;
};

} // namespace kestrune
