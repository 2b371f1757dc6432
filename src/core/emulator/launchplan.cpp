/*
 * Builds the texts that start an emulator and does the bookkeeping around a run. The game part
 * comes from StartArguments or PlaybackArguments, and the matching command line function puts the
 * quoted emulator name in front of it. After a start the play counter goes up by one; after the
 * run, the time between two ticks can be added to the stored play time. Apart from the clock and
 * one file check, results depend on the arguments alone.
 */
#include "core/emulator/launchplan.h"

#include "core/options/optionscontext.h"
#include "core/text/strictconversion.h"

#include <chrono>

namespace kestrune {

std::string GameCommandLine(std::string_view mamefile, std::string_view extraCommandLine, std::string_view launchArguments)
{
    std::string text = "\"";
    text += mamefile;
    text += "\" ";
    text += extraCommandLine;
    text += ' ';
    text += launchArguments;
    return text;
}

std::string StartArguments(std::string_view romname, bool record, std::string_view software)
{
    std::string text(romname);
    if (!software.empty()) {
        text += ' ';
        text += software;
    }
    // The recording is named after the set, not the software item: set "abc" with item "xy" gives
    // "abc xy -rec abc".
    if (record) {
        text += " -rec ";
        text += romname;
    }
    return text;
}

std::string PlaybackArguments(std::string_view recordingName)
{
    return " -playback " + std::string(recordingName);
}

std::string PlaybackCommandLine(std::string_view mamefile, std::string_view launchArguments)
{
    // No blank is added here because the text from PlaybackArguments already begins with one.
    return "\"" + std::string(mamefile) + "\"" + std::string(launchArguments);
}

std::optional<std::string> IncrementPlayed(std::string_view played)
{
    const auto value = parseDecimal(played);
    if (!value)
        return std::nullopt;
    // The remainder of a negative number is negative in C++, so 65536 is added before the second
    // modulo. 65535 gives 0, and -5 gives 65532.
    const long long next = ((*value % 65536) + 1 + 65536) % 65536;
    return std::to_string(next);
}

std::string FormatPlayTime(std::uint64_t milliseconds)
{
    const auto twoDigits = [](std::uint64_t n) { return n < 10 ? "0" + std::to_string(n) : std::to_string(n); };
    // 3725999 ms splits into 1 hour, 2 minutes and 5 seconds and gives "01:02:05"; the last 999 ms
    // are lost.
    const std::uint64_t hours = milliseconds / 3600000;
    const std::uint64_t minutes = (milliseconds % 3600000) / 60000;
    const std::uint64_t seconds = (milliseconds % 60000) / 1000;
    return twoDigits(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(seconds);
}

namespace {

std::optional<std::uint64_t> playTimeByColons(std::string_view text)
{
    std::uint64_t parts[3] = {0, 0, 0};
    std::size_t part = 0;
    bool digits = false;
    for (char c : text) {
        if (c == ':') {
            // A colon needs at least one digit before it. Refusing the third colon also keeps part
            // within the array.
            if (!digits || ++part > 2)
                return std::nullopt;
            digits = false;
        } else if (c >= '0' && c <= '9') {
            // Checked before the next digit goes in, so a part stays below about 10^12 and the
            // hours times 3600000 still fit in 64 bits.
            if (parts[part] > 100000000000ULL)
                return std::nullopt;
            parts[part] = parts[part] * 10 + static_cast<unsigned>(c - '0');
            digits = true;
        } else {
            return std::nullopt;
        }
    }
    if (part != 2 || !digits)
        return std::nullopt;
    // Minutes and seconds above 59 are accepted and simply add up: "00:90:00" is 5400000 ms.
    return parts[0] * 3600000 + parts[1] * 60000 + parts[2] * 1000;
}

std::optional<std::uint64_t> playTimeByPositions(std::string_view text)
{
    if (text.size() < 8)
        return std::nullopt;
    std::uint64_t parts[3] = {0, 0, 0};
    for (std::size_t i = 0; i < 3; ++i) {
        // Digit pairs start at offsets 0, 3 and 6, which is why eight characters are required.
        // "01.02.05" reads as 3725000 ms.
        for (std::size_t at = i * 3; at < i * 3 + 2; ++at) {
            const char c = text[at];
            if (c < '0' || c > '9')
                return std::nullopt;
            parts[i] = parts[i] * 10 + static_cast<unsigned>(c - '0');
        }
    }
    return parts[0] * 3600000 + parts[1] * 60000 + parts[2] * 1000;
}

} // namespace

std::optional<std::uint64_t> ParsePlayTime(std::string_view text)
{
    // The colon form goes first because the fixed positions can only hold two hour digits.
    if (const auto total = playTimeByColons(text))
        return total;
    return playTimeByPositions(text);
}

PlayTimeSum SumPlayTime(std::string_view playtime, std::uint64_t elapsedMilliseconds)
{
    const auto stored = ParsePlayTime(playtime);
    if (!stored)
        return {std::string(playtime), false};
    // The stored text holds whole seconds, so each run loses its own part of a second: 1999 ms
    // adds 1 second.
    return {FormatPlayTime(*stored + elapsedMilliseconds), true};
}

std::string AddPlayTime(std::string_view playtime, std::uint64_t elapsedMilliseconds)
{
    return SumPlayTime(playtime, elapsedMilliseconds).playtime;
}

std::uint32_t TickCount()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

std::uint32_t TicksBetween(std::uint32_t start, std::uint32_t now)
{
    // Unsigned subtraction stays right across one wrap: start 0xFFFFFFF0 and now 0x10 give 32. A
    // run of 2^32 ms (about 49.7 days) or more comes out too short.
    return now - start;
}

std::optional<std::filesystem::path> WindowOptionFile(std::string_view frontDir, std::string_view iniFolder,
                                                      std::string_view romname)
{
    const auto gameIni = GameIniPath(iniFolder, romname);
    if (!gameIni)
        return std::nullopt;
    std::error_code ec;
    // Without an ini folder, or when the check fails, the choice falls to mame.ini. The set name
    // has been checked by then, so a bad one gives nullopt in either case.
    if (!iniFolder.empty() && std::filesystem::is_regular_file(*gameIni, ec))
        return gameIni;
    return MameIniPath(frontDir);
}

} // namespace kestrune
