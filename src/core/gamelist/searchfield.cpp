/*
 * Holds the search-field menu as a fixed table and cuts a numbered field out of a '|'-separated
 * database line, as a view into that line that copies nothing.
 */
#include "core/gamelist/searchfield.h"

#include <array>

namespace kestrune {

namespace {

constexpr std::array<SearchFieldEntry, 7> kEntries = {{
    {"Game Name", 1}, {"Year", 4}, {"Company", 2}, {"Category", 3}, {"Rom", 23}, {"Clone of", 22}, {"Driver", 18},
}};

} // namespace

std::span<const SearchFieldEntry> SearchFieldEntries()
{
    return kEntries;
}

int SearchFieldEntryIndex(int field)
{
    for (std::size_t i = 0; i < kEntries.size(); ++i) {
        if (kEntries[i].field == field)
            return static_cast<int>(i);
    }
    return -1;
}

std::string_view SearchField(std::string_view line, int field)
{
    if (line.size() < 2 || field < 1)
        return {};
    // Starting at 1 leaves a '|' in the first character uncounted. For "xA|B|C" and field 1 the
    // bar at 2 moves pos to 3, the next bar is at 4, and the result is "B".
    std::size_t pos = 1;
    for (int n = 0; n < field; ++n) {
        const std::size_t bar = line.find('|', pos);
        if (bar == std::string_view::npos)
            return {};
        pos = bar + 1;
    }
    const std::size_t end = line.find('|', pos);
    return line.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
}

} // namespace kestrune
