#pragma once

#include <span>
#include <string_view>

namespace kestrune {

// An entry of the search-field menu: which database field the search box looks in.
struct SearchFieldEntry
{
    std::string_view caption;
    int field; // database field number
};

// The seven entries in menu order.
std::span<const SearchFieldEntry> SearchFieldEntries();

// Menu position of a field number, or -1 when no entry searches that field.
int SearchFieldEntryIndex(int field);

// The text after the field-th '|' of the line (counting from its second character) up to the
// next '|'; empty when the line has fewer separators.
std::string_view SearchField(std::string_view line, int field);

} // namespace kestrune
