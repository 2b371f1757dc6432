/*
 * Maps each web page to its settings key and default address, fetches the address in force, and
 * tests whether a text has the form of a web address. HomepageAddress does not apply that test
 * itself, so a caller runs IsWebAddress on the result before opening it.
 */
#include "core/settings/homepages.h"

#include "core/settings/settingsdefaults.h"
#include "core/text/textutil.h"

namespace kestrune {

std::string_view HomepageKey(Homepage page)
{
    switch (page) {
    case Homepage::Kestrune: return "homepage";
    case Homepage::Mame: return "mamehomepage";
    case Homepage::XArcade: return "xarcadehomepage";
    case Homepage::SlikStik: return "slikstikhomepage";
    case Homepage::HotRod: return "hotrodhomepage";
    }
    return {};
}

std::string_view HomepageDefault(Homepage page)
{
    switch (page) {
    case Homepage::Kestrune: return "https://github.com/topics/kestrune";
    case Homepage::Mame: return "https://www.mamedev.org/";
    case Homepage::XArcade: return "https://www.xgaming.com/";
    case Homepage::SlikStik: return "http://www.slikstik.com/";
    case Homepage::HotRod: return "http://www.hanaho.com/";
    }
    return {};
}

std::string HomepageAddress(const SettingsStore &store, Homepage page)
{
    const std::string_view key = HomepageKey(page);
    // Only a missing key gives the default; a key that is present but blank gives an empty
    // address, which IsWebAddress refuses.
    if (!store.keyExists(kUiSection, key))
        return std::string(HomepageDefault(page));
    return std::string(trimBlanks(store.readText(kUiSection, key)));
}

bool IsWebAddress(std::string_view address)
{
    std::size_t rest = 0;
    if (startsWithNoCase(address, "https://"))
        rest = 8;
    else if (startsWithNoCase(address, "http://"))
        rest = 7;
    else
        return false;
    for (const char c : address)
        if (static_cast<unsigned char>(c) <= 32 || c == 127)
            return false;
    const std::string_view host = address.substr(rest, address.find_first_of("/?#", rest) - rest);
    return !host.empty() && host.front() != '@' && host.front() != ':';
}

} // namespace kestrune
