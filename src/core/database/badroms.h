#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace kestrune {

// What happened to one listed archive when the bad ROMs were moved into quarantine. An archive
// found in several ROM folders gives one outcome per copy.
struct BadRomMove
{
    enum class Outcome {
        Moved,    // moved from folder into the quarantine folder
        NotFound, // in no ROM folder: a clone kept inside its parent's archive
        Failed,   // there, but it could not be moved; error says why
    };

    std::string entry; // the archive's file name, "<set>.zip"
    Outcome outcome = Outcome::NotFound;
    std::string folder;
    std::filesystem::path destination;
    std::string error;
};

// The quarantine folder for bad ROM archives: "badroms" in the front-end folder.
std::filesystem::path BadRomsFolder(const std::filesystem::path &frontDir);

// The folders the move searches, without a trailing separator: the rompath line of the
// front-end folder's mame.ini (quotes dropped, split at ";"), the front-end folder's "roms"
// when there is no mame.ini, and none when mame.ini has no rompath line. Relative folders are
// relative to the front-end folder.
std::vector<std::string> ReadBadRomFolders(const std::filesystem::path &frontDir);

// The same from another ini file of the front-end folder (the emulator's own, named after its
// file): its first rompath line, the folder's "roms" when the file does not exist.
std::vector<std::string> ReadRomFolders(const std::filesystem::path &frontDir, const std::string &iniName);

// Moves every entry found in folders into quarantine (created when missing), each copy of it.
// A name already taken in quarantine gets " (2)", " (3)", … before its extension, so that a
// second copy never replaces the first. Moves across file systems copy and then remove.
std::vector<BadRomMove> MoveBadRoms(const std::vector<std::string> &entries, const std::vector<std::string> &folders,
                                    const std::filesystem::path &quarantine);

// The move between two file systems: the file is copied under a temporary name in the target's
// folder (see temporaryFileName), flushed, renamed to its name there once it is whole, and only
// then removed where it was. Killed at any moment, the target folder holds either no new file of
// that name or the whole one, and the original stays until the copy is whole. A failure removes
// the copy, and a copy whose original cannot be removed goes again, so that a failure never
// leaves two archives or none.
std::error_code MoveFileByCopy(const std::filesystem::path &from, const std::filesystem::path &to);

} // namespace kestrune
