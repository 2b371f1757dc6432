#include "core/gamelist/listedgames.h"

#include "core/gamelist/searchfield.h"
#include "core/settings/settingsstore.h"
#include "core/text/textutil.h"

namespace kestrune {

namespace {

constexpr std::string_view kFavouritesSection = "favorites";

std::string_view field(const GameLineFields &f, LineField which)
{
    return f[static_cast<std::size_t>(which)];
}

bool contains(std::string_view text, std::string_view word)
{
    // The empty word occurs nowhere: with no video filter nothing is left out for orientation.
    return !word.empty() && text.find(word) != std::string_view::npos;
}

// Refills a record in place: assigning views keeps each string's storage, so a rebuild over a
// database it has seen before allocates almost nothing.
void assignRecord(Tgameinfo &g, const GameLineFields &f)
{
    g.availability.assign(field(f, LineField::Availability));
    g.description.assign(field(f, LineField::Description));
    g.year.assign(field(f, LineField::Year).substr(0, 4));
    g.manufacturer.assign(field(f, LineField::Manufacturer));
    g.category.assign(field(f, LineField::Category));
    g.bios.assign(field(f, LineField::Bios));
    g.sound.assign(field(f, LineField::Sound));
    g.video.assign(field(f, LineField::Video));
    g.resolution.assign(field(f, LineField::Resolution));
    g.orientation.assign(field(f, LineField::Orientation));
    g.controltype.assign(field(f, LineField::ControlType));
    g.frequency.assign(field(f, LineField::Frequency));
    g.veradded.assign(field(f, LineField::VerAdded));
    g.sourcefile.assign(field(f, LineField::SourceFile));
    g.players.assign(field(f, LineField::Players));
    g.played.assign(field(f, LineField::Played));
    g.playtime.assign(field(f, LineField::PlayTime));
    g.cloneof.assign(field(f, LineField::CloneOf));
    g.romname.assign(field(f, LineField::RomName));
    g.status.assign(field(f, LineField::Status));
    g.iconindex = 0;
    g.driverstatus.assign(field(f, LineField::DriverStatus));
    g.emulation.assign(field(f, LineField::Emulation));
    g.colorstatus.assign(field(f, LineField::ColorStatus));
    g.graphicstatus.assign(field(f, LineField::GraphicStatus));
    g.soundstatus.assign(field(f, LineField::SoundStatus));
}

bool skippedAsUnavailable(std::string_view line, const FilterState &state)
{
    return !state.includeUnavailable && !line.empty() && line.front() == '1';
}

} // namespace

bool PassesFilterTests(const GameLineFields &f, const FilterState &s, const SettingsStore &favourites,
                       bool testOrientation)
{
    if (s.biosFilter && field(f, LineField::Bios) != s.biosName)
        return false;
    if (field(f, LineField::Video) == s.exclusionWord)
        return false;
    if (testOrientation && contains(field(f, LineField::Orientation), s.exclusionWord))
        return false;
    if (s.playableOnly && field(f, LineField::Emulation) != "Good")
        return false;
    if (s.driverFilter) {
        const std::string_view driver = field(f, LineField::SourceFile);
        if (!contains(driver, s.driverName1) && !contains(driver, s.driverName2))
            return false;
    }
    if (!s.clones && !field(f, LineField::CloneOf).empty())
        return false;
    if (s.favouritesOnly && !favourites.keyExists(kFavouritesSection, field(f, LineField::RomName)))
        return false;
    if (!s.noGoodDump && field(f, LineField::Status) == "1")
        return false;
    return true;
}

template <typename Test>
int ListedGames::fill(const DatabaseList &lines, Test &&test)
{
    if (m_records.size() < lines.size())
        m_records.resize(lines.size());
    m_count = 0;
    for (const std::string &line : lines) {
        const GameLineFields fields = SplitGameLine(line);
        if (!test(line, fields))
            continue;
        assignRecord(m_records[static_cast<std::size_t>(m_count)], fields);
        ++m_count;
    }
    return m_count;
}

int ListedGames::rebuild(const DatabaseList &lines, const FilterState &state, const SettingsStore &favourites)
{
    return fill(lines, [&](std::string_view line, const GameLineFields &fields) {
        return !skippedAsUnavailable(line, state) && PassesFilterTests(fields, state, favourites, true);
    });
}

int ListedGames::search(const DatabaseList &lines, const FilterState &state, const SettingsStore &favourites,
                        std::string_view text)
{
    if (m_records.size() < lines.size())
        m_records.resize(lines.size());
    m_count = 0;
    for (const std::string &line : lines) {
        // The search field is cut from the line itself, so most lines are dropped before the
        // whole line is split.
        if (findNoCase(SearchField(line, state.searchField), text) == std::string_view::npos)
            continue;
        if (skippedAsUnavailable(line, state))
            continue;
        const GameLineFields fields = SplitGameLine(line);
        if (!PassesFilterTests(fields, state, favourites, false))
            continue;
        assignRecord(m_records[static_cast<std::size_t>(m_count)], fields);
        ++m_count;
    }
    return m_count;
}

int ListedGames::parseAll(const DatabaseList &lines)
{
    return fill(lines, [](std::string_view, const GameLineFields &) { return true; });
}

void ListedGames::resetIcons()
{
    for (int i = 0; i < m_count; ++i)
        m_records[static_cast<std::size_t>(i)].iconindex = 0;
}

int ListedGames::findPrefix(std::string_view text, int start, bool wrap) const
{
    for (int i = start < 0 ? 0 : start; i < m_count; ++i) {
        if (startsWithNoCase(at(i).description, text))
            return i;
    }
    if (wrap) {
        for (int i = 0; i < m_count; ++i) {
            if (startsWithNoCase(at(i).description, text))
                return i;
        }
    }
    return -1;
}

int ListedGames::findRomName(std::string_view romname) const
{
    for (int i = 0; i < m_count; ++i) {
        if (at(i).romname == romname)
            return i;
    }
    return -1;
}

} // namespace kestrune
