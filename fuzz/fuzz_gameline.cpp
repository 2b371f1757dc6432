// One database line (and, after a NUL byte, a set name): the line reader, the line writer and
// the look-ups that find a game's line.

#include "fuzzsupport.h"

#include "core/database/gamedatabase.h"
#include "core/database/gameinfo.h"
#include "core/emulator/launchplan.h"
#include "core/gamelist/searchfield.h"

using namespace kestrune;

namespace {

bool sameRecord(const Tgameinfo &a, const Tgameinfo &b)
{
    return a.availability == b.availability && a.description == b.description && a.year == b.year &&
           a.manufacturer == b.manufacturer && a.category == b.category && a.bios == b.bios && a.sound == b.sound &&
           a.video == b.video && a.resolution == b.resolution && a.orientation == b.orientation &&
           a.controltype == b.controltype && a.frequency == b.frequency && a.veradded == b.veradded &&
           a.sourcefile == b.sourcefile && a.players == b.players && a.played == b.played &&
           a.playtime == b.playtime && a.cloneof == b.cloneof && a.romname == b.romname && a.status == b.status &&
           a.driverstatus == b.driverstatus && a.emulation == b.emulation && a.colorstatus == b.colorstatus &&
           a.graphicstatus == b.graphicstatus && a.soundstatus == b.soundstatus;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto [line, romname] = fuzz::splitAtNul(fuzz::bytes(data, size));

    const Tgameinfo game = ParseGameLine(line);
    FUZZ_CHECK(game.availability.size() <= 1);
    FUZZ_CHECK(game.year.size() <= 4);
    FUZZ_CHECK(game.romname.find('|') == std::string::npos);

    // What the sort writes reads back as the same record.
    const std::string full = FullGameLine(game);
    FUZZ_CHECK(sameRecord(ParseGameLine(full), game) || game.availability.empty());

    const std::string_view key = SetNameField(line);
    FUZZ_CHECK(key.empty() || (key.front() == '|' && key.back() == '|'));
    StatusText(game.status);
    FUZZ_CHECK(FieldValue(line).find('|') == std::string::npos);
    for (int field : {1, 2, 3, 4, 18, 22, 23})
        SearchField(line, field);

    DatabaseList lines{std::string(line), full, "0|Pong|Atari||1972||Mono||||||Good|Good|good|good|good||pong.cpp|2|0|00:00:00||pong|0"};
    Tgameinfo update = game;
    update.romname = std::string(romname);
    const int index = UpdateGameLine(lines, update);
    // The rewritten line is still the game's first line, unless the record's own fields hold
    // separators that move its set name.
    if (index >= 0 && update.romname.find('|') == std::string::npos && update.status.find('|') == std::string::npos)
        FUZZ_CHECK(FindGameLine(lines, update.romname) == index);

    IncrementPlayed(game.played);
    const PlayTimeSum sum = SumPlayTime(game.playtime, 1999);
    if (sum.readable)
        FUZZ_CHECK(ParsePlayTime(sum.playtime).has_value());
    else
        FUZZ_CHECK(sum.playtime == game.playtime);
    return 0;
}
