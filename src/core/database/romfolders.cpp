#include "core/database/romaudit.h"

#include "core/options/inilinevalue.h"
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

} // namespace

std::vector<std::string> ReadRomFolders(InitFlow flow, const std::filesystem::path &frontDir, std::string_view rompathValue)
{
    const std::string defaultFolder = withSeparator((frontDir / "roms").string());
    if (flow == InitFlow::Wizard)
        return {defaultFolder};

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
    // The value is quoted or not; either way the pieces between the quotes and the ";" are the
    // folders.
    const std::string_view body = unquoted(value);

    std::vector<std::string> folders;
    for (std::string_view piece : splitView(body, ';')) {
        // An empty piece would name the file system's root; the emulator skips it as well. One
        // holding a NUL byte would reach the system as another folder: it is no folder at all.
        if (!isUsablePathText(piece))
            continue;
        folders.push_back(folderFromPiece(piece, frontDir));
    }
    if (folders.empty())
        folders.push_back(defaultFolder);
    return folders;
}

} // namespace kestrune
