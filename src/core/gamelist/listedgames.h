#pragma once

#include "core/database/gamedatabase.h"
#include "core/database/gameinfo.h"
#include "core/gamelist/filterstate.h"
#include "core/gamelist/gamelinecursor.h"

#include <memory>
#include <string_view>
#include <vector>

namespace kestrune {

class SettingsStore;

// The listed-games array: the records behind the game list's rows. A rebuild only notes which
// database lines pass; a row's record is cut from its line the first time it is asked for and
// kept until the next rebuild. Filling 40,000 records on every keystroke in the search box
// would cost more than a frame, and the list only ever paints a screenful of them. Record
// storage is kept between rebuilds and refilled in place.
class ListedGames
{
public:
    // Every line that passes the filter state, in database order. The favourites test looks the
    // set name up in the settings store's section "favorites".
    int rebuild(const DatabaseList &lines, const FilterState &state, const SettingsStore &favourites);

    // Every line whose search field (state.searchField) contains text without regard to case and
    // that passes the same tests as rebuild(), except the orientation test.
    int search(const DatabaseList &lines, const FilterState &state, const SettingsStore &favourites,
               std::string_view text);

    int count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    // Valid for 0 <= row < count().
    // The record stays valid, and changes made to it stay, until the next rebuild.
    const Tgameinfo &at(int row) const { return record(row); }
    Tgameinfo &at(int row) { return record(row); }
    // Index of the row's line in the database list the last rebuild walked.
    int lineIndex(int row) const { return m_lineIndex[static_cast<std::size_t>(row)]; }
    bool isValidRow(int row) const { return row >= 0 && row < m_count; }

    // Icons are resolved again on the next paint.
    void resetIcons();

    // First row from start whose description begins with text (any case), scanning once more
    // from the top when wrap is asked for; -1 when none.
    int findPrefix(std::string_view text, int start, bool wrap) const;

    // First row showing the set name (exact), or -1.
    int findRomName(std::string_view romname) const;

private:
    void start(const DatabaseList &lines);
    Tgameinfo &record(int row) const;
    std::string_view description(int row) const;

    const DatabaseList *m_lines = nullptr;
    std::vector<int> m_lineIndex;
    // Allocated for the rows that were asked for only: 40,000 records would hold tens of
    // megabytes for a list that shows a screenful.
    mutable std::vector<std::unique_ptr<Tgameinfo>> m_records;
    mutable std::vector<unsigned char> m_filled;
    int m_count = 0;
};

// The tests of the rebuild on the fields of one line, in the order the rebuild applies them;
// the first that fails ends the cutting of the line. The include-unavailable test on the first
// character comes before these.
bool PassesFilterTests(GameLineCursor &line, const FilterState &state, const SettingsStore &favourites,
                       bool testOrientation);

} // namespace kestrune
