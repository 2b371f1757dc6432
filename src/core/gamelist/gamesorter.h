#pragma once

#include "core/database/gamedatabase.h"
#include "core/gamelist/gamelistcolumns.h"

#include <array>
#include <string_view>

namespace kestrune {

// Text order of the sort: letters a–z compare without regard to case, every other byte by its
// code, so numbers compare as text ("10" before "9"). Negative, zero or positive. Every column
// sorts by it except Played and Play Time, which sort by their value.
int CompareSortText(std::string_view a, std::string_view b);

// The column-click sort. It sorts the database list itself, not the rows on screen, so the
// order the user picks is the order the database file keeps; the caller rebuilds the list
// afterwards. Direction flags and the last sorted column live for one run.
class GameSorter
{
public:
    // Parses every line, and when rowsShown sorts the records by column (flipping the column's
    // direction when it was the last one sorted), then rewrites every line from its record. With
    // no rows shown nothing is sorted and no flag changes, but the lines are still rewritten, so
    // years longer than four characters are cut either way.
    void columnClick(DatabaseList &lines, int column, bool rowsShown);

    bool isDescending(int column) const;
    int lastSortedColumn() const { return m_lastColumn; }

private:
    std::array<bool, kGameColumnCount> m_descending{};
    // Game Name counts as sorted at start, so its first click sorts it descending.
    int m_lastColumn = static_cast<int>(GameColumn::GameName);
};

} // namespace kestrune
