/*
 * Turns one game record into the display texts of the details window. Most fields are copied as
 * they are; some get a suffix or quotes, some empty ones become "N/A", and the emulator's status
 * words pass through Capitalised.
 */
#include "core/media/gamedetails.h"

#include "core/text/strictconversion.h"
#include "core/text/textutil.h"

namespace kestrune {

namespace {

std::string orNotAvailable(const std::string &value)
{
    return value.empty() ? std::string("N/A") : value;
}

} // namespace

std::string Capitalised(std::string_view text)
{
    std::string result = toLowerAscii(text);
    // "GOOD" becomes "Good"; an empty text stays empty, and a first character outside a to z is
    // left alone.
    if (!result.empty() && result[0] >= 'a' && result[0] <= 'z')
        result[0] = static_cast<char>(result[0] - 'a' + 'A');
    return result;
}

GameDetailsTexts MakeGameDetails(const Tgameinfo &game)
{
    GameDetailsTexts t;
    t.caption = "\"" + game.romname + "\" Details";
    t.gameDescription = game.description;
    t.company = game.manufacturer;
    t.gameYear = game.year;
    t.timesPlayed = game.played;
    t.timePlayed = game.playtime;
    t.sound = game.sound;
    t.controls = orNotAvailable(game.controltype);
    t.frequency = game.frequency + " Hz";
    t.video = game.video;
    t.resolution = orNotAvailable(game.resolution);
    t.players = game.players;
    t.orientation = game.orientation;
    t.category = orNotAvailable(game.category);
    t.romName = game.romname + ".zip";
    // Emptiness is tested before the suffix is added; otherwise a game without a parent would show
    // a bare ".zip".
    t.cloneName = game.cloneof.empty() ? std::string("N/A") : game.cloneof + ".zip";
    t.driver = game.sourcefile;
    t.bios = orNotAvailable(game.bios);
    // The parsed number itself is not used: parsing only decides whether StatusText is asked, and
    // that gets the original text.
    if (parseDecimal(game.status))
        t.status = std::string(StatusText(game.status));
    t.driverStatus = Capitalised(game.driverstatus);
    t.emulationStatus = Capitalised(game.emulation);
    t.graphicStatus = Capitalised(game.graphicstatus);
    t.colorStatus = Capitalised(game.colorstatus);
    t.soundStatus = Capitalised(game.soundstatus);
    return t;
}

} // namespace kestrune
