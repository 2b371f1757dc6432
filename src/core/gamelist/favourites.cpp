#include "core/gamelist/favourites.h"

#include "core/settings/settingsstore.h"
#include "core/text/strictconversion.h"

#include <string>

namespace kestrune {

Favourites::Favourites(SettingsStore &store)
    : m_store(store)
{
}

void Favourites::loadCount()
{
    m_count = static_cast<std::uint8_t>(toIntOr(m_store.readText(kSection, kCountKey, "0"), 0));
}

void Favourites::storeCount() const
{
    m_store.writeText(kSection, kCountKey, std::to_string(m_count));
}

bool Favourites::isFavourite(std::string_view romname) const
{
    return m_store.keyExists(kSection, romname);
}

bool Favourites::add(std::string_view romname)
{
    if (romname.empty() || m_store.keyExists(kSection, romname))
        return false;
    m_store.writeText(kSection, romname, "1");
    ++m_count;
    return true;
}

bool Favourites::remove(std::string_view romname)
{
    const bool wasLast = m_count == 1;
    m_store.deleteKey(kSection, romname);
    --m_count;
    return wasLast;
}

void Favourites::clear()
{
    m_store.eraseSection(kSection);
    m_count = 0;
}

} // namespace kestrune
