#pragma once

#include "core/gamelist/filterstate.h"

#include <span>
#include <string_view>

namespace kestrune {

// One entry of the filter menu (the drop-down of the "Filters" tool button). Its index in the
// table is what the setting filtermenu stores.
struct FilterEntry
{
    std::string_view caption; // empty for the separator
    std::string_view exclusionWord;
    std::string_view driverName1;
    std::string_view driverName2;
    std::string_view biosName;
    std::string_view biosName2; // today's BIOS set for the same board, matched beside the old name
    int image = -1; // tool-bar image of the Filters button; -1 for the separator
    bool keepsSelection = true; // "Sega X/Y Boards" leaves the list's selection as it is

    bool isSeparator() const { return caption.empty(); }
    bool biosFilterOn() const { return !biosName.empty(); }
    bool driverFilterOn() const { return !driverName1.empty() || !driverName2.empty(); }
};

constexpr int kFilterEntryAllGames = 0;

std::span<const FilterEntry> FilterEntries();

// The entry at index, or nullptr for an index outside the table or the separator.
const FilterEntry *FilterEntryAt(int index);

// Stores the entry's words and names in the filter state and switches the BIOS and driver
// filters as the entry says.
void ApplyFilterEntry(FilterState &state, const FilterEntry &entry);

// Back to "All Games": no exclusion word, BIOS and driver filters off.
void ResetFilterEntry(FilterState &state);

} // namespace kestrune
