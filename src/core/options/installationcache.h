#pragma once

#include "core/options/emulatorconfiguration.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kestrune {

// Which emulator file the cache speaks of: the file a link leads to, its size and its time of
// change. Installing another version changes at least one of them.
struct EmulatorFileIdentity
{
    std::string path;
    std::uintmax_t size = 0;
    std::int64_t changed = 0;

    bool operator==(const EmulatorFileIdentity &) const = default;
};

std::optional<EmulatorFileIdentity> IdentifyEmulatorFile(const std::filesystem::path &emulator);

// The cache kept beside the game database: the emulator's options are asked once per file.
std::filesystem::path InstallationCachePath(const std::filesystem::path &frontDir);

// The cache's text: the identity, then the installed configuration and the built-in defaults,
// each as the emulator printed them (key, blank, value).
std::string InstallationCacheText(const EmulatorFileIdentity &identity, const EmulatorInstallation &installation);

// The installation a cache text holds when it was written for this identity; nothing when it
// speaks of another file or is not a cache at all.
std::optional<EmulatorInstallation> ParseInstallationCache(std::string_view text, const EmulatorFileIdentity &identity);

} // namespace kestrune
