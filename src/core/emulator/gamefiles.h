#pragma once

#include "core/database/gamedatabase.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// The emulator's own ini file for its file name: a trailing ".exe" dropped, then ".ini"
// ("mame" gives "mame.ini", "mamep.exe" gives "mamep.ini"). Empty for an empty name.
std::string EmulatorIniName(std::string_view emulatorFile);

// The folders "Move Rom File To ..." searches, in order: the first rompath line of the emulator's
// own ini file in the front-end folder (quotes dropped, split at ";"), or the front-end folder's
// "roms" when that file does not exist. Empty pieces are skipped: joined with a file name they
// would point below the file system's root. Relative folders are relative to the front-end folder.
std::vector<std::string> ReadMoveRomFolders(const std::filesystem::path &frontDir, std::string_view emulatorFile);

// Marks the game as missing: the first line holding "|setName|" gets availability "1" and status
// "2" ("Rom not found"), its other fields kept. False when no line holds the name.
bool MarkGameMissing(DatabaseList &lines, std::string_view setName);

// Whether any of the ROM folders holds the set's archive (<set>.zip); a folder that cannot be
// read holds none.
bool RomArchiveInFolders(const std::vector<std::string> &folders, std::string_view setName);

// The stored ROM count ("good/total", the "roms" setting) after the archive of a game was moved
// away: one good game fewer when the game counted as good (its status not "2" to "6"). A value
// not of that form is kept as it is.
std::string RomsSettingAfterMove(std::string_view roms, std::string_view previousStatus);

// The verb in front of the delete confirmations ("Delete pacman.inp ?") for a language index of
// the Language menu; English for an index outside 0-9.
std::string_view DeleteConfirmPrefix(int languageIndex);

// Whether "Move Rom File To ..." is offered for a game's status code. The Game menu and the list's
// pop-up menu differ: the Game menu refuses "1" (no good dump known) and allows "4" (missing disk),
// the pop-up the other way round.
bool MoveRomAllowedInGameMenu(std::string_view status);
bool MoveRomAllowedInPopup(std::string_view status);

} // namespace kestrune
