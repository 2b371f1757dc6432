#pragma once

#include "core/database/gameinfo.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kestrune {

// The database list: every line of ini/kestrune.dat in file order, the single copy of the
// database while the program runs.
using DatabaseList = std::vector<std::string>;

// ini/kestrune.dat below the front-end folder.
std::filesystem::path DatabasePath(const std::filesystem::path &frontDir);

// Creates an empty file when none exists, then reads every line. Returns false with an error
// text when the file can neither be created nor read; the list is then empty.
bool LoadDatabase(const std::filesystem::path &path, DatabaseList &lines, std::string *error = nullptr);

// Replaces the file with the list, one line each with CR LF, atomically: on failure the old
// file stays whole and the error text says why.
bool SaveDatabase(const std::filesystem::path &path, const DatabaseList &lines, std::string *error = nullptr);

// Writes the record back into the first line whose set name matches, keeping that line's own
// availability flag and separator. Returns the line's index, or -1 when no line matched.
int UpdateGameLine(DatabaseList &lines, const Tgameinfo &game);

// Index of the game's line, or -1.
int FindGameLine(const DatabaseList &lines, std::string_view romname);

} // namespace kestrune
