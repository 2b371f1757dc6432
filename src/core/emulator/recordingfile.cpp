#include "core/emulator/recordingfile.h"

#include "core/text/textutil.h"

#include <filesystem>

namespace kestrune {

std::optional<std::string> FindRecording(std::string_view inputFolder, std::string_view romname)
{
    if (inputFolder.empty() || !isSetName(romname))
        return std::nullopt;
    const std::filesystem::path folder{std::string(inputFolder)};
    std::error_code ec;
    for (std::string name : {std::string(romname) + ".inp", std::string(romname)})
        if (std::filesystem::is_regular_file(folder / name, ec))
            return name;
    return std::nullopt;
}

} // namespace kestrune
