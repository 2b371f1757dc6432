#pragma once

#include "core/options/biosinifiles.h"
#include "core/options/emulatorconfiguration.h"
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

// An option of mame.ini that the format does not write, kept with its value as it was.
struct CarriedOption
{
    std::string key;
    std::string value;
    bool operator==(const CarriedOption &) const = default;
};

// The title of the section after the format's own, holding the options carried over.
extern const std::string_view kCarriedSectionTitle;

// What a file holds besides the option set and the folders.
struct EmulatorIniExtras
{
    // The installed emulator, when it could be asked: search-path keys keep its own folders
    // after the front-end's, a game's file leaves out the keys it does not take, and renamed
    // settings are written under today's names.
    const EmulatorInstallation *installation = nullptr;
    // mame.ini only: written, in this order, in a section of their own after the format's.
    std::vector<CarriedOption> carried;
};

// Whether the format itself writes the key into mame.ini (or, as with the current names of
// the renamed settings, writes the setting under another key): such a key is never carried.
bool IsFormatKey(std::string_view key);

// Whether a line's key (after any leading blanks) is one of the keys the format's own lines hold.
bool IsFormatLineKey(std::string_view line);

// The options to carry over into a new mame.ini: every option line of the existing file whose
// key the format does not write, in file order (a key given twice keeps its place and its last
// value), then the installed emulator's own values for keys the file does not hold (all of
// them at the first run, when there is no file yet). Comment lines and headings are not options.
std::vector<CarriedOption> CarriedOptions(const std::vector<std::string> &existingLines,
                                          const EmulatorInstallation *installation);

// The changes a write makes to the set before anything is written: empty aspect texts become
// 4 and 3 (the dialog shows them afterwards), and frames becomes a whole number in its plain
// form ("007" "7", empty "0"). A frames text that is no number throws ConversionError.
void PrepareOptionsForWrite(OptionSet &options);

// The whole file for the target, lines ending in CR LF and one empty line at the end. The game
// file has no folder lines and no bios line; romname only names it in the header.
std::string EmulatorIniText(const OptionSet &options, const EmulatorFolders &folders, OptionsTarget target,
                            std::string_view romname, const EmulatorIniExtras &extras = {});

// The four lines of one BIOS file (three when its choice has no selection), no empty line after.
std::string BiosIniText(const BiosIniFile &file, const OptionSet &options);

// Prepares the set, writes the target's file and, for the defaults, gives empty folders their
// defaults before and writes the six BIOS files after. mame.ini carries over what the file it
// replaces held beyond the format (see CarriedOptions). Each file is replaced atomically; a file
// that cannot be written stops the writing there. Throws ConversionError (frames) before any
// file is touched.
EmulatorIniWriteResult WriteEmulatorIni(const OptionsContext &context, OptionSet &options, EmulatorFolders &folders);

// The six BIOS files in the ini folder from the six BIOS choices.
EmulatorIniWriteResult WriteBiosInis(std::string_view iniFolder, const OptionSet &options);

} // namespace kestrune
