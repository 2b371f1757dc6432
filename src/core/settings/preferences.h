#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

class SettingsStore;

// The switches and folders the Preferences dialog edits, held once for the whole run. Every
// feature reads them here (RunState::preferences()); the dialog changes them here. They are
// read from the settings store when the stored settings are applied at start, and written back
// at their own moment:
//   AtOk     written when the Preferences dialog is confirmed (writeAtOk)
//   AtClose  written by the close sequence, key by key in its order (writeKeys)
//   AtOnce   written as soon as the value changes (the fonts; writeKeys right after the change)
//   OnChange written on every change of its control (the list colour; writeKeys likewise)
// Texts (command line, folders, colours, fonts) are kept as the settings file holds them; the
// windows convert them for display.
struct Preferences
{
    enum class Saved { AtOk, AtClose, AtOnce, OnChange };

    // --- Options tab, GUI and list switches (section kestruneui) ---
    bool showCommand = false;      // showcommand: the emulator's console is shown
    bool showHints = true;         // showhints: tool tips on the tool bar and the option pages
    bool autoIni = true;           // autoini: re-initialise the ROMs after the folders changed
    bool keepFav = false;          // keepfav: favourites reset by a re-initialisation
    bool keepCounters = false;     // keepcounters: counters reset by a re-initialisation
    bool stretch = true;           // stretch: screenshots stretched to the pane
    int scale = 0;                 // scale: 0–3, zoom 1, 1.5, 2, 2.5
    int stretchFilter = 0;         // stretchfilter: 0–4, the resampling filter
    bool cycle = false;            // cycle: Cycle Mode
    int cycleTime = 2;             // cycletime: seconds between two cycling steps
    bool cycleSnaps = true;        // cyclesnaps: cycle the snapshots (else the screens)
    bool moveOver = false;         // moveover: cycling while the mouse is over the list
    bool quickSearch = false;      // quicksearch: the search runs on every key
    bool hideMouse = false;        // hidemouse: the pointer is hidden from the next start
    bool notepadEdit = false;      // notepadedit: mame.ini opens in a text editor
    std::string commandLine;       // commandline: extra options for every start
    bool showClones = true;        // showclones
    bool showNoDump = false;       // shownodump
    bool showPlayable = true;      // showplayable
    bool softwareOnly = false;     // onlysoftware: consoles and computers need an available item
    // --- video snaps in the Movie tab and the combined pane ---
    bool videoSound = false;       // videosound: videos play with their sound
    int videoVolume = 100;         // videovolume: 0–100, the volume of that sound
    bool videoInScreenshot = false; // videoinscreenshot: the combined pane plays the video instead of the screenshot
    // --- Appearance tab ---
    std::string listColor;         // listcolor: list background, decimal 0x00BBGGRR
    std::string cloneColor;        // clonecolor
    std::string listFontColor;     // listfontcolor: master rows and the history panes
    std::string listFont;          // listfont
    std::string listFontSize;      // listfontsize
    bool smoothScrolling = true;   // smoothscrolling
    std::string areaFont;          // areafont
    std::string areaFontSize;      // areafontsize
    bool skinned = false;          // skinned: the tool-bar skin, used from the next start
    bool bigToolbar = true;        // bigtoolbar: the large tool-bar image set
    // --- controller navigation (at most one is on) ---
    bool xarcadeNav = false;       // xarcadenav
    bool hotrodNav = false;        // hotrodnav
    bool slikstikNav = false;      // slikstiknav
    // --- game controllers (SDL), their mapping in section gamepad ---
    bool gamepad = true;           // gamepad: game controllers drive the list
    // --- the user-interface language (Setup → Language), 0–9 ---
    int languageIndex = 0;         // language

    // --- folders (section mame); paths as the settings file holds them ---
    std::string snapdir, inpdir, inidir, flyerdir, marqueedir, cabinetdir, controldir, titledir, mngdir, icondir,
        cheat, videodir;

    // Reads every value from the store with the same tests the start-up always used: a value
    // that does not convert keeps the default above.
    void read(const SettingsStore &store);

    // Writes the named keys, in the order given, from the values held here. Unknown keys are
    // skipped. The close sequence calls this with its keys, step by step.
    void writeKeys(SettingsStore &store, std::initializer_list<std::string_view> keys) const;
    // The keys saved when the dialog is confirmed, in the dialog's order (the switches, then the
    // twelve folders of section mame).
    void writeAtOk(SettingsStore &store) const;

    // The folder value of a key of section mame (snapdir, inidir …); nullptr for another key.
    std::string *folder(std::string_view key);
    const std::string *folder(std::string_view key) const;

    // When the value of a key is saved; AtClose for a key that is not a preference.
    static Saved savedAt(std::string_view key);
    // Every key held here, in the order of the tables above.
    static std::vector<std::string_view> keys();
};

} // namespace kestrune
