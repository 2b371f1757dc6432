#pragma once

#include "core/database/gameinfo.h"
#include "core/emulator/emulatorstartupinfo.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kestrune {

// What one main window remembers between the start of a game and the emulator's end.
struct LaunchState
{
    bool recordRequested = false; // set by the record commands, used by the next start attempt
    bool playbackRunning = false; // the running emulator plays a recording back: no play time
    std::string launchArguments;  // the game part of the command line, also the console title
    std::uint32_t launchStartTick = 0;
};

// The plain and recording command text: the quoted emulator name, a blank, the extra command
// line as the user typed it, a blank and the game part. An empty extra command line leaves two
// blanks, which is what the user has always seen in the console title.
std::string GameCommandLine(std::string_view mamefile, std::string_view extraCommandLine, std::string_view launchArguments);

// The game part of a start: the set name, then the software item when one is started on the
// machine, with " -rec " and the set name again when recording.
std::string StartArguments(std::string_view romname, bool record, std::string_view software = {});

// The playback command text: the quoted emulator name directly followed by the game part,
// " -playback " and the recording's name. The extra command line is not used.
std::string PlaybackArguments(std::string_view recordingName);
std::string PlaybackCommandLine(std::string_view mamefile, std::string_view launchArguments);

// played after a start: (played + 1) modulo 65536 as decimal text; nullopt when played is not a
// decimal number (the start then stops).
std::optional<std::string> IncrementPlayed(std::string_view played);

// Hours, minutes and seconds, each with at least two digits, joined by ':'; milliseconds below
// a whole second are dropped. 100 hours and more keep all their hour digits.
std::string FormatPlayTime(std::uint64_t milliseconds);

// The play time of a text written by FormatPlayTime, read by splitting at the colons so that
// any number of hour digits reads back exactly; failing that, by the fixed positions of the
// older two-digit form (hours in characters 1-2, minutes in 4-5, seconds in 7-8, whatever
// stands between and after them). nullopt when neither reads.
std::optional<std::uint64_t> ParsePlayTime(std::string_view text);

// The outcome of adding a run to a game's play time.
struct PlayTimeSum
{
    std::string playtime; // the new text; the stored text unchanged when it could not be read
    bool readable = true; // false: the stored text is kept, nothing was added, and the player
                          // should be told which game's play time could not be read
};

// The new playtime after a run of elapsed milliseconds. A playtime that cannot be read is kept
// as it is: counting it as zero would replace the player's total by this one run.
PlayTimeSum SumPlayTime(std::string_view playtime, std::uint64_t elapsedMilliseconds);
// SumPlayTime's text alone.
std::string AddPlayTime(std::string_view playtime, std::uint64_t elapsedMilliseconds);

// Milliseconds of the monotonic clock, wrapping at 32 bits; the difference of two ticks taken
// as an unsigned 32-bit number is the time between them.
std::uint32_t TickCount();
std::uint32_t TicksBetween(std::uint32_t start, std::uint32_t now);

// The file whose window line decides the console's show state: the game's own ini in the ini
// folder when it exists, otherwise mame.ini. nullopt for a set name that is no plain file name.
std::optional<std::filesystem::path> WindowOptionFile(std::string_view frontDir, std::string_view iniFolder,
                                                      std::string_view romname);

} // namespace kestrune
