/*
 * Keeps one table of first-run values and serves it in two ways: copied whole into a store on a
 * first run, or looked up key by key when a stored value cannot be used. The integer reader joins
 * the two paths, going from the store to the strict parser, then to the table, then to 0. Folder
 * settings are built from the front-end folder at run time, so they can be written but not looked
 * up here.
 */
#include "core/settings/settingsdefaults.h"

#include "core/text/strictconversion.h"
#include "core/text/textutil.h"

#include <array>
#include <cstdint>
#include <utility>

namespace kestrune {

namespace {

using Default = std::pair<std::string_view, std::string_view>;

// Section kestruneui, in the order the first run writes them. mamefile and frontdir are
// written by the caller's values.
constexpr std::array kUiDefaults = {
    Default{"winwidth", "925"}, Default{"winheight", "600"}, Default{"winleft", "150"}, Default{"wintop", "100"},
    Default{"winmax", "0"}, Default{"winwidthex", "710"}, Default{"winheightex", "460"}, Default{"winleftex", "150"},
    Default{"wintopex", "100"}, Default{"splitter", "485"}, Default{"splitterex", "0"}, Default{"showview", "1"},
    Default{"statusbar", "1"}, Default{"toolbar", "1"}, Default{"bigtoolbar", "1"},
    Default{"toolbarbuttons", "1111111111111"}, Default{"viewtype", "0"}, Default{"showtabs", "0"},
    Default{"historytab", "1"}, Default{"flyertab", "1"}, Default{"cabinettab", "1"}, Default{"marqueetab", "1"},
    Default{"cpaneltab", "1"}, Default{"titletab", "1"}, Default{"mngtab", "1"}, Default{"tabselect", "0"},
    Default{"colorder", kDefaultColumnOrder},
    Default{"col1", "270"}, Default{"col2", "50"}, Default{"col3", "98"}, Default{"col4", "150"},
    Default{"col5", "50"}, Default{"col6", "48"}, Default{"col7", "69"}, Default{"col8", "69"},
    Default{"col9", "70"}, Default{"col10", "78"}, Default{"col11", "68"}, Default{"col12", "91"},
    Default{"col13", "78"}, Default{"col14", "91"}, Default{"col15", "66"}, Default{"col16", "69"},
    Default{"col17", "74"}, Default{"col18", "74"},
    Default{"list", "1"}, Default{"showbadroms", "0"}, Default{"showfav", "0"}, Default{"filtermenu", "0"},
    Default{"filter", "0"}, Default{"keyword", ""}, Default{"searchmenu", "1"}, Default{"quicksearch", "1"},
    Default{"showclones", "1"}, Default{"shownodump", "1"}, Default{"showplayable", "0"}, Default{"thesufix", "0"},
    Default{"selected", "-1"},
    Default{"listcolor", ""}, Default{"listfont", ""}, Default{"listfontsize", ""}, Default{"listfontcolor", ""},
    Default{"clonecolor", "0"}, Default{"areafont", ""}, Default{"areafontsize", ""},
    Default{"smoothscrolling", "1"}, Default{"skinned", "0"}, Default{"showhints", "1"}, Default{"hidemouse", "0"},
    Default{"language", "0"},
    Default{"stretch", "1"}, Default{"scale", "0"}, Default{"stretchfilter", "0"}, Default{"cycle", "0"},
    Default{"cycletime", "2"}, Default{"cyclesnaps", "1"}, Default{"moveover", "0"},
    // The emulator's file name and the front-end folder: what a first run detects, no default.
    Default{"mamefile", ""}, Default{"frontdir", ""},
    Default{"mameversion", ""}, Default{"roms", "0"}, Default{"autoini", "1"}, Default{"keepfav", "0"},
    Default{"keepcounters", "0"}, Default{"showcommand", "0"}, Default{"commandline", ""},
    Default{"notepadedit", "0"}, Default{"preset", "0"}, Default{"xarcadenav", "0"}, Default{"slikstiknav", "0"},
    Default{"hotrodnav", "0"}, Default{"showloadscreen", "1"},
    Default{"videosound", "0"}, Default{"videovolume", "100"}, Default{"videoinscreenshot", "0"},
};

// Section mame: each folder defaults to the front-end folder followed by its name.
constexpr std::array kFolderDefaults = {
    Default{"snapdir", "snap"}, Default{"inidir", "ini"}, Default{"inpdir", "inp"},
    Default{"flyerdir", "flyers"}, Default{"marqueedir", "marquees"}, Default{"cabinetdir", "cabinets"},
    Default{"controldir", "cpanel"}, Default{"titledir", "titles"}, Default{"mngdir", "mng"},
    Default{"icondir", "icons"}, Default{"videodir", "videosnaps"},
};

} // namespace

// Changes the store in memory only, so nothing reaches the disk until the store is flushed. Keys
// of the first two sections that are already present get the default value in their old position,
// and other keys there stay.
void WriteFirstRunDefaults(SettingsStore &store, std::string_view frontDir, std::string_view mameFile)
{
    // In the table's order, the detected emulator and folder in their own places.
    for (const auto &[key, value] : kUiDefaults) {
        // The table's empty entries for these two keys only hold their place in the order.
        if (key == "mamefile")
            store.writeText(kUiSection, key, mameFile);
        else if (key == "frontdir")
            store.writeText(kUiSection, key, frontDir);
        else
            store.writeText(kUiSection, key, value);
    }
    // The parts are joined as they are: "/opt/k/" and "snap" give "/opt/k/snap", while "/opt/k"
    // would give "/opt/ksnap".
    for (const auto &[key, name] : kFolderDefaults)
        store.writeText(kMameSection, key, std::string(frontDir) + std::string(name));
    // Erased before the count is written, so no old entry survives beside a count of 0. The write
    // below then creates the section anew, behind all the others.
    store.eraseSection(kFavoritesSection);
    store.writeText(kFavoritesSection, "count", "0");
}

// The result points into string literals and so stays valid for the whole run. An empty result can
// mean an unknown key as well as a known one whose default is empty, such as keyword.
std::string_view SettingsDefault(std::string_view section, std::string_view key)
{
    if (equalsNoCase(section, kUiSection)) {
        for (const auto &[name, value] : kUiDefaults) {
            if (equalsNoCase(name, key))
                return value;
        }
    } else if (equalsNoCase(section, kFavoritesSection) && equalsNoCase(key, "count")) {
        // Not in the table: this value and the one WriteFirstRunDefaults writes must be changed
        // together.
        return "0";
    }
    // The folder keys of section mame end here too.
    return {};
}

int ReadIntSetting(const SettingsStore &store, std::string_view section, std::string_view key)
{
    // A missing key reads as empty text and so takes the same way to the default as a malformed
    // value: winwidth gives 925 whether it is absent or "abc".
    const std::string value = store.readText(section, key);
    // The range is checked before the cast, so 3000000000 yields the default and not a number cut
    // down to fit an int.
    if (const auto number = parseDecimal(value); number && *number >= INT32_MIN && *number <= INT32_MAX)
        return static_cast<int>(*number);
    return toIntOr(SettingsDefault(section, key), 0);
}

} // namespace kestrune
