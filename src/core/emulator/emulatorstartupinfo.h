#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// How the emulator's console window is asked to appear.
enum class ShowState { hidden, minimized, maximized, normal };

// The console and window settings handed to the emulator's process at every start. It keeps its
// values from one start to the next; each event below changes only the fields it names.
struct EmulatorStartupInfo
{
    std::string title; // set by every start
    ShowState showState = ShowState::hidden;
    bool passShowState = true;
    bool passPosition = true; // left 0, top 0
    bool passSize = true;
    int width = 350;
    int height = 50;
    bool redirectConsole = true; // standard input, output and error held by the front-end

    bool operator==(const EmulatorStartupInfo &) const = default;
};

// The program starts with "Show Commandline" ticked (setting showcommand = 1).
void StartupShowCommand(EmulatorStartupInfo &info);

// The preferences are confirmed with "Show Commandline" ticked or not.
void PreferencesShowCommand(EmulatorStartupInfo &info, bool showCommandline);

// A plain or recording start with "Show Commandline" not ticked, and every playback start with
// the renderer "None": a run without video keeps a console of its own so that it can be seen
// and stopped; any other run gets a hidden, redirected console.
void RendererStartup(EmulatorStartupInfo &info, bool rendererNone);

// The first line of an emulator ini whose first six characters are "window" decides; its
// value, or nullopt when no line does.
std::optional<std::string> WindowOptionValue(const std::vector<std::string> &lines);

// Sets the show state from the window option: normal for "1" or with "Show Commandline"
// ticked, hidden otherwise; no window line leaves it as it is.
void ApplyWindowOption(EmulatorStartupInfo &info, const std::optional<std::string> &windowValue, bool showCommandline);

} // namespace kestrune
