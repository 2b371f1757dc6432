#pragma once

#include "core/options/emulatorfolders.h"
#include "core/options/emulatoriniread.h"
#include "core/options/emulatoriniwrite.h"
#include "core/options/optionscontext.h"
#include "core/options/optionset.h"

#include <string_view>

namespace kestrune {

// The emulator options of one run: the option set the dialog edits and the program-wide
// folder values, created with the initial values and kept until the program ends.
class EmulatorOptions
{
public:
    OptionSet options;
    EmulatorFolders folders;

    EmulatorIniReadResult read(const OptionsContext &context) { return ReadEmulatorIni(context, options, folders); }

    // Before the first write of a run the folders that mame.ini already holds are taken over,
    // so that saving options never replaces the user's folders with the defaults.
    EmulatorIniWriteResult write(const OptionsContext &context);

    // The preferences have loaded or set the folders themselves; the file is not asked again.
    void markFoldersLoaded() { m_foldersLoaded = true; }
    bool foldersLoaded() const { return m_foldersLoaded; }

private:
    bool m_foldersLoaded = false;
};

} // namespace kestrune
