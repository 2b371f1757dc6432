#pragma once

#include "core/database/gameinfo.h"
#include "core/settings/columnorder.h"

#include <array>
#include <string_view>

namespace kestrune {

// The game list's 19 columns by index; the index is what the column order, the width keys and
// the sort use.
enum class GameColumn : int {
    GameName = 0,
    Year,
    Company,
    Category,
    Bios,
    Sound,
    Video,
    Resolution,
    Orientation,
    ControlType,
    Frequency,
    VersionAdded,
    Driver,
    Players,
    Played,
    PlayTime,
    CloneOf,
    RomName,
    Status,
    Count
};

constexpr int kGameColumnCount = static_cast<int>(GameColumn::Count);
static_assert(kGameColumnCount == kListColumnCount);
using ColumnWidths = std::array<int, kGameColumnCount>;

// Caption of a column as the program shows it before any translation.
std::string_view ColumnCaption(int column);

// The record field a column shows and sorts by (Status: the code, not its text).
const std::string &ColumnField(const Tgameinfo &game, int column);

// What a cell shows: the field, except Status, which shows the code's text (empty for a code
// outside 0–6).
std::string_view ColumnCellText(const Tgameinfo &game, int column);

// The widths the Customize Columns dialog's OK gives the columns; Category and Version Added
// stay at 0 without catver.ini, since there is nothing to show in them.
ColumnWidths DialogDefaultColumnWidths(bool categoryFilePresent);

} // namespace kestrune
