#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// The list's columns: 0 Game Name … 17 Rom Name, 18 Status.
inline constexpr int kListColumnCount = 19;

// A column layout: positions[i] is the column shown at display position i (from the left);
// widths[c] is the width of column c.
struct ColumnLayout
{
    std::vector<int> positions;
    std::vector<int> widths;
};

// The first-run layout (columns 14–17 right after Category).
ColumnLayout DefaultColumnLayout();

// Applies a colorder string ("P=W,…") on top of a layout: entry i sets position i and, when it
// holds "=", the width of column i. A P that is not a number counts as 0; a W that is not a
// number leaves the width; entries beyond the column count set nothing.
void ReadColumnOrder(std::string_view text, ColumnLayout &layout);

// One entry per column: positions from left to right, each with the width of the column of the
// same index.
std::string WriteColumnOrder(const ColumnLayout &layout);

// A view needs every column exactly once: keeps the first place of each valid index and appends
// the columns missing from the string in index order.
std::vector<int> NormalizedPositions(const std::vector<int> &positions, int columnCount = kListColumnCount);

} // namespace kestrune
