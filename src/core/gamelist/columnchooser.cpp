/*
 * Holds two lists of column indices, shown and available, and moves entries between them. load
 * fills both from a layout, the edit methods work on row numbers within one list, and result turns
 * the lists back into a layout. Loaded widths only decide which list a column joins; their values
 * are not kept.
 */
#include "core/gamelist/columnchooser.h"

#include <utility>

namespace kestrune {

void ColumnChooser::load(const ColumnLayout &layout)
{
    m_shown.clear();
    m_available.clear();
    for (int column : NormalizedPositions(layout.positions)) {
        const auto index = static_cast<std::size_t>(column);
        // A column with no width entry counts as available.
        if (index < layout.widths.size() && layout.widths[index] != 0)
            m_shown.push_back(column);
        else
            m_available.push_back(column);
    }
}

bool ColumnChooser::add(int row)
{
    if (row < 0 || row >= static_cast<int>(m_available.size()))
        return false;
    // The entry is copied before the erase shifts the rows. Shown {0, 2} and available {1, 3}
    // become {0, 2, 1} and {3} after add(0).
    m_shown.push_back(m_available[static_cast<std::size_t>(row)]);
    m_available.erase(m_available.begin() + row);
    return true;
}

bool ColumnChooser::remove(int row)
{
    if (row < 0 || row >= static_cast<int>(m_shown.size()) || m_shown.size() == 1)
        return false;
    m_available.push_back(m_shown[static_cast<std::size_t>(row)]);
    m_shown.erase(m_shown.begin() + row);
    return true;
}

int ColumnChooser::moveUp(int row)
{
    // Row 0 and rows out of range come back unchanged, so the caller can select the returned row
    // directly.
    if (row <= 0 || row >= static_cast<int>(m_shown.size()))
        return row;
    std::swap(m_shown[static_cast<std::size_t>(row)], m_shown[static_cast<std::size_t>(row - 1)]);
    return row - 1;
}

int ColumnChooser::moveDown(int row)
{
    if (row < 0 || row + 1 >= static_cast<int>(m_shown.size()))
        return row;
    std::swap(m_shown[static_cast<std::size_t>(row)], m_shown[static_cast<std::size_t>(row + 1)]);
    return row + 1;
}

void ColumnChooser::setDefault()
{
    m_shown = DefaultColumnLayout().positions;
    m_available.clear();
}

ColumnLayout ColumnChooser::result(bool categoryFilePresent) const
{
    ColumnLayout layout;
    const ColumnWidths defaults = DialogDefaultColumnWidths(categoryFilePresent);
    layout.widths.assign(defaults.begin(), defaults.end());
    layout.positions = m_shown;
    for (int column : m_available) {
        layout.positions.push_back(column);
        // The column number itself is the index into the widths, whatever its place in the display
        // order. With shown {0, 2, 1} and available {3}, the positions are 0, 2, 1, 3 and
        // widths[3] is 0.
        layout.widths[static_cast<std::size_t>(column)] = 0;
    }
    return layout;
}

} // namespace kestrune
