/*
 * Turns a column index into what the game list needs for that column: its caption, record field,
 * cell text and default width. Captions and widths are found by position and fields by a switch,
 * so adding or moving a column means changing all of them together with GameColumn.
 */
#include "core/gamelist/gamelistcolumns.h"

namespace kestrune {

namespace {

// The array's size is fixed, so a caption forgotten at the end still compiles and reads as empty.
constexpr std::string_view kCaptions[kGameColumnCount] = {
    "Game Name", "Year", "Company", "Category", "Bios", "Sound", "Video", "Resolution", "Orientation",
    "Control Type", "Frequency", "Version Added", "Driver", "Players", "Played", "Play Time",
    "Clone Of", "Rom Name", "Status",
};

} // namespace

std::string_view ColumnCaption(int column)
{
    if (column < 0 || column >= kGameColumnCount)
        return {};
    return kCaptions[column];
}

// The reference points into the record, so it shows new text once the record is refilled. An index
// outside the columns matches no case and gets the status, as Status itself does.
const std::string &ColumnField(const Tgameinfo &g, int column)
{
    switch (static_cast<GameColumn>(column)) {
    case GameColumn::GameName: return g.description;
    case GameColumn::Year: return g.year;
    case GameColumn::Company: return g.manufacturer;
    case GameColumn::Category: return g.category;
    case GameColumn::Bios: return g.bios;
    case GameColumn::Sound: return g.sound;
    case GameColumn::Video: return g.video;
    case GameColumn::Resolution: return g.resolution;
    case GameColumn::Orientation: return g.orientation;
    case GameColumn::ControlType: return g.controltype;
    case GameColumn::Frequency: return g.frequency;
    case GameColumn::VersionAdded: return g.veradded;
    case GameColumn::Driver: return g.sourcefile;
    case GameColumn::Players: return g.players;
    case GameColumn::Played: return g.played;
    case GameColumn::PlayTime: return g.playtime;
    case GameColumn::CloneOf: return g.cloneof;
    case GameColumn::RomName: return g.romname;
    case GameColumn::Status:
    case GameColumn::Count: break;
    }
    return g.status;
}

std::string_view ColumnCellText(const Tgameinfo &game, int column)
{
    if (column == static_cast<int>(GameColumn::Status))
        return StatusText(game.status);
    return ColumnField(game, column);
}

ColumnWidths DialogDefaultColumnWidths(bool categoryFilePresent)
{
    // In column order: the 160 is Category and the 91 Version Added, the two that drop to 0 below.
    ColumnWidths widths = {270, 50, 197, 160, 50, 48, 69, 69, 70, 78, 68, 91, 78, 53, 66, 69, 74, 74, 134};
    if (!categoryFilePresent) {
        widths[static_cast<int>(GameColumn::Category)] = 0;
        widths[static_cast<int>(GameColumn::VersionAdded)] = 0;
    }
    return widths;
}

} // namespace kestrune
