#pragma once

#include <cstdint>
#include <string_view>

namespace kestrune {

class SettingsStore;

// The favourite games: one key per set name in the settings section "favorites", and a count
// kept beside the keys (never recounted from them) that decides whether the favourites mode can
// be chosen. The count is eight bits wide and wraps, as it always has in the settings file.
class Favourites
{
public:
    static constexpr std::string_view kCountKey = "count";

    explicit Favourites(SettingsStore &store);

    // The count from the stored "count" (0 when it is no number).
    void loadCount();
    void storeCount() const;

    std::uint8_t count() const { return m_count; }
    // The count the main window read at start.
    void setCount(std::uint8_t count) { m_count = count; }
    bool isFavourite(std::string_view romname) const;

    // Adds the key; false (and no change) when it was already there.
    bool add(std::string_view romname);
    // Deletes the key and lowers the count (even for a game that was no favourite). True when
    // the count was 1 before, i.e. the last favourite went and the mode must be left.
    bool remove(std::string_view romname);
    // After a ROM re-initialisation with "Reset Favorites": no keys, count 0.
    void clear();

private:
    SettingsStore &m_store;
    std::uint8_t m_count = 0;
};

} // namespace kestrune
