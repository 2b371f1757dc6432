#pragma once

#include "core/options/optionset.h"

#include <array>
#include <span>
#include <string_view>

namespace kestrune {

// One of the six BIOS files of the ini folder: its name, its header line, the bios values by
// choice index as the writer writes them, and the option set's choice it belongs to.
struct BiosIniFile
{
    std::string_view fileName;
    std::string_view header;
    std::span<const std::string_view> values;
    int (*choice)(const OptionSet &);
    void (*setChoice)(OptionSet &, int);
};

extern const std::array<BiosIniFile, 6> kBiosIniFiles;

} // namespace kestrune
