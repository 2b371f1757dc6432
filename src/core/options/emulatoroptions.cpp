#include "core/options/emulatoroptions.h"

#include "core/text/textfile.h"

#include <string>
#include <vector>

namespace kestrune {

EmulatorIniWriteResult EmulatorOptions::write(const OptionsContext &context)
{
    if (!m_foldersLoaded && context.target == OptionsTarget::Defaults) {
        std::vector<std::string> lines;
        // The ini folder is the front-end's own (game and BIOS files go there, and every run
        // passes it to the emulator); the emulator's own file may hold a search list there
        // ("$HOME/.mame;/etc/mame") that names no folder to write into. The recording folder
        // is the front-end's too: what the emulator records there is what is played back.
        const std::string ownIniFolder = folders.inipath;
        const std::string ownRecordingFolder = folders.input_directory;
        if (readTextLines(MameIniPath(context.frontDir), lines))
            LoadEmulatorFolders(lines, folders);
        if (!ownIniFolder.empty())
            folders.inipath = ownIniFolder;
        if (!ownRecordingFolder.empty())
            folders.input_directory = ownRecordingFolder;
        m_foldersLoaded = true;
    }
    return WriteEmulatorIni(context, options, folders);
}

} // namespace kestrune
