#include "core/options/emulatoroptions.h"

#include "core/text/textfile.h"

#include <string>
#include <vector>

namespace kestrune {

EmulatorIniWriteResult EmulatorOptions::write(const OptionsContext &context)
{
    if (!m_foldersLoaded && context.target == OptionsTarget::Defaults) {
        std::vector<std::string> lines;
        if (readTextLines(MameIniPath(context.frontDir), lines))
            LoadEmulatorFolders(lines, folders);
        m_foldersLoaded = true;
    }
    return WriteEmulatorIni(context, options, folders);
}

} // namespace kestrune
