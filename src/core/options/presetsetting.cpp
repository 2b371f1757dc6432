/*
 * Keeps the presets box index as decimal text under one settings key; neither function here limits
 * it to 0 to 3.
 */
#include "core/options/presetsetting.h"

#include "core/settings/settingsdefaults.h"
#include "core/text/strictconversion.h"

#include <string>

namespace kestrune {

int ReadPresetSetting(const SettingsStore &settings)
{
    return toInt(settings.readText(kUiSection, "preset"));
}

void WritePresetSetting(SettingsStore &settings, int preset)
{
    settings.writeText(kUiSection, "preset", std::to_string(preset));
}

} // namespace kestrune
