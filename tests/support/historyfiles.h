#pragma once

#include <string>
#include <vector>

namespace kestrune::test {

// A history file of the real size in both published forms, from the same entries: set names
// that are the start or the end of other names, names listed again by later entries (the
// first listing wins), every other entry with a link line, and now and then a text line that
// mentions "$info=" with a name, which by the line rules makes that line an entry line.
struct GeneratedHistory
{
    std::string dat;
    std::string xml;
    // Every listed set name, in the order of their first listing.
    std::vector<std::string> names;
};

GeneratedHistory generateHistory(int entries);

// A mameinfo.dat with notes for every listed name's parent and driver entries at the end.
std::string generateDriverInfo(const std::vector<std::string> &names);

} // namespace kestrune::test
