#pragma once

#include "core/options/emulatorconfiguration.h"
#include "core/options/emulatorfolders.h"
#include "core/options/optionset.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kestrune {

// What the ini reader and writer need to know besides the option set: which file, the
// front-end folder (recording file names and mame.ini are relative to it) and the user's
// decimal separator, which only the hundredths labels and the reading of numbers depend on.
struct OptionsContext
{
    OptionsTarget target = OptionsTarget::Defaults;
    std::string frontDir; // ends with the platform's separator
    std::string romname;  // the selected game, for OptionsTarget::Game
    char decimalSeparator = '.';
    // The installed emulator as far as it could be asked (nothing: an emulator not asked yet).
    std::shared_ptr<const EmulatorInstallation> installation;
};

// mame.ini in the front-end folder.
std::filesystem::path MameIniPath(std::string_view frontDir);

// The game's own file, romname.ini in the ini folder; nullopt when the name is not made of
// letters, digits and '_', so that a name from the machine list never reaches outside that
// folder nor names another file.
std::optional<std::filesystem::path> GameIniPath(std::string_view iniFolder, std::string_view romname);

// The file the target names: mame.ini for the defaults, the game's file otherwise.
std::optional<std::filesystem::path> EmulatorIniPath(const OptionsContext &context, const EmulatorFolders &folders);

// Why a game's name cannot name its ini file.
std::string GameNameRefusal(std::string_view romname);

} // namespace kestrune
