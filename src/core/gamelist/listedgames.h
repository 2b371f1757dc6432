#pragma once

#include "core/database/gamedatabase.h"
#include "core/database/gameinfo.h"
#include "core/gamelist/filterstate.h"

#include <string_view>
#include <vector>

namespace kestrune {

class SettingsStore;

// The listed-games array: the records behind the game list's rows. Only the first count()
// records are valid; the storage past them is kept between rebuilds so that the next rebuild
// refills records in place instead of allocating 40,000 of them on every keystroke.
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

    // Every line, untested (what the sort works on).
    int parseAll(const DatabaseList &lines);

    int count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    // Valid for 0 <= row < count().
    const Tgameinfo &at(int row) const { return m_records[static_cast<std::size_t>(row)]; }
    Tgameinfo &at(int row) { return m_records[static_cast<std::size_t>(row)]; }
    bool isValidRow(int row) const { return row >= 0 && row < m_count; }

    // Icons are resolved again on the next paint.
    void resetIcons();

    // First row from start whose description begins with text (any case), scanning once more
    // from the top when wrap is asked for; -1 when none.
    int findPrefix(std::string_view text, int start, bool wrap) const;

    // First row showing the set name (exact), or -1.
    int findRomName(std::string_view romname) const;

private:
    template <typename Test>
    int fill(const DatabaseList &lines, Test &&test);

    std::vector<Tgameinfo> m_records;
    int m_count = 0;
};

// The tests of the rebuild on the fields of one line, in the order the rebuild applies them.
// The include-unavailable test on the first character comes before these.
bool PassesFilterTests(const GameLineFields &fields, const FilterState &state, const SettingsStore &favourites,
                       bool testOrientation);

} // namespace kestrune
