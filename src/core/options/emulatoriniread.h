#pragma once

#include "core/options/emulatorfolders.h"
#include "core/options/optionscontext.h"
#include "core/options/optionset.h"
#include "core/options/valuelabels.h"

#include <string>
#include <vector>

namespace kestrune {

// What a reading did besides changing the option set.
struct EmulatorIniReadResult
{
    bool ok = true;
    std::string error; // why a file could not be opened
    bool presetsEnabled = false; // the presets apply to the defaults file only
    std::vector<ValueLabel> labelsShown; // labels that the rows set explicitly, in file order
};

// Applies the lines of an emulator ini file to the option set, in file order. Only the fields
// whose keys the lines hold change; rompath also sets the folder value. A value that is not a
// number where one is required throws ConversionError at that line, leaving the lines before it
// applied and the rest not.
void ReadEmulatorIniLines(const std::vector<std::string> &lines, OptionSet &options, EmulatorFolders &folders,
                          const OptionsContext &context, std::vector<ValueLabel> *labelsShown = nullptr);

// Reads the file the target names (mame.ini, or the game's file in the ini folder) into the
// option set; for the defaults the six BIOS files follow. The file is read whole and closed
// before its lines are applied, so a ConversionError leaves nothing open and reads no BIOS file.
EmulatorIniReadResult ReadEmulatorIni(const OptionsContext &context, OptionSet &options, EmulatorFolders &folders);

// The six BIOS files of the ini folder, in the order neogeo, stvbios, megatech, decocass,
// ar_bios, playch10. Stops with ok false at the first file that cannot be opened.
EmulatorIniReadResult ReadBiosInis(std::string_view iniFolder, OptionSet &options);

} // namespace kestrune
