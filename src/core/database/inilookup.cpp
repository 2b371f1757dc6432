/*
 * Reads the wanted sections of an ini file into nested hash maps and answers look-ups from them.
 * Names are folded to lower case both when stored and when asked for, so plain map searches ignore
 * case. Each load or parse starts afresh, which ends the life of the views value() gave out
 * before.
 */
#include "core/database/inilookup.h"

#include "core/text/textfile.h"
#include "core/text/textutil.h"


namespace kestrune {

bool IniLookup::load(const std::filesystem::path &path, std::initializer_list<std::string_view> sections)
{
    m_sections.clear();
    std::string content;
    if (!readTextFile(path, content))
        return false;
    parse(content, sections);
    return true;
}

void IniLookup::parse(std::string_view text, std::initializer_list<std::string_view> sections)
{
    m_sections.clear();
    text.remove_prefix(utf8BomLength(text));
    Section *current = nullptr;
    for (std::string_view line : splitView(text, '\n')) {
        line = trimBlanks(line);
        if (line.empty())
            continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            // Without a ']' the rest of the line is the name; in "[Category]" close is 9, so the 8
            // characters between are taken.
            const std::string name = toLowerAscii(trimBlanks(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
            // Stays null for a section nobody asked for, and its keys are then skipped.
            current = nullptr;
            for (std::string_view wanted : sections) {
                if (equalsNoCase(wanted, name)) {
                    current = &m_sections[name];
                    current->clear();
                    break;
                }
            }
            continue;
        }
        if (!current)
            continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        // emplace leaves an existing key alone, so the first value stays. The cut is at the first
        // '=': "a=b=c" gives "a" the value "b=c".
        current->emplace(toLowerAscii(trimBlanks(line.substr(0, eq))), std::string(trimBlanks(line.substr(eq + 1))));
    }
}

std::string_view IniLookup::value(std::string_view section, std::string_view key) const
{
    const auto s = m_sections.find(toLowerAscii(section));
    if (s == m_sections.end())
        return {};
    const auto k = s->second.find(toLowerAscii(key));
    return k == s->second.end() ? std::string_view() : std::string_view(k->second);
}

} // namespace kestrune
