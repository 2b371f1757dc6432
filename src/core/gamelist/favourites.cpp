/*
 * Keeps the favourites as keys of one settings section and their count in memory. Adding and
 * removing change the keys in the store at once but only the count in memory, so storeCount has to
 * follow for the stored count to agree.
 */
#include "core/gamelist/favourites.h"

#include "core/settings/settingsdefaults.h"
#include "core/text/strictconversion.h"

#include <string>

namespace kestrune {

Favourites::Favourites(SettingsStore &store)
    : m_store(store)
{
}

void Favourites::loadCount()
{
    // The cast keeps the low eight bits: a stored 257 loads as 1.
    m_count = static_cast<std::uint8_t>(toIntOr(m_store.readText(kFavoritesSection, kCountKey, "0"), 0));
}

void Favourites::storeCount() const
{
    m_store.writeText(kFavoritesSection, kCountKey, std::to_string(m_count));
}

bool Favourites::isFavourite(std::string_view romname) const
{
    return m_store.keyExists(kFavoritesSection, romname);
}

bool Favourites::add(std::string_view romname)
{
    if (romname.empty() || m_store.keyExists(kFavoritesSection, romname))
        return false;
    m_store.writeText(kFavoritesSection, romname, "1");
    ++m_count;
    return true;
}

bool Favourites::remove(std::string_view romname)
{
    const bool wasLast = m_count == 1;
    m_store.deleteKey(kFavoritesSection, romname);
    --m_count;
    return wasLast;
}

void Favourites::clear()
{
    // The stored count lies in the same section and goes with the keys.
    m_store.eraseSection(kFavoritesSection);
    m_count = 0;
}

} // namespace kestrune
