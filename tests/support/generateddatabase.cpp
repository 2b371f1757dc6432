/*
 * Builds the lines of a game database in memory, as many as asked for. Each pass fills one record
 * and turns it into a line with FullGameLine. Some fields follow from the row number in short
 * cycles, the others come from a generator that restarts from the same seed on each call.
 */
#include "generateddatabase.h"

#include <array>
#include <string>

namespace kestrune::test {

DatabaseList GenerateDatabase(std::size_t count)
{
    static constexpr std::array<const char *, 12> words = {
        "Super", "Galaxy", "Fighter", "Street", "Dragon", "Ninja", "Space", "Turbo", "Puzzle", "Mahjong", "Racing", "The",
    };
    static constexpr std::array<const char *, 8> makers = {
        "Namco", "Capcom", "Sega", "Konami", "Taito", "SNK", "Nintendo", "Irem",
    };
    static constexpr std::array<const char *, 10> drivers = {
        "namcos1.c", "namcos11.c", "cps1.c", "cps2.c", "segas16b.c", "neodrvr.c", "galaxian.c", "konamigx.c",
        "pgm.c", "taito_f3.c",
    };
    static constexpr std::array<const char *, 4> bioses = {"", "", "Neogeo", "Cpzn1"};
    static constexpr std::array<const char *, 3> categories = {"Shooter / Flying Vertical", "Fighter / Versus", "Puzzle / Drop"};

    DatabaseList lines;
    lines.reserve(count);
    std::uint32_t seed = 12345;
    // The lambda holds seed by reference, so each draw moves one shared sequence on: a draw added
    // or removed here changes the random fields that come after it, in this row and in later ones.
    // Dropping the low 16 bits leaves a value from 0 to 32767 out of the better mixed upper bits.
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    for (std::size_t i = 0; i < count; ++i) {
        Tgameinfo g;
        const bool clone = i % 4 != 0;
        const int status = static_cast<int>(next() % 10);
        // Draws 0 to 5 give 0, and draws 6, 7, 8 and 9 give 2, 3, 4 and 5, so 1 does not occur.
        const int code = status < 6 ? 0 : status - 4; // mostly OK, some missing or bad
        g.availability = code >= 2 ? "1" : "0";
        g.description = std::string(words[next() % words.size()]) + " " + words[next() % words.size()] + " " +
                        words[next() % words.size()] + " " + std::to_string(i % 97) + " (World, rev " +
                        std::to_string(i % 7) + ")";
        g.manufacturer = makers[next() % makers.size()];
        g.category = categories[i % categories.size()];
        g.year = std::to_string(1975 + next() % 30);
        g.bios = bioses[next() % bioses.size()];
        g.sound = i % 5 == 0 ? "Mono" : "Stereo";
        g.video = i % 9 == 0 ? "Vector" : "Raster";
        g.resolution = i % 3 == 0 ? "224x288" : "320x224";
        g.orientation = i % 3 == 0 ? "Vertical (90\xc2\xb0)" : "Horizontal (0\xc2\xb0)";
        g.controltype = "Joy8way";
        g.frequency = "60.000000";
        g.driverstatus = i % 6 == 0 ? "Imperfect" : "Good";
        g.emulation = g.driverstatus;
        g.colorstatus = "good";
        g.graphicstatus = "good";
        g.soundstatus = "good";
        g.veradded = "0.37b5";
        g.sourcefile = drivers[next() % drivers.size()];
        g.players = std::to_string(1 + i % 4);
        g.played = std::to_string(next() % 40);
        g.playtime = "00:" + std::to_string(10 + next() % 50) + ":00";
        g.romname = "g" + std::to_string(i);
        // Rows come in families of four led by their parent: rows 5, 6 and 7 name g4, which is
        // already in the list by then.
        g.cloneof = clone ? "g" + std::to_string(i - i % 4) : "";
        g.status = std::to_string(code);
        lines.push_back(FullGameLine(g));
    }
    return lines;
}

} // namespace kestrune::test
