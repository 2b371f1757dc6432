#pragma once

#include "core/options/emulatorconfiguration.h"

#include <string_view>
#include <vector>

namespace kestrune {

// The ini key a control of the options dialog writes, by the control's name; empty for a
// control that writes no single key of its own (the renderer, the BIOS lists, the presets).
std::string_view IniKeyOfField(std::string_view field);

// The controls whose key the installed emulator does not take, in the dialog's order; none
// when nothing is known of the emulator. A setting the emulator has under another name (the
// beam width) counts as taken.
std::vector<std::string_view> FieldsNotTaken(const EmulatorInstallation &installation);

} // namespace kestrune
