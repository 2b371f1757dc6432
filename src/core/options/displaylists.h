#pragma once

#include "core/options/optionset.h"

#include <string>
#include <vector>

namespace kestrune {

// One display mode as the resolution lists show it and the writer writes it: "%dx%dx%d@%d",
// width, height, bits per pixel, refresh rate.
struct DisplayMode
{
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int refreshRate = 0;
};

std::string FormatDisplayMode(const DisplayMode &mode);

// Fills the screen lists with the descriptions of the first two display adapters and the
// resolution lists with every mode, in the order given, duplicates included. The screen lists
// always get two entries after "Auto", because the writer maps them to the first and second
// display whatever the descriptions say; a missing second adapter gets secondFallback.
void FillDisplayLists(OptionSet &options, const std::vector<std::string> &adapters, const std::string &secondFallback,
                      const std::vector<DisplayMode> &modes);

} // namespace kestrune
