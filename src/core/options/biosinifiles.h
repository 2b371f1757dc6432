#pragma once

#include "core/options/optionset.h"

#include <array>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace kestrune {

// One of the six BIOS files of the ini folder: its name, its header line, the emulator's name
// of the BIOS system, the old table of values and captions that stands in when the emulator
// cannot be asked, and the option set's choice it belongs to.
struct BiosIniFile
{
    std::string_view fileName;
    std::string_view header;
    std::string_view machine;
    std::span<const std::string_view> standInValues;
    std::span<const std::string_view> standInCaptions;
    int (*choice)(const OptionSet &);
    void (*setChoice)(OptionSet &, int);
};

extern const std::array<BiosIniFile, kBiosSystemCount> kBiosIniFiles;

// The index of a value in a BIOS list: the entry holding it (blanks at either end do not
// count), else for "default" the list's default entry; -1 when the list has neither.
int BiosChoiceIndex(const BiosList &list, std::string_view value);

// The BIOS sets of the machines in an emulator machine list (-listxml output): for each
// machine with at least one <biosset>, its names and descriptions in list order, the entry
// marked default="yes" (else the first) as the default.
std::map<std::string, BiosList, std::less<>> ParseBiosSets(std::string_view machineList);

// Replaces the stand-in lists with the emulator's lists of the six systems it names; each
// choice keeps its value where the new list has it and goes to the default entry otherwise.
void SetBiosLists(OptionSet &options, const std::map<std::string, BiosList, std::less<>> &sets);

} // namespace kestrune
