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
        std::vector<std::string_view> keys(lines.size());
        const LineField field = sortField(column);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            keys[i] = GameLineCursor(lines[i]).field(field);
            if (field == LineField::Year)
                keys[i] = keys[i].substr(0, 4);
        }
        std::vector<NumericKey> values;
        if (sortsByValue(field)) {
            values.resize(lines.size());
            for (std::size_t i = 0; i < lines.size(); ++i)
                values[i] = numericKey(field, keys[i]);
        }
        const auto compare = [&](std::size_t x, std::size_t y) {
            if (!values.empty()) {
                const NumericKey &a = values[x], &b = values[y];
                if (a.readable != b.readable)
                    return a.readable ? 1 : -1;
                if (a.readable)
                    return a.value == b.value ? 0 : a.value < b.value ? -1 : 1;
            }
            return CompareSortText(keys[x], keys[y]);
        };
        // The order of equal keys is left as it falls; there is no second key.
        std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
            const int c = compare(x, y);
            return down ? c > 0 : c < 0;
        });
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
