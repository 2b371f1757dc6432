/*
 * Moves the database between its file and a list of lines in memory. The file is read whole into
 * the list, a changed game replaces its line there, and the file stays as it was until the whole
 * list is saved. Games are found by set name in a linear scan.
 */
#include "core/database/gamedatabase.h"

#include "core/text/textfile.h"

#include <fstream>

namespace kestrune {

std::filesystem::path DatabasePath(const std::filesystem::path &frontDir)
{
    return frontDir / "ini" / "kestrune.dat";
}

bool LoadDatabase(const std::filesystem::path &path, DatabaseList &lines, std::string *error)
{
    lines.clear();
    // Saves killed half way (by the player, a crash, a full disk) leave their temporary files.
    removeStaleTemporaryFiles(path);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        std::ofstream create(path, std::ios::binary);
        if (!create) {
            if (error)
                *error = "Cannot create " + path.string();
            return false;
        }
        return true;
    }
    return readTextLines(path, lines, error);
}

bool SaveDatabase(const std::filesystem::path &path, const DatabaseList &lines, std::string *error)
{
    return writeFileAtomically(path, joinCrLf(lines), error);
}

int FindGameLine(const DatabaseList &lines, std::string_view romname)
{
    // The bars at both ends stop a part of a name from matching: "|pac|" is not found in
    // "|pacman|".
    const std::string key = SetNameKey(romname);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (SetNameField(lines[i]).find(key) != std::string_view::npos)
            return static_cast<int>(i);
    }
    return -1;
}

int UpdateGameLine(DatabaseList &lines, const Tgameinfo &game)
{
    const int index = FindGameLine(lines, game.romname);
    if (index < 0)
        return -1;
    std::string &line = lines[static_cast<std::size_t>(index)];
    // The record's own availability is ignored: a line starting with "1|" keeps that even when the
    // record says "0".
    line = line.substr(0, 2) + FormatGameLine(game);
    return index;
}

} // namespace kestrune
