#pragma once

#include "core/settings/settingsstore.h"

namespace kestrune {

// The options dialog's presets box index kept in the setting preset (section kestruneui).
// Reading converts strictly: a missing or non-numeric value throws ConversionError, which the
// event boundary shows, and the box keeps its index.
int ReadPresetSetting(const SettingsStore &settings);

// Stores an index of 0 to 3 as text; the dialog's "Default" stores 0 for the defaults file.
void WritePresetSetting(SettingsStore &settings, int preset);

} // namespace kestrune
