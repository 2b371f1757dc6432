/*
 * Moves the preferences between the settings store and the Preferences struct by way of one table.
 * Each row ties a section and key to a struct member, a rule for reading its text and the moment
 * it is saved. Reading walks the whole table, while writing looks up the keys it is given, so the
 * caller's order is the order of the writes. The functions here do not act on the saving moment
 * themselves; savedAt only reports it.
 */
#include "core/settings/preferences.h"

#include "core/settings/settingsdefaults.h"
#include "core/settings/settingsstore.h"
#include "core/text/strictconversion.h"

#include <array>
#include <type_traits>
#include <variant>

namespace kestrune {

namespace {

// How a stored text becomes a value. The rules differ per key because the program always read
// them so: some switches are on only for "1", others are on for anything but "0".
enum class Rule {
    EqualsOne,     // "1" is on, anything else off
    NotZero,       // "0" is off, anything else (a missing key too) on
    NumberIsOne,   // a decimal number equal to 1 is on
    NumberNotZero, // a decimal number equal to 0 is off; no number counts as on
    Integer,       // a decimal number; no number gives 0
    Language,      // 0–9; anything else keeps the value held
    Seconds,       // 1–86399; anything else keeps the value held
    Percent,       // 0–100; anything else keeps the value held
    Text,          // taken as it is
    Folder,        // taken as it is, unless it holds a NUL byte: then the value held stays
};

using Member = std::variant<bool Preferences::*, int Preferences::*, std::string Preferences::*>;

// One row of the table. The rule has to suit the member's type: readField picks its branch by the
// type first, and a rule meant for another type falls into that branch's last case.
struct Field
{
    std::string_view section;
    std::string_view key;
    Preferences::Saved saved;
    Rule rule;
    Member member;
};

using S = Preferences::Saved;
using P = Preferences;

// The row order is the order of reading and of keys(). Lookups go by key alone, without the
// section, so a key may occur only once in the table. A new row marked AtOk must also be entered
// in kOkKeys, or the dialog's confirmation does not write it.
const std::array kFields = {
    Field{kUiSection, "showcommand", S::AtOk, Rule::NumberIsOne, &P::showCommand},
    Field{kUiSection, "showhints", S::AtOk, Rule::NumberNotZero, &P::showHints},
    Field{kUiSection, "autoini", S::AtOk, Rule::EqualsOne, &P::autoIni},
    Field{kUiSection, "keepfav", S::AtOk, Rule::EqualsOne, &P::keepFav},
    Field{kUiSection, "keepcounters", S::AtOk, Rule::EqualsOne, &P::keepCounters},
    Field{kUiSection, "stretch", S::AtOk, Rule::EqualsOne, &P::stretch},
    Field{kUiSection, "scale", S::AtOk, Rule::Integer, &P::scale},
    Field{kUiSection, "stretchfilter", S::AtClose, Rule::Integer, &P::stretchFilter},
    Field{kUiSection, "cycle", S::AtClose, Rule::NumberIsOne, &P::cycle},
    Field{kUiSection, "cycletime", S::AtOk, Rule::Seconds, &P::cycleTime},
    Field{kUiSection, "cyclesnaps", S::AtClose, Rule::NumberIsOne, &P::cycleSnaps},
    Field{kUiSection, "moveover", S::AtClose, Rule::EqualsOne, &P::moveOver},
    Field{kUiSection, "quicksearch", S::AtClose, Rule::EqualsOne, &P::quickSearch},
    Field{kUiSection, "hidemouse", S::AtClose, Rule::EqualsOne, &P::hideMouse},
    Field{kUiSection, "notepadedit", S::AtClose, Rule::EqualsOne, &P::notepadEdit},
    Field{kUiSection, "commandline", S::AtClose, Rule::Text, &P::commandLine},
    Field{kUiSection, "showclones", S::AtClose, Rule::NotZero, &P::showClones},
    Field{kUiSection, "shownodump", S::AtClose, Rule::EqualsOne, &P::showNoDump},
    Field{kUiSection, "showplayable", S::AtClose, Rule::NotZero, &P::showPlayable},
    Field{kUiSection, "onlysoftware", S::AtClose, Rule::EqualsOne, &P::softwareOnly},
    Field{kUiSection, "listcolor", S::OnChange, Rule::Text, &P::listColor},
    Field{kUiSection, "clonecolor", S::AtClose, Rule::Text, &P::cloneColor},
    Field{kUiSection, "listfontcolor", S::AtClose, Rule::Text, &P::listFontColor},
    Field{kUiSection, "listfont", S::AtOnce, Rule::Text, &P::listFont},
    Field{kUiSection, "listfontsize", S::AtOnce, Rule::Text, &P::listFontSize},
    Field{kUiSection, "smoothscrolling", S::AtOk, Rule::EqualsOne, &P::smoothScrolling},
    Field{kUiSection, "areafont", S::AtOnce, Rule::Text, &P::areaFont},
    Field{kUiSection, "areafontsize", S::AtOnce, Rule::Text, &P::areaFontSize},
    Field{kUiSection, "skinned", S::AtClose, Rule::EqualsOne, &P::skinned},
    Field{kUiSection, "bigtoolbar", S::AtOk, Rule::EqualsOne, &P::bigToolbar},
    Field{kUiSection, "xarcadenav", S::AtOk, Rule::EqualsOne, &P::xarcadeNav},
    Field{kUiSection, "hotrodnav", S::AtOk, Rule::EqualsOne, &P::hotrodNav},
    Field{kUiSection, "slikstiknav", S::AtOk, Rule::EqualsOne, &P::slikstikNav},
    Field{kUiSection, "gamepad", S::AtOk, Rule::NotZero, &P::gamepad},
    Field{kUiSection, "language", S::AtClose, Rule::Language, &P::languageIndex},
    Field{kUiSection, "videosound", S::AtOk, Rule::EqualsOne, &P::videoSound},
    Field{kUiSection, "videovolume", S::AtOk, Rule::Percent, &P::videoVolume},
    Field{kUiSection, "videoinscreenshot", S::AtOk, Rule::EqualsOne, &P::videoInScreenshot},
    Field{kMameSection, "snapdir", S::AtOk, Rule::Folder, &P::snapdir},
    Field{kMameSection, "inpdir", S::AtOk, Rule::Folder, &P::inpdir},
    Field{kMameSection, "inidir", S::AtOk, Rule::Folder, &P::inidir},
    Field{kMameSection, "flyerdir", S::AtOk, Rule::Folder, &P::flyerdir},
    Field{kMameSection, "marqueedir", S::AtOk, Rule::Folder, &P::marqueedir},
    Field{kMameSection, "cabinetdir", S::AtOk, Rule::Folder, &P::cabinetdir},
    Field{kMameSection, "controldir", S::AtOk, Rule::Folder, &P::controldir},
    Field{kMameSection, "titledir", S::AtOk, Rule::Folder, &P::titledir},
    Field{kMameSection, "mngdir", S::AtOk, Rule::Folder, &P::mngdir},
    Field{kMameSection, "icondir", S::AtOk, Rule::Folder, &P::icondir},
    Field{kMameSection, "cheat", S::AtOk, Rule::Folder, &P::cheat},
    Field{kMameSection, "videodir", S::AtOk, Rule::Folder, &P::videodir},
};

// The order the dialog's confirmation writes its keys in.
constexpr std::array<std::string_view, 29> kOkKeys = {
    "cycletime", "showcommand", "xarcadenav", "slikstiknav", "hotrodnav", "gamepad", "stretch",  "bigtoolbar",
    "smoothscrolling", "scale", "showhints",  "autoini",    "keepfav",     "keepcounters", "videosound", "videovolume",
    "videoinscreenshot", "snapdir", "inpdir",   "inidir",
    "flyerdir",  "marqueedir",  "cabinetdir", "controldir",  "titledir",  "mngdir",   "videodir", "icondir",    "cheat",
};

// Returns a pointer into the constant table, which stays valid for the run, or nullptr for an
// unknown key. The callers use that nullptr to skip the key or to answer with a default.
const Field *findField(std::string_view key)
{
    for (const Field &field : kFields)
        if (field.key == key)
            return &field;
    return nullptr;
}

// Converts one stored text and assigns it to the member the row points to. The visit compiles the
// lambda once for each member type, so the type is settled at compile time and only the rule is
// looked at while running. A switch is assigned whatever the text holds, so its initial value
// never survives a read; some numbers and the folders can keep theirs.
void readField(Preferences &p, const Field &field, const std::string &text)
{
    std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(p.*member)>;
            T &value = p.*member;
            if constexpr (std::is_same_v<T, bool>) {
                switch (field.rule) {
                case Rule::NotZero: value = text != "0"; break;
                // An empty optional never equals 1, so text that is no number turns the switch
                // off.
                case Rule::NumberIsOne: value = parseDecimal(text) == 1; break;
                // The substitute 1 is what makes text without a number count as on.
                case Rule::NumberNotZero: value = toIntOr(text, 1) != 0; break;
                // Serves EqualsOne, where the text must match exactly: "01" is off here, though
                // NumberIsOne would take it as 1.
                default: value = text == "1"; break;
                }
            } else if constexpr (std::is_same_v<T, int>) {
                const auto number = parseDecimal(text);
                if (field.rule == Rule::Language) {
                    // Text that is no number becomes 0 and so selects the first language; a number
                    // outside 0 to 9, such as 12, leaves the index held.
                    const int index = toIntOr(text, 0);
                    if (index >= 0 && index < 10)
                        value = index;
                } else if (field.rule == Rule::Seconds) {
                    // The range is tested before the cast to int, so a number too large for an int
                    // is refused and not cut down to a wrong value. "86400" is refused too, and
                    // the old seconds stay.
                    if (number && *number > 0 && *number < 86400)
                        value = static_cast<int>(*number);
                } else if (field.rule == Rule::Percent) {
                    if (number && *number >= 0 && *number <= 100)
                        value = static_cast<int>(*number);
                } else {
                    // Plain integers have no value to keep: text that is no number sets 0.
                    value = toIntOr(text, 0);
                }
                (void)number;
            } else if (field.rule != Rule::Folder || text.find('\0') == std::string::npos) {
                // A path ends at its first NUL byte once it is passed to the system, so such a
                // folder would name another place than the text shows. Rows with the Text rule are
                // taken without this test.
                value = text;
            }
        },
        field.member);
}

// The reverse of readField. Switches become "1" or "0", which all four switch rules read back as
// the same state, so a row's rule does not matter here.
std::string fieldText(const Preferences &p, const Field &field)
{
    // The lambda names its return type because its branches give a literal, a new string and a
    // reference to a member, and visit needs one common type.
    return std::visit(
        [&](auto member) -> std::string {
            const auto &value = p.*member;
            using T = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<T, bool>)
                return value ? "1" : "0";
            else if constexpr (std::is_same_v<T, int>)
                return std::to_string(value);
            else
                return value;
        },
        field.member);
}

} // namespace

// Can be called again on a filled object, but a refused number or folder then keeps the value held
// at that time, not the default from the struct.
void Preferences::read(const SettingsStore &store)
{
    for (const Field &field : kFields)
        readField(*this, field, store.readText(field.section, field.key));
}

// Writes whatever row a key names without looking at its saving moment, so the caller answers for
// calling it at the right time. A misspelt key is passed over without a sign.
void Preferences::writeKeys(SettingsStore &store, std::initializer_list<std::string_view> keys) const
{
    for (std::string_view key : keys)
        if (const Field *field = findField(key))
            store.writeText(field->section, field->key, fieldText(*this, *field));
}

// The list kOkKeys decides what is written, not the AtOk mark in the table, so the two have to be
// kept in step.
void Preferences::writeAtOk(SettingsStore &store) const
{
    for (std::string_view key : kOkKeys)
        if (const Field *field = findField(key))
            store.writeText(field->section, field->key, fieldText(*this, *field));
}

std::string *Preferences::folder(std::string_view key)
{
    const Field *field = findField(key);
    // The section test also protects the std::get below, which throws when the member is not a
    // string. Every row of this section holds a string member, and a new one has to as well.
    if (!field || field->section != kMameSection)
        return nullptr;
    // The pointer leads into this object and is valid only as long as the object is. Writing
    // through it skips the NUL test that reading applies.
    return &(this->*std::get<std::string Preferences::*>(field->member));
}

const std::string *Preferences::folder(std::string_view key) const
{
    // The cast lets both overloads share one lookup. It changes nothing, as the other overload
    // only forms an address and the result is const again.
    return const_cast<Preferences *>(this)->folder(key);
}

Preferences::Saved Preferences::savedAt(std::string_view key)
{
    const Field *field = findField(key);
    return field ? field->saved : Saved::AtClose;
}

// The views refer to the literals in the table, so they outlive the returned vector.
std::vector<std::string_view> Preferences::keys()
{
    std::vector<std::string_view> all;
    for (const Field &field : kFields)
        all.push_back(field.key);
    return all;
}

} // namespace kestrune
