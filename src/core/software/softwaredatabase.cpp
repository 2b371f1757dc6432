/*
 * Converts software items and the machines' software lists to and from text lines separated by
 * '|', and answers lookups on the result. FormatSoftwareLine() makes the lines that load() later
 * reads back through assignText(), parse() and ParseSoftwareLine(). The entries and the keys of
 * the list index are views into the text the database holds, so text, entries and index are always
 * replaced together. Machine lists come either from the emulator's listing or from their own file,
 * both into the same map, and PassesSoftwareFilter() compares a filter from there with an item's
 * compatibility.
 */
#include "core/software/softwaredatabase.h"

#include "core/database/listline.h"
#include "core/text/textfile.h"
#include "core/text/textutil.h"

#include <algorithm>
#include <array>
#include <system_error>

namespace kestrune {

namespace {

// Keeps a value from adding fields or lines: "A|B" is stored as "A/B". The change is not undone on
// reading.
void appendField(std::string &line, std::string_view value)
{
    for (char c : value) {
        if (c == '|')
            c = '/';
        else if (c == '\r' || c == '\n')
            c = ' ';
        line.push_back(c);
    }
}

std::string joined(const std::vector<std::string> &values)
{
    std::string out;
    for (const std::string &value : values) {
        if (!out.empty())
            out.push_back(',');
        out.append(value);
    }
    return out;
}

// Compares whole pieces, not parts of them: "NTSC, PAL" holds "PAL", but "PAL2" does not. Blanks
// are trimmed from the pieces only, so value has to come without them.
bool holdsValue(std::string_view list, std::string_view value)
{
    for (std::string_view piece : splitView(list, ','))
        if (trimBlanks(piece) == value)
            return true;
    return false;
}

} // namespace

std::filesystem::path SoftwareDatabasePath(const std::filesystem::path &frontDir)
{
    return frontDir / "ini" / "software.dat";
}

std::filesystem::path MachineSoftwareListsPath(const std::filesystem::path &frontDir)
{
    return frontDir / "ini" / "softwarelists.dat";
}

std::string FormatSoftwareLine(const SoftwareItem &item, int status)
{
    std::string line;
    line.reserve(128);
    // The order of the fields is the file format: ParseSoftwareLine() takes them by position, so a
    // change here needs the same change there.
    for (const std::string *field : {&item.list, &item.name, &item.parent, &item.description, &item.year,
                                     &item.publisher, &item.supported}) {
        appendField(line, *field);
        line.push_back('|');
    }
    appendField(line, joined(item.interfaces));
    line.push_back('|');
    line.append(std::to_string(status));
    line.push_back('|');
    appendField(line, item.compatibility);
    return line;
}

std::optional<SoftwareEntry> ParseSoftwareLine(std::string_view line)
{
    // The database text is cut at LF alone, so a CR LF file leaves the CR here, where it would end
    // up in the last field.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    std::array<std::string_view, 10> f{};
    std::size_t count = 0;
    std::size_t at = 0;
    // Stops after ten fields or at the last bar. "a|b" gives two fields and is refused below; in a
    // longer line the tenth field ends at its next bar.
    while (count < f.size()) {
        const std::size_t bar = line.find('|', at);
        f[count++] = line.substr(at, bar == std::string_view::npos ? std::string_view::npos : bar - at);
        if (bar == std::string_view::npos)
            break;
        at = bar + 1;
    }
    // The length is tested before the first character is read, so an empty status field is refused
    // without touching it.
    if (count < 9 || f[8].size() != 1 || f[8][0] < '0' || f[8][0] > '6')
        return std::nullopt;
    SoftwareEntry e;
    e.list = f[0];
    e.name = f[1];
    e.parent = f[2];
    e.description = f[3];
    e.year = f[4];
    e.publisher = f[5];
    e.supported = f[6];
    e.interfaces = f[7];
    e.status = f[8][0] - '0';
    // In a line of nine fields this one was never set and is an empty view, which
    // PassesSoftwareFilter() takes as no restriction.
    e.compatibility = f[9];
    return e;
}

bool SoftwareDatabase::load(const std::filesystem::path &path, std::string *error)
{
    // Emptied first, so a missing or unreadable file leaves an empty database and not the entries
    // of an earlier load.
    m_text.clear();
    m_entries.clear();
    m_lists.clear();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return true;
    std::string content;
    if (!readTextFile(path, content, error))
        return false;
    assignText(std::move(content));
    return true;
}

void SoftwareDatabase::assignText(std::string text)
{
    // The text must be in its final place before parsing: a short string may keep its characters
    // inside the object, and views taken before the move would then point to the old one.
    m_text = std::move(text);
    parse();
}

void SoftwareDatabase::parse()
{
    m_entries.clear();
    m_lists.clear();
    const std::string_view text = m_text;
    // One entry per line end, and one more for a last line without LF; skipped lines merely leave
    // some room unused.
    m_entries.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        if (std::optional<SoftwareEntry> e = ParseSoftwareLine(text.substr(at, end - at)))
            m_entries.push_back(*e);
        at = end + 1;
    }
    std::size_t i = 0;
    while (i < m_entries.size()) {
        // Finds the run of neighbouring entries with the same list. Lists a, a, b give a the range
        // [0, 2) and b the range [2, 3).
        std::size_t j = i + 1;
        while (j < m_entries.size() && m_entries[j].list == m_entries[i].list)
            ++j;
        m_lists.emplace(m_entries[i].list, std::make_pair(i, j));
        i = j;
    }
}

std::pair<std::size_t, std::size_t> SoftwareDatabase::listRange(std::string_view list) const
{
    // An unknown list gives (0, 0), so a caller can loop over the range without asking hasList()
    // first.
    const auto it = m_lists.find(list);
    return it == m_lists.end() ? std::make_pair<std::size_t, std::size_t>(0, 0) : it->second;
}

bool SoftwareDatabase::hasList(std::string_view list) const
{
    return m_lists.count(list) != 0;
}

MachineSoftwareLists ReadMachineSoftwareLists(const std::vector<std::string_view> &cleanedLines,
                                              std::vector<std::string> *fileLines)
{
    MachineSoftwareLists lists;
    // The machine whose element was opened last; the list tags that follow belong to it. If its
    // name comes out empty, its lists are dropped instead of going to the machine before.
    std::string_view machine;
    for (std::string_view line : cleanedLines) {
        const std::size_t open = line.find('<');
        if (open == std::string_view::npos)
            continue;
        const std::string_view tag = line.substr(open);
        if (tag.starts_with("<machine ") || tag.starts_with("<game ")) {
            machine = AttributeValue(line, tag.starts_with("<machine ") ? "machine name" : "game name");
            continue;
        }
        // The blank in the searched text ends the tag's name, so a longer tag that begins alike
        // does not match.
        if (!tag.starts_with("<softwarelist ") || machine.empty())
            continue;
        MachineSoftwareList entry;
        entry.list.assign(AttributeValue(line, " name"));
        // Every status other than "compatible", a missing one included, counts as original, and
        // the file line below is written that way.
        entry.compatible = AttributeValue(line, "status") == "compatible";
        entry.filter.assign(AttributeValue(line, "filter"));
        if (entry.list.empty())
            continue;
        if (fileLines) {
            std::string text;
            appendField(text, machine);
            text.push_back('|');
            appendField(text, entry.list);
            text.append(entry.compatible ? "|compatible|" : "|original|");
            appendField(text, entry.filter);
            fileLines->push_back(std::move(text));
        }
        // The machine gets its map entry with its first list, which is why machines without one
        // are absent.
        lists[std::string(machine)].push_back(std::move(entry));
    }
    return lists;
}

bool LoadMachineSoftwareLists(const std::filesystem::path &path, MachineSoftwareLists &lists, std::string *error)
{
    lists.clear();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return true;
    std::vector<std::string> lines;
    if (!readTextLines(path, lines, error))
        return false;
    for (const std::string &line : lines) {
        const std::vector<std::string_view> f = splitView(line, '|');
        // Rows that are too short or lack a machine or list name are skipped without an error; an
        // empty filter is allowed.
        if (f.size() < 4 || f[0].empty() || f[1].empty())
            continue;
        MachineSoftwareList entry;
        entry.list.assign(f[1]);
        entry.compatible = f[2] == "compatible";
        entry.filter.assign(f[3]);
        lists[std::string(f[0])].push_back(std::move(entry));
    }
    return true;
}

bool PassesSoftwareFilter(std::string_view filter, std::string_view compatibility)
{
    if (filter.empty() || compatibility.empty())
        return true;
    bool positive = false;
    for (std::string_view piece : splitView(filter, ',')) {
        piece = trimBlanks(piece);
        if (piece.empty())
            continue;
        if (piece.front() == '!') {
            if (holdsValue(compatibility, piece.substr(1)))
                return false;
            continue;
        }
        // Remembers that the filter names at least one wanted value; a filter of exclusions only
        // asks for none.
        positive = true;
        if (holdsValue(compatibility, piece))
            return true;
    }
    // Reached when nothing decided the matter. For an item with "NTSC", the filter "!PAL" gives
    // true, since no value was asked for, while "PAL" gives false, since one was and did not
    // match.
    return !positive;
}

} // namespace kestrune
