#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrune {

// The name of a game's recording in the input folder: romname.inp as older emulators wrote it,
// or the bare romname that current ones write after -rec. nullopt when neither exists or the
// set name is no plain file name.
std::optional<std::string> FindRecording(std::string_view inputFolder, std::string_view romname);

} // namespace kestrune
