#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kestrune {

// The name of a game's recording in the input folder: romname.inp as older emulators wrote it,
// or the bare romname that current ones write after -rec. nullopt when neither exists or the
// set name is no plain file name.
std::optional<std::string> FindRecording(std::string_view inputFolder, std::string_view romname);

// The side file beside a game's recording that names the software item it was recorded with:
// romname.software in the input folder (set names hold no dot, so no recording is named so).
std::string RecordingSoftwareName(std::string_view romname);

// Notes, before a recording run, which item the recording is made with: the side file written
// atomically with the item, or removed for a recording of the plain machine, whose playback
// then starts the machine alone. False (with the reason) when the file could not be written or
// removed, or the set name or item is no plain name.
bool KeepRecordingSoftware(std::string_view inputFolder, std::string_view romname, std::string_view item,
                           std::string *error = nullptr);

// The item a playback of the game's recording starts the machine with: the side file's one
// line when it is a set name and offered says the machine's lists hold it. nullopt (the plain
// machine) without a side file, for anything else in it, or for an unknown item.
std::optional<std::string> RecordedSoftware(std::string_view inputFolder, std::string_view romname,
                                            const std::function<bool(std::string_view item)> &offered);

} // namespace kestrune
