#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kestrune {

// Read-only look-ups in an ini file such as catver.ini or nplayers.ini: section and key names
// match without regard to case, blanks around '=' are dropped, the first line of a key counts,
// and a section that occurs again replaces the earlier one. Only the sections asked for are
// kept, since these files hold tens of thousands of lines of which a build needs two sections.
class IniLookup
{
public:
    // Returns false when the file cannot be read (the look-ups then find nothing).
    bool load(const std::filesystem::path &path, std::initializer_list<std::string_view> sections);
    void parse(std::string_view text, std::initializer_list<std::string_view> sections);

    // Empty when the section or key is absent.
    std::string_view value(std::string_view section, std::string_view key) const;

private:
    using Section = std::unordered_map<std::string, std::string>;
    std::unordered_map<std::string, Section> m_sections; // keyed by lower-case names
};

} // namespace kestrune
