#pragma once

// Small helpers the game list's source files share; not part of any interface.

#include "core/settings/settingsdefaults.h"
#include "core/settings/settingsstore.h"

#include <string>
#include <string_view>

namespace kestrune::gamelist {

// The tool-bar elements that show the list mode's and the filter's image.
inline constexpr int kListModeButton = 6;
inline constexpr int kFilterButton = 7;

inline std::string ui(const SettingsStore &store, const char *key)
{
    return store.readText(kUiSection, key);
}

inline void setUi(SettingsStore &store, const char *key, std::string_view value)
{
    store.writeText(kUiSection, key, value);
}

inline const char *flag(bool on)
{
    return on ? "1" : "0";
}

} // namespace kestrune::gamelist
