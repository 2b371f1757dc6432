/*
 * Turns display adapters and modes into list texts, appended to whatever the OptionSet already
 * holds.
 */
#include "core/options/displaylists.h"

#include <cstdio>

namespace kestrune {

std::string FormatDisplayMode(const DisplayMode &mode)
{
    char text[64];
    // Four 32-bit numbers of at most 11 characters, three separators and the terminator need 48
    // bytes.
    std::snprintf(text, sizeof text, "%dx%dx%d@%d", mode.width, mode.height, mode.bitsPerPixel, mode.refreshRate);
    return text;
}

void FillDisplayLists(OptionSet &options, const std::vector<std::string> &adapters, const std::string &secondFallback,
                      const std::vector<DisplayMode> &modes)
{
    for (std::size_t i = 0; i < 2; ++i) {
        // With no adapters, entry 0 is empty and entry 1 is still secondFallback.
        std::string description = i < adapters.size() ? adapters[i] : (i == 1 ? secondFallback : std::string());
        if (description.size() > 128)
            description.resize(128);
        options.screenAdapters.push_back(std::move(description));
    }
    for (const auto &mode : modes)
        options.displayModes.push_back(FormatDisplayMode(mode));
}

} // namespace kestrune
