#pragma once

#include "core/gamelist/gamelistcolumns.h"

#include <vector>

namespace kestrune {

// The rules of the Customize Columns dialog on column indices: which columns are shown (in
// display order) and which are available, and the layout its OK gives the list.
class ColumnChooser
{
public:
    // A column of the display order with a width other than 0 is shown, one with width 0 is
    // available; both lists keep the display order.
    void load(const ColumnLayout &layout);

    const std::vector<int> &shown() const { return m_shown; }
    const std::vector<int> &available() const { return m_available; }

    // Moves available row to the end of the shown list; false for a bad row.
    bool add(int availableRow);
    // Moves shown row to the end of the available list, except the only shown column: a list
    // without any column could not be brought back.
    bool remove(int shownRow);
    // Swap with the neighbour; returns the entry's new row (unchanged at the top or bottom).
    int moveUp(int shownRow);
    int moveDown(int shownRow);
    // Every column shown in the default order, none available.
    void setDefault();

    // What OK applies: shown columns first, in order, then the available ones; the shown
    // columns get the dialog's default widths (so Category and Version Added stay at 0 without
    // catver.ini), the available ones width 0.
    ColumnLayout result(bool categoryFilePresent) const;

private:
    std::vector<int> m_shown;
    std::vector<int> m_available;
};

} // namespace kestrune
