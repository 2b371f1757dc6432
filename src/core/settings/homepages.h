#pragma once

#include "core/settings/settingsstore.h"

#include <string>
#include <string_view>

namespace kestrune {

// The web pages the Help menu and the controller tabs open. Each address is a setting of
// section kestruneui that a player may change; only http and https addresses are ever opened.
enum class Homepage { Kestrune, Mame, XArcade, SlikStik, HotRod };

std::string_view HomepageKey(Homepage page);
std::string_view HomepageDefault(Homepage page);
// The address from the settings, or the default when the key is missing.
std::string HomepageAddress(const SettingsStore &store, Homepage page);

// An address the program may hand to the desktop: http:// or https:// (any letter case), a
// host, and no blank or control character.
bool IsWebAddress(std::string_view address);

} // namespace kestrune
