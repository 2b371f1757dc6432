/*
 * Converts between a database line, cut by '|', and the record of a game. Reading takes two steps,
 * first into views of the line and then into a record that owns its strings; writing joins the
 * record's fields in line order. The set name can also be taken straight from the line's end,
 * which spares a search from splitting each line. A '|' left inside a field would shift those
 * after it, so values need FieldValue first.
 */
#include "core/database/gameinfo.h"

namespace kestrune {

namespace {

std::size_t fieldIndex(LineField field)
{
    return static_cast<std::size_t>(field);
}

} // namespace

GameLineFields SplitGameLine(std::string_view line)
{
    GameLineFields fields{};
    if (line.empty())
        return fields;
    fields[0] = line.substr(0, 1);
    // Two characters hold at most the flag and its separator, so the other fields stay empty.
    if (line.size() <= 2)
        return fields;
    std::string_view rest = line.substr(2);
    for (int i = 1; i < kLineFieldCount - 1; ++i) {
        const std::size_t bar = rest.find('|');
        if (bar == std::string_view::npos) {
            // A line that ends early keeps what it has: "0|Pac-Man|Namco" fills the flag,
            // description and manufacturer and leaves the rest empty.
            fields[static_cast<std::size_t>(i)] = rest;
            return fields;
        }
        fields[static_cast<std::size_t>(i)] = rest.substr(0, bar);
        rest = rest.substr(bar + 1);
    }
    fields[fieldIndex(LineField::Status)] = rest;
    return fields;
}

// Copies each view, so the record may outlive the line. The year is cut on the way: "1980?"
// becomes "1980".
Tgameinfo RecordFromFields(const GameLineFields &f)
{
    auto get = [&f](LineField field) { return std::string(f[fieldIndex(field)]); };
    Tgameinfo game;
    game.availability = get(LineField::Availability);
    game.description = get(LineField::Description);
    game.year = std::string(f[fieldIndex(LineField::Year)].substr(0, 4));
    game.manufacturer = get(LineField::Manufacturer);
    game.category = get(LineField::Category);
    game.bios = get(LineField::Bios);
    game.sound = get(LineField::Sound);
    game.video = get(LineField::Video);
    game.resolution = get(LineField::Resolution);
    game.orientation = get(LineField::Orientation);
    game.controltype = get(LineField::ControlType);
    game.frequency = get(LineField::Frequency);
    game.veradded = get(LineField::VerAdded);
    game.sourcefile = get(LineField::SourceFile);
    game.players = get(LineField::Players);
    game.played = get(LineField::Played);
    game.playtime = get(LineField::PlayTime);
    game.cloneof = get(LineField::CloneOf);
    game.romname = get(LineField::RomName);
    game.status = get(LineField::Status);
    game.iconindex = 0;
    game.driverstatus = get(LineField::DriverStatus);
    game.emulation = get(LineField::Emulation);
    game.colorstatus = get(LineField::ColorStatus);
    game.graphicstatus = get(LineField::GraphicStatus);
    game.soundstatus = get(LineField::SoundStatus);
    return game;
}

Tgameinfo ParseGameLine(std::string_view line)
{
    return RecordFromFields(SplitGameLine(line));
}

std::string FormatGameLine(const Tgameinfo &g)
{
    // This order must match LineField, not the record's members: the driver status comes before
    // veradded here but after it in the record. A field moved in one place alone would be read
    // back as another.
    const std::string_view parts[] = {
        g.description, g.manufacturer, g.category, g.year, g.bios, g.sound, g.video, g.resolution,
        g.orientation, g.controltype, g.frequency, g.driverstatus, g.emulation, g.colorstatus,
        g.graphicstatus, g.soundstatus, g.veradded, g.sourcefile, g.players, g.played, g.playtime,
        g.cloneof, g.romname, g.status,
    };
    std::size_t size = 0;
    for (auto part : parts)
        size += part.size() + 1;
    std::string line;
    line.reserve(size);
    bool first = true;
    for (auto part : parts) {
        if (!first)
            line += '|';
        line += part;
        first = false;
    }
    return line;
}

std::string FullGameLine(const Tgameinfo &game)
{
    return game.availability + "|" + FormatGameLine(game);
}

std::string_view SetNameField(std::string_view line)
{
    const std::size_t last = line.rfind('|');
    // With the last bar at position 0, last - 1 would wrap round to the largest value and the next
    // search would start from the end again.
    if (last == std::string_view::npos || last == 0)
        return {};
    const std::size_t before = line.rfind('|', last - 1);
    if (before == std::string_view::npos)
        return {};
    // In a line ending in "|pacman|0" the last bar precedes the status and the one before it opens
    // the name, which gives "|pacman|".
    return line.substr(before, last - before + 1);
}

std::string SetNameKey(std::string_view romname)
{
    std::string key;
    key.reserve(romname.size() + 2);
    key += '|';
    key += romname;
    key += '|';
    return key;
}

std::string_view StatusText(std::string_view status)
{
    static constexpr std::string_view texts[] = {
        "OK", "No good dump known", "Rom not found", "Bad rom", "Missing CHD", "Missing Bios", "Bad CHD",
    };
    // Keeps the index within the seven texts; "10" and an empty code both give an empty text.
    if (status.size() != 1 || status[0] < '0' || status[0] > '6')
        return {};
    return texts[status[0] - '0'];
}

std::string FieldValue(std::string_view text)
{
    // Characters are swapped one for one, so the length stays: "A|B\r\n" becomes "A/B" and two
    // blanks.
    std::string value(text);
    for (char &c : value) {
        if (c == '|')
            c = '/';
        else if (c == '\r' || c == '\n')
            c = ' ';
    }
    return value;
}

} // namespace kestrune
