/*
 * Holds the filter menu as a fixed table and copies a chosen entry into the state that list
 * rebuilds test lines against. An index is resolved to an entry, whose words and names then
 * replace those in the FilterState. The rows change only with the next rebuild. Because the
 * setting stores an index, inserting or moving an entry changes what a saved setting selects.
 */
#include "core/gamelist/filterentry.h"

#include <array>

namespace kestrune {

namespace {

// Today's emulator names the boards' drivers and BIOS sets differently from the lists these
// entries were made for; both names are kept, so old and new databases both fill them.
constexpr std::array<FilterEntry, 33> kEntries = {{
    {"All Games", "", "", "", "", "", 18, true},
    {"Raster Games", "Vector", "", "", "", "", 20, true},
    {"Vector Games", "Raster", "", "", "", "", 19, true},
    {"Horizontal Games", "Vertical", "", "", "", "", 28, true},
    {"Vertical Games", "Horizontal", "", "", "", "", 27, true},
    {"", "", "", "", "", "", -1, true},
    {"NeoGeo", "", "neodrvr.c", "neogeo.cpp", "", "", 15, true},
    {"NeoGeo Hyper 64", "", "hng64.c", "", "", "", 15, true},
    {"Capcom System 1", "", "cps1.c", "", "", "", 12, true},
    {"Capcom System 2", "", "cps2.c", "", "", "", 12, true},
    {"Capcom ZN-1", "", "", "", "Cpzn1", "Coh1000c", 12, true},
    {"Capcom ZN-2", "", "", "", "Cpzn2", "Coh3002c", 12, true},
    {"Sega System 16", "", "segas16", "system16.c", "", "", 16, true},
    {"Sega System 18", "", "segas18", "system18.c", "", "", 16, true},
    {"Sega System 24", "", "segas24", "system24.c", "", "", 16, true},
    {"Sega System 32", "", "segas32", "system32.c", "", "", 16, true},
    {"Sega Titan Video", "", "stv.c", "", "", "", 16, true},
    {"Sega X/Y Boards", "", "segaxbd.c", "segaybd.c", "", "", 16, false},
    {"Taito FX", "", "", "", "Taitofx1", "Coh1000t", 17, true},
    {"Konami System GX", "", "konamigx.c", "", "", "", 11, true},
    {"Konami System GV", "", "konamigv.c", "", "", "", 11, true},
    {"Konami System GQ", "", "konamigq.c", "", "", "", 11, true},
    {"Polygame Master System", "", "pgm.c", "", "", "", 14, true},
    {"Playchoice 10", "", "playch10.c", "", "", "", 21, true},
    {"Nintendo VS System", "", "vsnes.c", "", "", "", 13, true},
    {"Namco System 1", "", "namcos1.c", "", "", "", 22, true},
    {"Namco System 2", "", "namcos2.c", "", "", "", 22, true},
    {"Namco System 11", "", "namcos11.c", "", "", "", 22, true},
    {"Namco System 12", "", "namcos12.c", "", "", "", 22, true},
    {"Namco System 21", "", "namcos21.c", "", "", "", 22, true},
    {"Namco System 22", "", "namcos22.c", "", "", "", 22, true},
    {"Namco System 23", "", "namcos23.c", "", "", "", 22, true},
    {"Arcadia System", "", "arcadia.c", "", "", "", 23, true},
}};

} // namespace

std::span<const FilterEntry> FilterEntries()
{
    return kEntries;
}

const FilterEntry *FilterEntryAt(int index)
{
    // Valid indices run from 0 to 32, with the separator at 5. The range is tested first, since
    // asking for the separator reads the table.
    if (index < 0 || index >= static_cast<int>(kEntries.size()) || kEntries[static_cast<std::size_t>(index)].isSeparator())
        return nullptr;
    return &kEntries[static_cast<std::size_t>(index)];
}

void ApplyFilterEntry(FilterState &state, const FilterEntry &entry)
{
    // Every word and name is overwritten, by empty ones too, so nothing of the entry chosen before
    // stays active.
    state.exclusionWord = std::string(entry.exclusionWord);
    // Matched as a part of the driver file name, so "cps1.c" finds "cps1.cpp" as well.
    state.driverName1 = std::string(entry.driverName1);
    state.driverName2 = std::string(entry.driverName2);
    state.biosName = std::string(entry.biosName);
    state.biosName2 = std::string(entry.biosName2);
    // Both switches follow from the names: "Capcom ZN-1" turns on the BIOS filter alone, "NeoGeo"
    // the driver filter alone, and "Vertical Games" neither, working only through its word
    // "Horizontal".
    state.biosFilter = entry.biosFilterOn();
    state.driverFilter = entry.driverFilterOn();
}

void ResetFilterEntry(FilterState &state)
{
    // Clones, favourites, the search field and the other settings of the state keep their values.
    ApplyFilterEntry(state, kEntries[kFilterEntryAllGames]);
}

} // namespace kestrune
