/*
 * Chooses the ini file that the options are read from and written to. The defaults need only the
 * front-end folder, while a game needs the ini folder and a name that passes isSetName.
 */
#include "core/options/optionscontext.h"

#include "core/text/textutil.h"

namespace kestrune {

std::filesystem::path MameIniPath(std::string_view frontDir)
{
    return std::filesystem::path(std::string(frontDir)) / "mame.ini";
}

std::optional<std::filesystem::path> GameIniPath(std::string_view iniFolder, std::string_view romname)
{
    // Must come before the join: the path operator / drops the left folder when the right side is
    // absolute.
    if (!isSetName(romname))
        return std::nullopt;
    return std::filesystem::path(std::string(iniFolder)) / (std::string(romname) + ".ini");
}

std::optional<std::filesystem::path> EmulatorIniPath(const OptionsContext &context, const EmulatorFolders &folders)
{
    if (context.target == OptionsTarget::Defaults)
        return MameIniPath(context.frontDir);
    return GameIniPath(folders.inipath, context.romname);
}

std::string GameNameRefusal(std::string_view romname)
{
    return "The game name '" + std::string(romname) +
        "' is not made of letters, digits and _ only, so it cannot name an ini file.";
}

} // namespace kestrune
