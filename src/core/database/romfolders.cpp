#include "core/database/romaudit.h"

#include "core/options/inilinevalue.h"
#include "core/options/searchlist.h"
#include "core/text/textfile.h"
#include "core/text/textutil.h"

#include <filesystem>

namespace kestrune {

namespace {

constexpr char Separator = std::filesystem::path::preferred_separator;

std::string withSeparator(std::string folder)
{
    folder += Separator;
    return folder;
}

// A folder of the emulator's search path as the emulator itself would see it: relative folders
// are relative to the front-end folder, where every emulator run starts.
std::string folderFromPiece(std::string_view piece, const std::filesystem::path &frontDir)
{
    const std::filesystem::path path{std::string(piece)};
    if (path.is_relative())
        return withSeparator((frontDir / path).string());
    return withSeparator(std::string(piece));
}

bool holdsRomArchives(const std::filesystem::path &folder)
{
    std::error_code ec;
    std::filesystem::directory_iterator entries(folder, ec);
    if (ec)
        return false;
    for (const auto &entry : entries) {
        const std::string extension = toLowerAscii(entry.path().extension().string());
        if ((extension == ".zip" || extension == ".7z") && entry.is_regular_file(ec))
            return true;
    }
    return false;
}

} // namespace

std::vector<std::string> WizardRomFolders(const std::filesystem::path &frontDir, std::string_view installedRompath)
{
    const std::string ownFolder = withSeparator((frontDir / "roms").string());
    if (holdsRomArchives(frontDir / "roms"))
        return {ownFolder};
    std::vector<std::string> installed;
    for (const std::string &piece : SplitSearchList(installedRompath)) {
        // Relative folders of the installed emulator are relative to wherever it was started:
        // nothing to find them by.
        if (std::filesystem::path(piece).is_relative() || !holdsRomArchives(piece))
            continue;
        installed.push_back(withSeparator(piece));
    }
    if (installed.empty())
        return {ownFolder};
    return installed;
}

std::string RompathOfFolders(const std::vector<std::string> &folders)
{
    std::string rompath;
    for (std::string folder : folders) {
        while (folder.size() > 1 && folder.back() == Separator)
            folder.pop_back();
        if (!rompath.empty())
            rompath += ';';
        rompath += folder;
    }
    return rompath;
}

std::vector<std::string> ReadRomFolders(InitFlow flow, const std::filesystem::path &frontDir, std::string_view rompathValue)
{
    const std::string defaultFolder = withSeparator((frontDir / "roms").string());
    if (flow == InitFlow::Wizard)
        return WizardRomFolders(frontDir, rompathValue);

    std::vector<std::string> lines;
    if (!readTextLines(frontDir / "mame.ini", lines))
        return {};
    std::string value(rompathValue);
    for (const std::string &line : lines) {
        if (line.compare(0, 3, "rom") == 0) {
            value = IniLineValue(line);
            break;
        }
    }
    // Quoted or not, with variables or not: the folders are the pieces the emulator takes.
    // An empty piece would name the file system's root (the emulator skips it as well), one with a
    // NUL byte another folder: the search list drops both.
    std::vector<std::string> folders;
    for (const std::string &piece : SplitSearchList(value))
        folders.push_back(folderFromPiece(piece, frontDir));
    if (folders.empty())
        folders.push_back(defaultFolder);
    return folders;
}

} // namespace kestrune
