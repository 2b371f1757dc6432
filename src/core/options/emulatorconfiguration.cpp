/*
 * Turns the options an emulator prints into an ordered list with an index by key, and answers
 * lookups on it. ParseShowConfig stores each accepted line through set, so a repeated key shows
 * its last value at its first position. The index holds positions in the list rather than
 * pointers, so they stay right when the vector grows, but removing or reordering entries would
 * break them. EmulatorInstallation compares two such configurations.
 */
#include "core/options/emulatorconfiguration.h"

#include "core/text/textutil.h"

namespace kestrune {

namespace {

bool isOptionName(std::string_view key)
{
    if (key.empty())
        return false;
    for (const char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

} // namespace

void EmulatorConfiguration::set(std::string key, std::string value)
{
    if (const auto at = m_index.find(key); at != m_index.end()) {
        m_entries[at->second].second = std::move(value);
        return;
    }
    // The index copies the key and notes the coming position first, because the next line moves
    // the key away and lengthens the list.
    m_index.emplace(key, m_entries.size());
    m_entries.emplace_back(std::move(key), std::move(value));
}

const std::string *EmulatorConfiguration::find(std::string_view key) const
{
    const auto at = m_index.find(key);
    return at == m_index.end() ? nullptr : &m_entries[at->second].second;
}

EmulatorConfiguration ParseShowConfig(std::string_view output)
{
    EmulatorConfiguration configuration;
    for (std::string_view line : splitView(output, '\n')) {
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        // A line without a blank gives npos: the whole line is then the key, and its value is
        // empty.
        const std::size_t blank = line.find_first_of(" \t");
        const std::string_view key = line.substr(0, blank);
        if (!isOptionName(key))
            continue;
        // A CR inside a value is no part of it: the value could not be given back on one line.
        const std::string value = blank == std::string_view::npos ? std::string() : withoutLineBreaks(line.substr(blank));
        configuration.set(std::string(key), std::string(trimBlanks(value)));
    }
    if (!configuration.knows("readconfig") || !configuration.knows("rompath"))
        return {};
    return configuration;
}

bool EmulatorInstallation::takes(std::string_view key) const
{
    return !known() || installed.knows(key) || installed.knows(CurrentOptionName(key));
}

const std::string *EmulatorInstallation::ownValue(std::string_view key) const
{
    const std::string *value = installed.find(key);
    if (!value)
        return nullptr;
    const std::string *builtIn = defaults.find(key);
    // A key missing from the defaults counts as differing. The pointer leads into installed and
    // lasts only while that entry does.
    return builtIn && *builtIn == *value ? nullptr : value;
}

std::string_view CurrentOptionName(std::string_view key)
{
    if (key == "joy_deadzone")
        return "joystick_deadzone";
    if (key == "joy_saturation")
        return "joystick_saturation";
    return key;
}

} // namespace kestrune
