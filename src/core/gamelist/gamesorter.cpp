#include "core/gamelist/gamesorter.h"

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

void GameSorter::columnClick(DatabaseList &lines, int column, bool rowsShown)
{
    std::vector<Tgameinfo> records;
    records.reserve(lines.size());
    for (const std::string &line : lines)
        records.push_back(ParseGameLine(line));

    std::vector<std::size_t> order(records.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (rowsShown && column >= 0 && column < kGameColumnCount) {
        auto &descending = m_descending[static_cast<std::size_t>(column)];
        if (column == m_lastColumn)
            descending = !descending;
        const bool down = descending;
        // The order of equal keys is left as it falls; there is no second key.
        std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
            const int c = CompareSortText(ColumnField(records[x], column), ColumnField(records[y], column));
            return down ? c > 0 : c < 0;
        });
        m_lastColumn = column;
    }
    for (std::size_t i = 0; i < order.size(); ++i)
        lines[i] = FullGameLine(records[order[i]]);
}

} // namespace kestrune
