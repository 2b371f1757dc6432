/*
 * Generates large history and driver note texts in memory for tests. Each entry picks its set
 * names first, then writes them and one shared body of text to both the dat and the xml form, so
 * the two say the same thing in different syntax. One fixed-seed generator runs through all
 * entries, so the order of the draws is part of the result: a new draw changes what follows it.
 */
#include "historyfiles.h"

#include <cstdint>
#include <unordered_set>

namespace kestrune::test {

namespace {

constexpr const char *kSyllables[] = {
    "pa", "c", "man", "ms", "don", "key", "kong", "gal", "ax", "ian", "ro", "bo", "tron", "de",
    "fen", "der", "stre", "et", "fi", "ght", "er", "sf", "2", "3", "j", "u", "h", "mk", "nba",
    "jam", "ti", "me", "pi", "lot", "xe", "vi", "ous", "gra", "diu", "s", "1942", "43", "ddr",
    "ago", "n", "bub", "ble", "bob", "qix", "zax",
};
constexpr std::uint32_t kSyllableCount = sizeof(kSyllables) / sizeof(kSyllables[0]);

// Writes i as a number in base 50 with syllables for digits, lowest digit first. 2 gives "man"; 52
// gives "man" for the remainder 2 and "c" for the quotient 1, so "manc". Short names thus become
// the start of longer ones.
std::string word(std::uint32_t i)
{
    std::string w = kSyllables[i % kSyllableCount];
    i /= kSyllableCount;
    while (i > 0) {
        w += kSyllables[i % kSyllableCount];
        i /= kSyllableCount;
    }
    return w;
}

// A small fixed generator: the same file every run.
struct Random
{
    // The start value must not be zero: shifts and exclusive-ors of zero stay zero, and each draw
    // would then be the same.
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    std::uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<std::uint32_t>(state >> 11);
    }
    std::uint32_t below(std::uint32_t n) { return next() % n; }
};

constexpr const char *kWords[] = {
    "The", "game", "was", "released", "in", "arcades", "by", "its", "maker", "and", "players",
    "could", "choose", "between", "two", "ships;", "the", "second", "stage", "brings", "faster",
    "enemies", "&", "bonus", "rounds", "<score>", "after", "each", "level", "cleared.",
};
constexpr std::uint32_t kWordCount = sizeof(kWords) / sizeof(kWords[0]);

// Gives 6 to 11 words. Some of them hold an ampersand or angle brackets, so the xml form needs its
// escaping.
std::string textLine(Random &random)
{
    std::string line;
    const std::uint32_t words = 6 + random.below(6);
    for (std::uint32_t w = 0; w < words; ++w) {
        if (w)
            line += ' ';
        line += kWords[random.below(kWordCount)];
    }
    return line;
}

std::string escaped(const std::string &text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

GeneratedHistory generateHistory(int entries)
{
    GeneratedHistory g;
    Random random;
    std::unordered_set<std::string> seen;
    g.dat.reserve(static_cast<std::size_t>(entries) * 1000);
    g.xml.reserve(static_cast<std::size_t>(entries) * 1100);
    g.xml += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<history version=\"2.50\" date=\"2026-01-01\">\n";
    for (int e = 0; e < entries; ++e) {
        const std::string parent = word(static_cast<std::uint32_t>(e));
        std::vector<std::string> listed{parent};
        const std::uint32_t clones = random.below(4);
        // A clone's name can equal a later parent's: "pa" with "c" added is "pac", which is also
        // word(50).
        for (std::uint32_t c = 0; c < clones; ++c)
            listed.push_back(parent + kSyllables[random.below(kSyllableCount)]);
        // A name listed by an earlier entry already: the earlier one keeps it.
        if (e > 10 && random.below(8) == 0)
            listed.push_back(word(random.below(static_cast<std::uint32_t>(e))));
        // Only the first listing of a name goes into names, while the entry itself still lists it
        // again in both forms below.
        for (const auto &name : listed) {
            if (seen.insert(name).second)
                g.names.push_back(name);
        }

        g.dat += "$info=";
        for (const auto &name : listed)
            g.dat += name + ",";
        g.dat += "\r\n";
        if (e % 2 == 0)
            g.dat += "$<a href=\"https://www.arcade-history.com/?n=" + parent + "&page=detail&id=" + std::to_string(e)
                + "\" rel=\"nofollow\">\r\n";
        else
            g.dat += "$bio\r\n";
        g.dat += "\r\n";

        g.xml += "\t<entry>\n\t\t<systems>\n";
        for (const auto &name : listed)
            g.xml += "\t\t\t<system name=\"" + name + "\" />\n";
        g.xml += "\t\t</systems>\n";
        if (e % 5 == 0)
            g.xml += "\t\t<software>\n\t\t\t<item list=\"cdi\" name=\"" + parent + "\" />\n\t\t</software>\n";
        g.xml += "\t\t<text>";

        std::string text = parent + " (c) 1981 Maker\n\n- TECHNICAL -\n\n";
        const std::uint32_t lines = 10 + random.below(10);
        for (std::uint32_t l = 0; l < lines; ++l)
            text += textLine(random) + "\n";
        // The mentioned number lies 1 to 1000 past this entry, so it can also lie past the last
        // one. The mention adds nothing to names.
        if (e > 20 && random.below(50) == 0) {
            // A later entry's name mentioned in the text as an info line would be.
            text += "See also $info=" + word(static_cast<std::uint32_t>(e + 1 + random.below(1000))) + ", for more.\n";
        }
        // The body is built with bare newlines, which the dat form needs as CR LF. Each line of
        // text ends in a newline, the last one too, so find succeeds on each pass; an empty line
        // gives just the line end.
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t nl = text.find('\n', start);
            g.dat += text.substr(start, nl - start) + "\r\n";
            start = nl + 1;
        }
        g.dat += "$end\r\n\r\n";
        g.xml += escaped(text) + "\t\t</text>\n\t</entry>\n";
    }
    g.xml += "</history>\n";
    return g;
}

// Takes the names at positions 0, 3, 6 and so on, then adds driver0.cpp to driver999.cpp whatever
// the names are. An empty list still gives the driver entries.
std::string generateDriverInfo(const std::vector<std::string> &names)
{
    std::string text = "# generated notes\r\n\r\n";
    for (std::size_t i = 0; i < names.size(); i += 3)
        text += "$info=" + names[i] + "\r\n$mame\r\nNotes for " + names[i] + ".\r\nWIP:\r\n- fixed sound\r\n$end\r\n\r\n";
    for (std::size_t i = 0; i < 1000; ++i)
        text += "$info=driver" + std::to_string(i) + ".cpp\r\n$drv\r\nDriver " + std::to_string(i) + "\r\n$end\r\n\r\n";
    return text;
}

} // namespace kestrune::test
