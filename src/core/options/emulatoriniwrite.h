#pragma once

#include "core/options/biosinifiles.h"
#include "core/options/emulatorfolders.h"
#include "core/options/optionscontext.h"
#include "core/options/optionset.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

struct EmulatorIniWriteResult
{
    bool ok = true;
    std::string error; // the first file that could not be written, and why
    // Every file of the save, in the order they were written: those replaced, and those left
    // as they were (the first failure's file and any other that failed), so that a save that
    // stops half way can say what it did.
    std::vector<std::filesystem::path> saved;
    std::vector<std::filesystem::path> unsaved;
};

// The changes a write makes to the set before anything is written: empty aspect texts become
// 4 and 3 (the dialog shows them afterwards), and frames becomes a whole number in its plain
// form ("007" "7", empty "0"). A frames text that is no number throws ConversionError.
void PrepareOptionsForWrite(OptionSet &options);

// The whole file for the target, lines ending in CR LF and one empty line at the end. The game
// file has no folder lines and no bios line; romname only names it in the header.
std::string EmulatorIniText(const OptionSet &options, const EmulatorFolders &folders, OptionsTarget target,
                            std::string_view romname);

// The four lines of one BIOS file (three when its choice has no selection), no empty line after.
std::string BiosIniText(const BiosIniFile &file, const OptionSet &options);

// Prepares the set, writes the target's file and, for the defaults, gives empty folders their
// defaults before and writes the six BIOS files after. Each file is replaced atomically; a file
// that cannot be written stops the writing there. Throws ConversionError (frames) before any
// file is touched.
EmulatorIniWriteResult WriteEmulatorIni(const OptionsContext &context, OptionSet &options, EmulatorFolders &folders);

// The six BIOS files in the ini folder from the six BIOS choices.
EmulatorIniWriteResult WriteBiosInis(std::string_view iniFolder, const OptionSet &options);

} // namespace kestrune
