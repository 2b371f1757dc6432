#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrune {

// The options an emulator reports, key to value, in the order it printed them, each key once.
class EmulatorConfiguration
{
public:
    // Sets a key (a later value for a key replaces the earlier one and keeps its place).
    void set(std::string key, std::string value);
    const std::string *find(std::string_view key) const;
    bool knows(std::string_view key) const { return find(key) != nullptr; }
    bool empty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }
    const std::vector<std::pair<std::string, std::string>> &entries() const { return m_entries; }

private:
    std::vector<std::pair<std::string, std::string>> m_entries;
    std::map<std::string, std::size_t, std::less<>> m_index;
};

// The installed emulator's effective configuration from what `mame -showconfig` printed: one
// option a line, key, blanks, value (as printed: a value with blanks stays in its quotes);
// '#' lines and empty lines are the emulator's headings. Lines whose key is not made of the
// lower-case letters, digits and '_' of the emulator's option names are not options. Output
// that lacks readconfig or rompath is not the emulator's configuration at all (a crash text, a
// wrapper's message): the result is then empty.
EmulatorConfiguration ParseShowConfig(std::string_view output);

// What the front-end knows of the installed emulator: its effective configuration (run without
// -inipath, so its standard ini files count) and its built-in defaults (-noreadconfig). Both
// empty when the emulator could not be asked.
struct EmulatorInstallation
{
    EmulatorConfiguration installed;
    EmulatorConfiguration defaults;

    bool known() const { return !installed.empty(); }
    // Whether the emulator takes the key; every key counts as taken when nothing is known.
    bool takes(std::string_view key) const;
    // The installed value of a key where it differs from the built-in default: what the
    // emulator's own ini files add. Nothing for a key at its default or not known.
    const std::string *ownValue(std::string_view key) const;
};

// The emulator's current names for older spellings it still takes (joy_deadzone is
// joystick_deadzone): such a key counts as known when its current name is.
std::string_view CurrentOptionName(std::string_view key);

} // namespace kestrune
