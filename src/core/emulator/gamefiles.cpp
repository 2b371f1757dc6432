/*
 * Works out the names, settings and database edits that go with moving or deleting a game's files.
 * The emulator's file name leads to its ini name, which in turn leads to the ROM folders, and that
 * list can be searched for a set's archive. MarkGameMissing edits the game's line in place, while
 * RomsSettingAfterMove needs the status the game had before that edit. No state is kept between
 * calls.
 */
#include "core/emulator/gamefiles.h"

#include "core/database/badroms.h"
#include "core/text/strictconversion.h"
#include "core/text/textutil.h"

#include <array>
#include <system_error>

namespace kestrune {

namespace fs = std::filesystem;

std::string EmulatorIniName(std::string_view emulatorFile)
{
    if (emulatorFile.empty())
        return {};
    std::string_view stem = emulatorFile;
    // Only a name longer than the extension loses it: "mame.EXE" gives "mame.ini", while a bare
    // ".exe" gives ".exe.ini".
    if (stem.size() > 4 && equalsNoCase(stem.substr(stem.size() - 4), ".exe"))
        stem.remove_suffix(4);
    return std::string(stem) + ".ini";
}

std::vector<std::string> ReadMoveRomFolders(const fs::path &frontDir, std::string_view emulatorFile)
{
    return ReadRomFolders(frontDir, EmulatorIniName(emulatorFile));
}

bool RomArchiveInFolders(const std::vector<std::string> &folders, std::string_view setName)
{
    if (!isSetName(setName))
        return false;
    const std::string archive = std::string(setName) + ".zip";
    for (const std::string &folder : folders) {
        std::error_code ec;
        // An empty folder is passed over because the archive name alone would be looked up in the
        // current directory. With the error_code a failed check counts as false instead of
        // throwing.
        if (!folder.empty() && fs::is_regular_file(fs::path(folder) / archive, ec))
            return true;
    }
    return false;
}

std::string RomsSettingAfterMove(std::string_view roms, std::string_view previousStatus)
{
    // Anything but a single character from 2 to 6 counts as good, even an empty status.
    const bool wasGood = !(previousStatus.size() == 1 && previousStatus[0] >= '2' && previousStatus[0] <= '6');
    const std::size_t slash = roms.find('/');
    if (!wasGood || slash == std::string_view::npos)
        return std::string(roms);
    const auto good = parseDecimal(roms.substr(0, slash));
    const auto total = parseDecimal(roms.substr(slash + 1));
    // A count already at 0 is left alone, so it never goes negative. "120/300" with previous
    // status "0" becomes "119/300".
    if (!good || !total || *good < 1)
        return std::string(roms);
    return std::to_string(*good - 1) + "/" + std::to_string(*total);
}

bool MarkGameMissing(DatabaseList &lines, std::string_view setName)
{
    const int index = FindGameLine(lines, setName);
    if (index < 0)
        return false;
    std::string &line = lines[static_cast<std::size_t>(index)];
    // Only the flag and the status change: the other fields stay byte for byte, even those that
    // a parse and format round trip would shorten (a year of more than four characters).
    const GameLineFields fields = SplitGameLine(line);
    const std::string_view status = fields[static_cast<std::size_t>(LineField::Status)];
    const char *begin = line.data();
    // Without a status view inside the line there is no position to cut at, so the line is rebuilt
    // from its parsed fields.
    if (!status.data() || status.data() < begin || status.data() > begin + line.size()) {
        Tgameinfo game = ParseGameLine(line);
        game.status = "2";
        line = "1" + (line.size() > 1 ? line.substr(1, 1) : std::string("|")) + FormatGameLine(game);
        return true;
    }
    // The view's distance from the line's start is the cut position. Everything from there on is
    // dropped, so the other fields survive only as long as the status comes last.
    line.resize(static_cast<std::size_t>(status.data() - begin));
    line += '2';
    line[0] = '1';
    return true;
}

std::string_view DeleteConfirmPrefix(int languageIndex)
{
    static constexpr std::array<std::string_view, 10> prefixes{
        "Delete ",      // English
        "Verwijder ",   // Dutch
        "Lösche ",      // German
        "Effacer le ",  // French
        "Elimina ",     // Italian
        "删除 ",        // Chinese
        "Eliminar ",    // Spanish
        "Удалить ",     // Russian
        "Διαγραφή ",    // Greek
        "Ta bort ",     // Swedish
    };
    if (languageIndex < 0 || languageIndex >= static_cast<int>(prefixes.size()))
        return prefixes[0];
    return prefixes[static_cast<std::size_t>(languageIndex)];
}

bool MoveRomAllowedInGameMenu(std::string_view status)
{
    return status != "3" && status != "2" && status != "1";
}

bool MoveRomAllowedInPopup(std::string_view status)
{
    return status != "3" && status != "2" && status != "4";
}

} // namespace kestrune
