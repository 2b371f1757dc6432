/*
 * Converts the list's column layout between its settings text and two vectors, one of positions
 * and one of widths. Reading overlays a layout that already has its size, so the default layout is
 * built first and a stored text is applied on top. Reading may leave duplicate or invalid
 * positions; NormalizedPositions turns them into a full permutation for a view.
 */
#include "core/settings/columnorder.h"

#include "core/settings/settingsdefaults.h"
#include "core/text/strictconversion.h"
#include "core/text/textutil.h"

namespace kestrune {

ColumnLayout DefaultColumnLayout()
{
    ColumnLayout layout;
    // Both vectors need their full size before the text is read, because ReadColumnOrder never
    // grows them. The identity order stays wherever the default text has no entry.
    layout.positions.resize(kListColumnCount);
    layout.widths.assign(kListColumnCount, 0);
    for (int i = 0; i < kListColumnCount; ++i)
        layout.positions[static_cast<std::size_t>(i)] = i;
    ReadColumnOrder(kDefaultColumnOrder, layout);
    return layout;
}

void ReadColumnOrder(std::string_view text, ColumnLayout &layout)
{
    if (text.empty())
        return;
    const auto entries = splitView(text, ',');
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string_view entry = entries[i];
        const std::size_t eq = entry.find('=');
        // Without a "=" the length is npos and the whole entry is the position. "2=80,5" sets
        // position 0 to column 2, the width of column 0 to 80 and position 1 to column 5.
        const std::string_view p = entry.substr(0, eq);
        if (i < layout.positions.size())
            layout.positions[i] = toIntOr(p, 0);
        if (eq != std::string_view::npos && i < layout.widths.size()) {
            // A width outside 0 to 100000 is ignored like one that is no number, and the old width
            // stays.
            if (const auto w = parseDecimal(entry.substr(eq + 1)); w && *w >= 0 && *w <= 100000)
                layout.widths[i] = static_cast<int>(*w);
        }
    }
}

std::string WriteColumnOrder(const ColumnLayout &layout)
{
    std::string text;
    for (std::size_t i = 0; i < layout.positions.size(); ++i) {
        if (i > 0)
            text += ',';
        text += std::to_string(layout.positions[i]);
        text += '=';
        text += std::to_string(i < layout.widths.size() ? layout.widths[i] : 0);
    }
    return text;
}

// With four columns, {2, 2, 5} keeps the first 2, drops the repeat and the 5, then appends 0, 1
// and 3. columnCount must not be negative, since it becomes an unsigned size.
std::vector<int> NormalizedPositions(const std::vector<int> &positions, int columnCount)
{
    std::vector<bool> used(static_cast<std::size_t>(columnCount), false);
    std::vector<int> result;
    result.reserve(static_cast<std::size_t>(columnCount));
    for (int column : positions) {
        if (column >= 0 && column < columnCount && !used[static_cast<std::size_t>(column)]) {
            used[static_cast<std::size_t>(column)] = true;
            result.push_back(column);
        }
        if (static_cast<int>(result.size()) == columnCount)
            break;
    }
    for (int column = 0; column < columnCount; ++column) {
        if (!used[static_cast<std::size_t>(column)])
            result.push_back(column);
    }
    return result;
}

} // namespace kestrune
