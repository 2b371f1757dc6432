#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kestrune {

// The record of one game as the list shows it. Fields from description to status are in the
// order of the list's 19 columns; the five driver-status fields are not columns.
struct Tgameinfo
{
    std::string availability; // at most one character: "0" available, "1" not
    std::string description;
    std::string year; // at most four characters; longer text is cut
    std::string manufacturer;
    std::string category;
    std::string bios;
    std::string sound;
    std::string video;
    std::string resolution;
    std::string orientation;
    std::string controltype;
    std::string frequency;
    std::string veradded;
    std::string sourcefile;
    std::string players;
    std::string played;
    std::string playtime;
    std::string cloneof;
    std::string romname;
    std::string status;
    int iconindex = 0; // not stored; set by the list view
    std::string driverstatus;
    std::string emulation;
    std::string colorstatus;
    std::string graphicstatus;
    std::string soundstatus;
};

// Field numbers of a database line (25 fields, 24 separators).
enum class LineField : int {
    Availability = 0,
    Description,
    Manufacturer,
    Category,
    Year,
    Bios,
    Sound,
    Video,
    Resolution,
    Orientation,
    ControlType,
    Frequency,
    DriverStatus,
    Emulation,
    ColorStatus,
    GraphicStatus,
    SoundStatus,
    VerAdded,
    SourceFile,
    Players,
    Played,
    PlayTime,
    CloneOf,
    RomName,
    Status,
    Count
};

constexpr int kLineFieldCount = static_cast<int>(LineField::Count);
using GameLineFields = std::array<std::string_view, kLineFieldCount>;

// Cuts a line into its fields without copying: field 0 is the first character, the second
// character is skipped whatever it is, the rest is cut at each '|' in turn, and the status is
// everything after the 24th separator. Missing fields are empty. The views point into line.
GameLineFields SplitGameLine(std::string_view line);

Tgameinfo ParseGameLine(std::string_view line);
Tgameinfo RecordFromFields(const GameLineFields &fields);

// The fields from description to status in line order joined with '|', without the leading flag.
std::string FormatGameLine(const Tgameinfo &game);

// A whole database line as the sort writes it: availability, '|', FormatGameLine.
std::string FullGameLine(const Tgameinfo &game);

// The set name with its two bounding separators ("|pacman|"), found scanning from the end.
std::string_view SetNameField(std::string_view line);

// "|romname|": what SetNameField of the game's line contains.
std::string SetNameKey(std::string_view romname);

// The Status column's text for a status code; empty for anything but "0" … "6".
std::string_view StatusText(std::string_view status);

// Replaces a separator inside a field value by '/', since the line format has no escape, and a
// CR or LF (a character reference in the machine list can make one) by a blank: either would
// end the line in the file.
std::string FieldValue(std::string_view text);

} // namespace kestrune
