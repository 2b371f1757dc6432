#pragma once

#include "core/settings/settingsstore.h"

#include <string>
#include <string_view>

namespace kestrune {

// Section names of ini/kestrune.ini.
inline constexpr std::string_view kUiSection = "kestruneui";
inline constexpr std::string_view kMameSection = "mame";
inline constexpr std::string_view kFavoritesSection = "favorites";

inline constexpr std::string_view kDefaultColumnOrder =
    "0=270,1=50,2=98,3=150,14=50,15=48,16=69,17=69,4=70,5=78,6=68,7=91,8=78,9=91,10=66,11=69,12=74,13=74,18=134";

// Writes every first-run default into the store, in the order of the settings tables: the
// kestruneui keys, the folders of section mame below frontDir (which ends with a separator),
// and favorites holding only count = 0. The cheat folder is left for the preferences to write.
void WriteFirstRunDefaults(SettingsStore &store, std::string_view frontDir, std::string_view mameFile);

// The first-run default of a key that does not depend on the folder; empty when it has none.
std::string_view SettingsDefault(std::string_view section, std::string_view key);

// A numeric setting: its value when that is a number, else its first-run default (0 when it has
// none). A hand-edited file with "abc" in a number must not stop the start-up half way: that
// would leave the database unloaded and the close would then write an empty one over it.
int ReadIntSetting(const SettingsStore &store, std::string_view section, std::string_view key);

} // namespace kestrune
