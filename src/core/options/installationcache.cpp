/*
 * Turns what the installed emulator reported about its options into a text stamped with the
 * identity of the emulator's file, and back again. IdentifyEmulatorFile takes the stamp from the
 * path, size and time of change; ParseInstallationCache accepts a text only when its stamp equals
 * the current one, so a replaced emulator gives no result. Loading and saving the text is left to
 * the caller.
 */
#include "core/options/installationcache.h"

#include "core/text/textutil.h"

#include <chrono>
#include <system_error>

namespace kestrune {

namespace {

constexpr std::string_view kHeader = "# Kestrune: the installed emulator's options";
constexpr std::string_view kInstalledMark = "[installed]";
constexpr std::string_view kDefaultsMark = "[defaults]";

// Writes one "key value" line per entry, for ParseShowConfig to read back. Line breaks are taken
// out of the value, so it cannot spill into a line that looks like another key or a mark.
void appendConfiguration(std::string &text, const EmulatorConfiguration &configuration)
{
    for (const auto &[key, value] : configuration.entries()) {
        text += key;
        text += ' ';
        text += withoutLineBreaks(value);
        text += '\n';
    }
}

} // namespace

std::optional<EmulatorFileIdentity> IdentifyEmulatorFile(const std::filesystem::path &emulator)
{
    std::error_code ec;
    // Links are resolved, so pointing a link at another emulator changes the identity. A missing
    // file sets the error code and gives no identity.
    const std::filesystem::path file = std::filesystem::canonical(emulator, ec);
    if (ec || !std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    EmulatorFileIdentity identity;
    identity.path = file.string();
    identity.size = std::filesystem::file_size(file, ec);
    if (ec)
        return std::nullopt;
    const auto changed = std::filesystem::last_write_time(file, ec);
    if (ec)
        return std::nullopt;
    // Counted from the file clock's own epoch, so the number serves for comparison and not as a
    // calendar time.
    identity.changed = std::chrono::duration_cast<std::chrono::nanoseconds>(changed.time_since_epoch()).count();
    return identity;
}

std::filesystem::path InstallationCachePath(const std::filesystem::path &frontDir)
{
    return frontDir / "ini" / "emulatoroptions.txt";
}

// The first four lines must match the text that ParseInstallationCache expects, character for
// character.
std::string InstallationCacheText(const EmulatorFileIdentity &identity, const EmulatorInstallation &installation)
{
    std::string text(kHeader);
    text += "\nfile ";
    text += withoutLineBreaks(identity.path);
    text += "\nsize " + std::to_string(identity.size);
    text += "\nchanged " + std::to_string(identity.changed) + "\n";
    text += kInstalledMark;
    text += '\n';
    appendConfiguration(text, installation.installed);
    text += kDefaultsMark;
    text += '\n';
    appendConfiguration(text, installation.defaults);
    return text;
}

std::optional<EmulatorInstallation> ParseInstallationCache(std::string_view text, const EmulatorFileIdentity &identity)
{
    // The marks stand on lines of their own; the identity lines come before the first.
    const std::size_t installedAt = text.find("\n" + std::string(kInstalledMark) + "\n");
    const std::size_t defaultsAt = text.find("\n" + std::string(kDefaultsMark) + "\n");
    if (!text.starts_with(kHeader) || installedAt == std::string_view::npos || defaultsAt == std::string_view::npos
        || defaultsAt < installedAt)
        return std::nullopt;
    const std::string expected = std::string(kHeader) + "\nfile " + withoutLineBreaks(identity.path) + "\nsize "
        + std::to_string(identity.size) + "\nchanged " + std::to_string(identity.changed) + "\n";
    // The + 1 takes in the line break before the mark, with which the expected text also ends.
    if (text.substr(0, installedAt + 1) != expected)
        return std::nullopt;
    // The 2 covers the line breaks before and after the mark: "[installed]" has 11 characters, so
    // a match at 100 puts the first entry at 113.
    const std::size_t installedStart = installedAt + kInstalledMark.size() + 2;
    EmulatorInstallation installation;
    installation.installed = ParseShowConfig(text.substr(installedStart, defaultsAt + 1 - installedStart));
    installation.defaults = ParseShowConfig(text.substr(defaultsAt + kDefaultsMark.size() + 2));
    // Installed options are required, while an empty defaults part is accepted.
    if (installation.installed.empty())
        return std::nullopt;
    return installation;
}

} // namespace kestrune
