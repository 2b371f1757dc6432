/*
 * Builds made-up database lines, each a row of 25 fields parted by bars. Some values are drawn
 * from one seeded generator, others follow from the line's index, which fixes how often the
 * special cases turn up. Adding or dropping a draw shifts the random values of all later lines.
 */
#include "generateddatabase.h"

#include <random>
#include <string>

namespace kestrune::bench {

DatabaseList GenerateDatabase(int count, unsigned seed)
{
    static const char *makers[] = {"Namco", "Konami", "Capcom", "Sega", "Taito", "SNK", "Irem", "Data East", "Atari", "Midway"};
    static const char *words[] = {"Super", "Space", "Dragon", "Street", "Fighter", "Blaster", "Galaxy", "Ninja", "Turbo",
                                  "Star", "Force", "Quest", "Zone", "Power", "Battle", "Legend", "Racer", "Kid"};
    static const char *categories[] = {"Maze", "Shooter / Flying Vertical", "Fighter / Versus", "Sports / Soccer",
                                       "Platform / Run Jump", "Puzzle / Drop", "Driving / Race"};
    static const char *drivers[] = {"namcos1.c", "cps1.c", "neogeo.c", "segas16b.c", "taito_f3.c", "galaxian.c", "system16.c"};
    static const char *bioses[] = {"", "", "", "", "Neogeo", "Pgm", "Stvbios"};
    std::mt19937 random(seed);
    // The array comes in by reference, so sizeof still sees its full length; a value listed more
    // than once, like the empty BIOS, is drawn more often.
    auto pick = [&random](auto &array) { return array[random() % (sizeof(array) / sizeof(array[0]))]; };

    DatabaseList lines;
    lines.reserve(static_cast<std::size_t>(count));
    std::string parent;
    for (int i = 0; i < count; ++i) {
        // No word holds a digit, so the index at the end keeps every set name unique.
        const std::string romname = std::string(pick(words)).substr(0, 3) + std::to_string(i);
        // Index 0 is no clone, so parent is set before the first clone needs it: 4 and 5 are
        // clones of 3.
        const bool clone = i % 3 != 0;
        if (!clone)
            parent = romname;
        const int status = static_cast<int>(random() % 7);
        // Index 100, for one, gives "The", two words, "3 (set 0)".
        std::string description = std::string(i % 50 == 0 ? "The " : "") + pick(words) + " " + pick(words) + " " +
                                  std::to_string(i % 97) + (clone ? " (set " + std::to_string(i % 5) + ")" : "");
        std::string year = std::to_string(1975 + static_cast<int>(random() % 30));
        if (i % 41 == 0)
            year = "19??";
        const bool vertical = random() % 3 == 0;
        // Can still be 0 on a seventh line; the play time below then stays at zero too.
        const int played = i % 7 == 0 ? static_cast<int>(random() % 40) : 0;
        std::string line;
        line.reserve(200);
        line += status <= 1 ? "0|" : "1|";
        line += description + "|" + pick(makers) + "|" + pick(categories) + "|" + year + "|" + pick(bioses) + "|";
        line += random() % 4 == 0 ? "Stereo|" : "Mono|";
        line += i % 23 == 0 ? "Vector|" : "Raster|";
        line += vertical ? "224x288|Vertical (90°)|" : "320x224|Horizontal (0°)|";
        line += "Joy8way|59.637405|Good|";
        line += random() % 5 == 0 ? "Imperfect|" : "Good|";
        line += "good|good|good|0.";
        line += std::to_string(30 + i % 200) + "|" + pick(drivers) + "|" + std::to_string(1 + i % 4) + "|";
        // An empty parent still gets its bar, since fields are told apart by position.
        line += std::to_string(played) + "|" + (played ? "00:12:34" : "00:00:00") + "|" + (clone ? parent : "") + "|";
        line += romname + "|" + std::to_string(status);
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace kestrune::bench
