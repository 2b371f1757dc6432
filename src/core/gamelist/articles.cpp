/*
 * Moves the article "The" between the front and the end of game names, directly in the database
 * lines. Both directions share rewriteNames, which cuts the name out, lets a callback build the
 * new one and puts the line back together. The match is case-sensitive.
 */
#include "core/gamelist/articles.h"

#include <string_view>

namespace kestrune {

namespace {

constexpr std::string_view kLeading = "The ";
constexpr std::string_view kTrailing = ",The";

// The game name runs from the line's third character to the next separator.
template <typename Rewrite>
void rewriteNames(DatabaseList &lines, Rewrite &&rewrite)
{
    for (std::string &line : lines) {
        if (line.size() < 2)
            continue;
        const std::size_t bar = line.find('|', 2);
        if (bar == std::string::npos)
            continue;
        const std::string_view name = std::string_view(line).substr(2, bar - 2);
        std::string newName;
        if (!rewrite(name, newName))
            continue;
        // The name view points into the line, so the new name is built in its own string before
        // the line is replaced.
        line = line.substr(0, 2) + newName + line.substr(bar);
    }
}

} // namespace

void MoveArticles(DatabaseList &lines)
{
    rewriteNames(lines, [](std::string_view name, std::string &out) {
        if (!name.starts_with(kLeading))
            return false;
        // "1|The Pit|..." becomes "1|Pit,The|...".
        out = std::string(name.substr(kLeading.size()));
        out += kTrailing;
        return true;
    });
}

void RestoreArticles(DatabaseList &lines)
{
    rewriteNames(lines, [](std::string_view name, std::string &out) {
        // A name that already ended this way before MoveArticles ran is changed as well, since
        // nothing marks which names were moved.
        if (!name.ends_with(kTrailing))
            return false;
        out = std::string(kLeading);
        out += name.substr(0, name.size() - kTrailing.size());
        return true;
    });
}

} // namespace kestrune
