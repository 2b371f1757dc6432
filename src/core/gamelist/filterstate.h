#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

namespace kestrune {

// What the list rebuilds test every database line against. Held by the main window for the
// whole run; the list modes, the filter menu, the preferences and the search change it.
struct FilterState
{
    bool includeUnavailable = true; // off in the available-games mode
    bool favouritesOnly = false;
    bool clones = true;
    bool noGoodDump = false; // lists games whose status is "No good dump known"
    bool playableOnly = false; // "Only Show Playable Roms"
    // "Only Show Machines With Software": consoles and computers (machines with software lists)
    // are listed only when one of their items is available. The set names those that have none;
    // it belongs to whoever reads the software lists and may be null.
    bool softwareOnly = false;
    const std::unordered_set<std::string_view> *withoutSoftware = nullptr;

    // A game whose video equals this word is left out, and so is one whose orientation contains
    // it. The empty word is the state without a video filter; it still leaves out games with an
    // empty video field.
    std::string exclusionWord;

    bool biosFilter = false;
    std::string biosName; // compared exactly, case and all
    std::string biosName2; // a second name that passes as well; empty when there is none

    bool driverFilter = false;
    std::string driverName1; // either one occurring in the driver file name passes
    std::string driverName2;

    int searchField = 1; // database field number the search looks in
};

} // namespace kestrune
