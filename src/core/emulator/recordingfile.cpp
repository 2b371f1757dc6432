/*
 * Finds a game's recording and keeps a small side file next to it that names the software item in
 * use. KeepRecordingSoftware writes or removes that file before a recording, and RecordedSoftware
 * reads it back for playback. Both build the path through RecordingSoftwareName and apply the same
 * name check, so what one writes passes the other's name and size limits. The disk holds the only
 * state.
 */
#include "core/emulator/recordingfile.h"

#include "core/text/textfile.h"
#include "core/text/textutil.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace kestrune {

std::optional<std::string> FindRecording(std::string_view inputFolder, std::string_view romname)
{
    if (inputFolder.empty() || !isSetName(romname))
        return std::nullopt;
    const std::filesystem::path folder{std::string(inputFolder)};
    std::error_code ec;
    // When both files exist, the .inp one wins because it is tried first.
    for (std::string name : {std::string(romname) + ".inp", std::string(romname)})
        if (std::filesystem::is_regular_file(folder / name, ec))
            return name;
    return std::nullopt;
}

namespace {

// Software item names are short (the lists' longest is about twenty characters): a longer one
// is neither written nor read, and a side file of more than a few lines is not read at all.
constexpr std::size_t MaxItemLength = 64;
// An item of 64 characters with its line end takes 66 bytes, well within this size.
constexpr std::uintmax_t MaxSideFileSize = 256;

bool itemName(std::string_view item)
{
    return item.size() <= MaxItemLength && isSetName(item);
}

} // namespace

std::string RecordingSoftwareName(std::string_view romname)
{
    return std::string(romname) + ".software";
}

bool KeepRecordingSoftware(std::string_view inputFolder, std::string_view romname, std::string_view item,
                           std::string *error)
{
    if (inputFolder.empty() || !isSetName(romname) || (!item.empty() && !itemName(item))) {
        if (error)
            *error = "not a plain set name";
        return false;
    }
    const std::filesystem::path file = std::filesystem::path(std::string(inputFolder)) / RecordingSoftwareName(romname);
    if (!item.empty()) {
        std::error_code ec;
        // A failure here is not looked at, because the write that follows fails too if the folder
        // is not there.
        std::filesystem::create_directories(file.parent_path(), ec);
        return writeFileAtomically(file, std::string(item) + "\r\n", error);
    }
    std::error_code ec;
    // Removing a file that does not exist sets no error, so a plain recording without an earlier
    // side file succeeds.
    std::filesystem::remove(file, ec);
    if (ec && error)
        *error = ec.message();
    return !ec;
}

std::optional<std::string> RecordedSoftware(std::string_view inputFolder, std::string_view romname,
                                            const std::function<bool(std::string_view item)> &offered)
{
    if (inputFolder.empty() || !isSetName(romname))
        return std::nullopt;
    const std::filesystem::path file = std::filesystem::path(std::string(inputFolder)) / RecordingSoftwareName(romname);
    std::error_code ec;
    // ec is tested last because file_size sets it too, for instance when the file disappears after
    // the first check.
    if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) > MaxSideFileSize || ec)
        return std::nullopt;
    std::vector<std::string> lines;
    if (!readTextLines(file, lines) || lines.empty())
        return std::nullopt;
    const std::string item(trimBlanks(lines.front()));
    // The order matters: offered sees only well-formed names, and an empty std::function is caught
    // before the call, which would throw.
    if (!itemName(item) || !offered || !offered(item))
        return std::nullopt;
    return item;
}

} // namespace kestrune
