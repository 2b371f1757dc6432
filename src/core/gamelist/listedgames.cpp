/*
 * Decides which database lines the game list shows and hands them out by row. A rebuild or a
 * search walks all lines and notes the index of each one that passes, so rows keep the order of
 * the database. Records are cut from their lines only when a row is first asked for; until then,
 * lookups by description or set name read the line itself. The line list is held by pointer and
 * rows by position, so it must outlive this object's use of it, and reordering it calls for a new
 * rebuild before rows are read.
 */
#include "core/gamelist/listedgames.h"

#include "core/gamelist/searchfield.h"
#include "core/settings/settingsdefaults.h"
#include "core/settings/settingsstore.h"
#include "core/text/textutil.h"

namespace kestrune {

namespace {

std::string_view field(const GameLineFields &f, LineField which)
{
    return f[static_cast<std::size_t>(which)];
}

bool contains(std::string_view text, std::string_view word)
{
    // The empty word occurs nowhere: with no video filter nothing is left out for orientation.
    return !word.empty() && text.find(word) != std::string_view::npos;
}

// Refills a record in place: assigning views keeps each string's storage.
void assignRecord(Tgameinfo &g, const GameLineFields &f)
{
    // The record may still hold another game from an earlier rebuild; a field left out here would
    // go on showing that game's value.
    g.availability.assign(field(f, LineField::Availability));
    g.description.assign(field(f, LineField::Description));
    // The year is cut to four characters: "19991" becomes "1999".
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

// The status is the last field and the only one that may hold separators of its own, so status
// "1" needs a line that ends in "|1": every other line passes without a walk to its 24th
// separator, which on the default filter is most of the rebuild.
bool hasNoGoodDump(GameLineCursor &line)
{
    // The second test is needed because a status such as "0|1" also ends in "|1" but is not "1".
    return line.line().ends_with("|1") && line.field(LineField::Status) == "1";
}

bool skippedAsUnavailable(std::string_view line, const FilterState &state)
{
    // The first character is the availability flag, and '1' marks a game that is not available. An
    // empty line is not skipped here.
    return !state.includeUnavailable && !line.empty() && line.front() == '1';
}

} // namespace

// The first test that fails settles the line. Only rebuild asks for the orientation test: with the
// exclusion word "Horizontal", a search still finds horizontal games.
bool PassesFilterTests(GameLineCursor &line, const FilterState &s, const SettingsStore &favourites,
                       bool testOrientation)
{
    if (s.biosFilter) {
        const std::string_view bios = line.field(LineField::Bios);
        // Without the check for an empty second name, an entry that has only one would also let
        // through every game without a BIOS.
        if (bios != s.biosName && (s.biosName2.empty() || bios != s.biosName2))
            return false;
    }
    // The video must equal the word, while the orientation below need only contain it. With no
    // exclusion word, a line cut off before its video field is left out here, because a missing
    // field reads as empty.
    if (line.field(LineField::Video) == s.exclusionWord)
        return false;
    if (testOrientation && !s.exclusionWord.empty() && contains(line.field(LineField::Orientation), s.exclusionWord))
        return false;
    if (s.playableOnly && line.field(LineField::Emulation) != "Good")
        return false;
    // The set names the games to leave out, so a null set leaves out none.
    if (s.softwareOnly && s.withoutSoftware && s.withoutSoftware->count(line.field(LineField::RomName)) != 0)
        return false;
    if (s.driverFilter) {
        const std::string_view driver = line.field(LineField::SourceFile);
        // An empty driver name matches nothing, thanks to contains; a plain find would report it
        // in every driver, and an entry with one name would pass all games.
        if (!contains(driver, s.driverName1) && !contains(driver, s.driverName2))
            return false;
    }
    if (!s.clones && !line.field(LineField::CloneOf).empty())
        return false;
    if (s.favouritesOnly && !favourites.keyExists(kFavoritesSection, line.field(LineField::RomName)))
        return false;
    if (!s.noGoodDump && hasNoGoodDump(line))
        return false;
    return true;
}

void ListedGames::start(const DatabaseList &lines)
{
    m_lines = &lines;
    m_count = 0;
    // The index array grows but never shrinks, and has room for every line, so the loops can store
    // without a check. Entries from m_count on are leftovers.
    if (m_lineIndex.size() < lines.size())
        m_lineIndex.resize(lines.size());
}

int ListedGames::rebuild(const DatabaseList &lines, const FilterState &state, const SettingsStore &favourites)
{
    start(lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string &text = lines[i];
        if (skippedAsUnavailable(text, state))
            continue;
        GameLineCursor line(text);
        if (PassesFilterTests(line, state, favourites, true))
            m_lineIndex[static_cast<std::size_t>(m_count++)] = static_cast<int>(i);
    }
    // Marks every row as unread but keeps the record objects for reuse. A reference got from
    // record() earlier will show another game once its row is read again.
    m_filled.assign(static_cast<std::size_t>(m_count), 0);
    return m_count;
}

// Looks through the whole database rather than the rows now listed, so a changed search text needs
// no rebuild in between.
int ListedGames::search(const DatabaseList &lines, const FilterState &state, const SettingsStore &favourites,
                        std::string_view text)
{
    start(lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string &line = lines[i];
        // Tested first, so that a cursor is set up only for lines whose chosen field contains the
        // text.
        if (findNoCase(SearchField(line, state.searchField), text) == std::string_view::npos)
            continue;
        if (skippedAsUnavailable(line, state))
            continue;
        GameLineCursor cursor(line);
        if (PassesFilterTests(cursor, state, favourites, false))
            m_lineIndex[static_cast<std::size_t>(m_count++)] = static_cast<int>(i);
    }
    m_filled.assign(static_cast<std::size_t>(m_count), 0);
    return m_count;
}

// The row must lie between 0 and m_count - 1, as it is not checked. Records are held by pointer,
// so a reference stays valid when the vector grows for a later row.
Tgameinfo &ListedGames::record(int row) const
{
    const auto r = static_cast<std::size_t>(row);
    // Makes room for all rows at once: asking for row 3 of 500 creates 500 empty slots, and only
    // the one asked for gets a record.
    if (m_records.size() <= r)
        m_records.resize(std::max(r + 1, static_cast<std::size_t>(m_count)));
    if (!m_records[r])
        m_records[r] = std::make_unique<Tgameinfo>();
    Tgameinfo &game = *m_records[r];
    if (!m_filled[r]) {
        m_filled[r] = 1;
        const auto index = static_cast<std::size_t>(m_lineIndex[r]);
        // A line that went away since the rebuild gives an empty record, never a wrong one.
        assignRecord(game, SplitGameLine(m_lines && index < m_lines->size() ? std::string_view((*m_lines)[index])
                                                                             : std::string_view()));
    }
    return game;
}

// Does not fill the record, so scanning all rows stays cheap. The view points into the record or
// the database line and lasts only until that text changes.
std::string_view ListedGames::description(int row) const
{
    const auto r = static_cast<std::size_t>(row);
    if (m_filled[r])
        return m_records[r]->description;
    const auto index = static_cast<std::size_t>(m_lineIndex[r]);
    if (!m_lines || index >= m_lines->size())
        return {};
    return GameLineCursor((*m_lines)[index]).field(LineField::Description);
}

void ListedGames::resetIcons()
{
    for (int i = 0; i < m_count; ++i) {
        // Rows not yet read need nothing: filling their record sets the index to 0.
        if (m_filled[static_cast<std::size_t>(i)])
            m_records[static_cast<std::size_t>(i)]->iconindex = 0;
    }
}

// A negative start counts as 0. Wrapping begins again at row 0 and runs over all rows: with 100
// rows and start 40 it tries 40 to 99, then 0 to 99. Returns -1 when nothing matches.
int ListedGames::findPrefix(std::string_view text, int start, bool wrap) const
{
    for (int i = start < 0 ? 0 : start; i < m_count; ++i) {
        if (startsWithNoCase(description(i), text))
            return i;
    }
    if (wrap) {
        for (int i = 0; i < m_count; ++i) {
            if (startsWithNoCase(description(i), text))
                return i;
        }
    }
    return -1;
}

// Compares the whole name, case included, and gives the first matching row or -1.
int ListedGames::findRomName(std::string_view romname) const
{
    for (int i = 0; i < m_count; ++i) {
        const auto r = static_cast<std::size_t>(i);
        if (m_filled[r]) {
            if (m_records[r]->romname == romname)
                return i;
            continue;
        }
        const auto index = static_cast<std::size_t>(m_lineIndex[r]);
        // A row whose line has gone matches no name, not even an empty one.
        if (m_lines && index < m_lines->size() && GameLineCursor((*m_lines)[index]).field(LineField::RomName) == romname)
            return i;
    }
    return -1;
}

} // namespace kestrune
