#include "core/emulator/gamefiles.h"

#include "core/options/inilinevalue.h"
#include "core/text/textfile.h"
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
    if (stem.size() > 4 && equalsNoCase(stem.substr(stem.size() - 4), ".exe"))
        stem.remove_suffix(4);
    return std::string(stem) + ".ini";
}

std::vector<std::string> ReadMoveRomFolders(const fs::path &frontDir, std::string_view emulatorFile)
{
    const std::string iniName = EmulatorIniName(emulatorFile);
    std::error_code ec;
    if (iniName.empty() || !isPlainFileName(iniName) || !fs::is_regular_file(frontDir / iniName, ec))
        return {(frontDir / "roms").string()};

    std::vector<std::string> lines;
    readTextLines(frontDir / iniName, lines);
    std::string value;
    for (const std::string &line : lines) {
        if (line.compare(0, 7, "rompath") == 0) {
            value = IniLineValue(line);
            break;
        }
    }
    if (!value.empty() && value.front() == '"')
        value = value.size() >= 2 ? value.substr(1, value.size() - 2) : std::string();

    std::vector<std::string> folders;
    for (std::string_view piece : splitView(value, ';')) {
        if (piece.empty())
            continue;
        const fs::path folder{std::string(piece)};
        folders.push_back(folder.is_relative() ? (frontDir / folder).string() : std::string(piece));
    }
    return folders;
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
    if (!status.data() || status.data() < begin || status.data() > begin + line.size()) {
        Tgameinfo game = ParseGameLine(line);
        game.status = "2";
        line = "1" + (line.size() > 1 ? line.substr(1, 1) : std::string("|")) + FormatGameLine(game);
        return true;
    }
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
