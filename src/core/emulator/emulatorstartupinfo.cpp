/*
 * Adjusts one long-lived start-up record in place, each function overwriting only some fields, so
 * the outcome depends on the order of calls. The window option is looked up separately and then
 * applied to the show state alone.
 */
#include "core/emulator/emulatorstartupinfo.h"

#include "core/options/inilinevalue.h"

namespace kestrune {

void StartupShowCommand(EmulatorStartupInfo &info)
{
    info.showState = ShowState::normal;
    info.passSize = true;
    info.passPosition = false;
    info.width = 600;
    info.height = 400;
    info.redirectConsole = false;
}

void PreferencesShowCommand(EmulatorStartupInfo &info, bool showCommandline)
{
    if (showCommandline) {
        info.showState = ShowState::normal;
        info.passPosition = false;
        info.width = 350;
        info.height = 50;
        info.redirectConsole = false;
    } else {
        // Width and height stay as they were: after StartupShowCommand they are still 600 by 400
        // here.
        info.showState = ShowState::hidden;
        info.passPosition = true;
        info.redirectConsole = true;
    }
}

void RendererStartup(EmulatorStartupInfo &info, bool rendererNone)
{
    info.passSize = true;
    if (rendererNone) {
        info.showState = ShowState::normal;
        info.passPosition = false;
        info.passShowState = false;
        info.redirectConsole = false;
    } else {
        info.showState = ShowState::hidden;
        info.passPosition = true;
        info.passShowState = true;
        info.redirectConsole = true;
    }
}

std::optional<std::string> WindowOptionValue(const std::vector<std::string> &lines)
{
    for (const auto &line : lines)
        if (std::string_view(line).starts_with("window"))
            return IniLineValue(line);
    return std::nullopt;
}

void ApplyWindowOption(EmulatorStartupInfo &info, const std::optional<std::string> &windowValue, bool showCommandline)
{
    if (!windowValue)
        return;
    // A value of "0" gives hidden, or normal when showCommandline is set; the redirection and
    // position fields keep their earlier values.
    info.showState = (*windowValue == "1" || showCommandline) ? ShowState::normal : ShowState::hidden;
}

} // namespace kestrune
