#include "core/gamelist/gamesorter.h"

#include "core/emulator/launchplan.h"
#include "core/gamelist/gamelinecursor.h"
#include "core/text/strictconversion.h"
#include "core/text/textutil.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace kestrune {

int CompareSortText(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(toLowerAscii(a[i]));
        const auto cb = static_cast<unsigned char>(toLowerAscii(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool GameSorter::isDescending(int column) const
{
    return column >= 0 && column < kGameColumnCount && m_descending[static_cast<std::size_t>(column)];
}

namespace {

// The line field a column sorts by (the column table's order differs from the line's).
LineField sortField(int column)
{
    static constexpr LineField fields[kGameColumnCount] = {
        LineField::Description, LineField::Year, LineField::Manufacturer, LineField::Category, LineField::Bios,
        LineField::Sound, LineField::Video, LineField::Resolution, LineField::Orientation, LineField::ControlType,
        LineField::Frequency, LineField::VerAdded, LineField::SourceFile, LineField::Players, LineField::Played,
        LineField::PlayTime, LineField::CloneOf, LineField::RomName, LineField::Status,
    };
    return fields[column];
}

// Writing a line again from its record gives the same text when the line has the flag, a
// separator, all 24 fields and a year of at most four characters; most lines do, and moving them
// saves building 40,000 records on every click.
bool rewritesToItself(std::string_view line)
{
    if (line.size() < 2 || line[1] != '|')
        return false;
    GameLineCursor cursor(line);
    if (cursor.field(LineField::Year).size() > 4)
        return false;
    // The status is found only when all 23 separators after the flag's are there.
    std::size_t separators = 0;
    for (std::size_t i = 2; i < line.size() && separators < 23; ++i)
        separators += line[i] == '|';
    return separators >= 23;
}

// Play counts and play times are numbers to a player: 9 plays come before 10, twenty hours
// before a hundred. A value that does not read as a number sorts before every number, among its
// kind by text, so an empty field stays where text order put it.
struct NumericKey
{
    bool readable = false;
    std::uint64_t value = 0;
};

NumericKey numericKey(LineField field, std::string_view text)
{
    if (field == LineField::PlayTime) {
        if (const auto ms = ParsePlayTime(text))
            return {true, *ms};
        return {};
    }
    const auto n = parseDecimal(text);
    if (n && *n >= 0)
        return {true, static_cast<std::uint64_t>(*n)};
    return {};
}

bool sortsByValue(LineField field)
{
    return field == LineField::Played || field == LineField::PlayTime;
}

// One line's sort key, built once per sort and kept with the others in one block, so that
// most comparisons touch sixteen neighbouring bytes instead of two lines far apart in memory.
// For text the first eight bytes, lowered, are packed big-end first: two packed prefixes that
// differ order their texts as the full comparison does (a shorter text pads with zero bytes,
// which sort below everything), and only equal prefixes go on to the full texts. Played and
// Play Time put their value there instead, the unreadable ones first as a class of their own.
struct SortKey
{
    std::uint64_t packed;
    std::uint32_t line;
    std::uint32_t valueClass; // 1: packed holds a value; 0: packed holds a text prefix
};

std::uint64_t packedPrefix(std::string_view text)
{
    std::uint64_t packed = 0;
    const std::size_t n = std::min<std::size_t>(text.size(), 8);
    for (std::size_t i = 0; i < 8; ++i) {
        packed <<= 8;
        if (i < n)
            packed |= static_cast<unsigned char>(toLowerAscii(text[i]));
    }
    return packed;
}

} // namespace

void GameSorter::columnClick(DatabaseList &lines, int column, bool rowsShown)
{
    std::vector<std::size_t> order(lines.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (rowsShown && column >= 0 && column < kGameColumnCount) {
        auto &descending = m_descending[static_cast<std::size_t>(column)];
        if (column == m_lastColumn)
            descending = !descending;
        const bool down = descending;
        // Keys are cut from the lines once; the year compares as the record holds it, cut to four.
        std::vector<std::string_view> texts(lines.size());
        std::vector<SortKey> keys(lines.size());
        const LineField field = sortField(column);
        const bool byValue = sortsByValue(field);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::string_view text = GameLineCursor(lines[i]).field(field);
            if (field == LineField::Year)
                text = text.substr(0, 4);
            texts[i] = text;
            SortKey &key = keys[i];
            key.line = static_cast<std::uint32_t>(i);
            const NumericKey value = byValue ? numericKey(field, text) : NumericKey{};
            key.valueClass = value.readable ? 1 : 0;
            key.packed = value.readable ? value.value : packedPrefix(text);
        }
        const auto compare = [&](const SortKey &a, const SortKey &b) {
            if (a.valueClass != b.valueClass)
                return a.valueClass < b.valueClass ? -1 : 1;
            if (a.packed != b.packed)
                return a.packed < b.packed ? -1 : 1;
            return a.valueClass ? 0 : CompareSortText(texts[a.line], texts[b.line]);
        };
        // The order of equal keys is left as it falls; there is no second key.
        std::sort(keys.begin(), keys.end(), [&](const SortKey &x, const SortKey &y) {
            const int c = compare(x, y);
            return down ? c > 0 : c < 0;
        });
        for (std::size_t i = 0; i < keys.size(); ++i)
            order[i] = keys[i].line;
        m_lastColumn = column;
    }
    // Every line is written again from its record, so the file keeps the sort and the cuts the
    // records make (years of four characters).
    DatabaseList sorted;
    sorted.reserve(lines.size());
    for (std::size_t index : order) {
        std::string &line = lines[index];
        if (rewritesToItself(line))
            sorted.push_back(std::move(line));
        else
            sorted.push_back(FullGameLine(ParseGameLine(line)));
    }
    lines.swap(sorted);
}

} // namespace kestrune
