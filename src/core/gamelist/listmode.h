#pragma once

#include <string_view>

namespace kestrune {

// The three list modes; the number is what the setting list stores.
enum class ListMode : int { All = 0, Available = 1, Favourites = 2 };

struct ListModeInfo
{
    std::string_view viewCaption; // View menu entry
    std::string_view dropDownCaption; // list-mode tool button's drop-down entry
    bool includeUnavailable;
    bool favouritesOnly;
    int image; // tool-bar image of the list-mode button
    bool addToFavourites; // enabling of "Add to Favorites"; "Remove from Favorites" is the opposite
};

const ListModeInfo &ListModeInfoFor(ListMode mode);

// The mode whose switches these are: favourites only is the favourites mode whatever else is
// set, then the include-unavailable switch tells all games from the available ones. What the
// menus tick is taken from here, so the ticked entry never differs from what the list shows.
ListMode ListModeOfSwitches(bool includeUnavailable, bool favouritesOnly);

// The image the list-mode button shows after a search of two or more characters.
constexpr int kSearchResultImage = 10;

} // namespace kestrune
