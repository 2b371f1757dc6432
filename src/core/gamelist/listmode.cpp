/*
 * Turns a list mode into its captions and switches, and a pair of switches back into a mode, so
 * that the two functions undo each other for all three modes.
 */
#include "core/gamelist/listmode.h"

namespace kestrune {

const ListModeInfo &ListModeInfoFor(ListMode mode)
{
    static const ListModeInfo infos[] = {
        {"Show All Games", "Show All Games", true, false, 7, true},
        {"Show Available Games", "Show Available Games", false, false, 9, true},
        {"Show Favorites", "Show Favorites Games", true, true, 8, false},
    };
    // The table follows the enum's numbers; a number outside 0 to 2 falls back to the row of All.
    const int index = static_cast<int>(mode);
    return infos[index >= 0 && index <= 2 ? index : 0];
}

ListMode ListModeOfSwitches(bool includeUnavailable, bool favouritesOnly)
{
    if (favouritesOnly)
        return ListMode::Favourites;
    return includeUnavailable ? ListMode::All : ListMode::Available;
}

} // namespace kestrune
