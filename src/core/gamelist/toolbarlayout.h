#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kestrune {

// The 13 boxes of the Customize Toolbar dialog, in the order of the characters of the setting
// toolbarbuttons.
enum class ToolbarBox : int {
    Run = 0,
    PlayRecord,
    Playback,
    Details,
    List,
    Icons,
    Availability, // drop-down: list modes
    Filter, // drop-down: filter menu
    Options,
    Drivers, // Game Details
    Info, // Game Driver Info
    Help,
    Search,
    Count
};

constexpr int kToolbarBoxCount = static_cast<int>(ToolbarBox::Count);
constexpr int kToolbarSeparatorCount = 5;
using ToolbarBoxes = std::array<bool, kToolbarBoxCount>;

// "1" shows, "0" hides; anything else or a missing character shows.
ToolbarBoxes ToolbarBoxesFromSetting(std::string_view setting);
std::string ToolbarSetting(const ToolbarBoxes &boxes);

// Separators stand after Play; after the two recording buttons; after the view and filter
// buttons; after the options button; after the details and driver info buttons. Each is shown
// while any button of its group is.
std::array<bool, kToolbarSeparatorCount> ToolbarSeparatorsVisible(const ToolbarBoxes &boxes);

// Where the search box goes: the width the checked buttons take (a box counts even when its
// button stays hidden), so the box sits beside the last button.
int EstimatedToolbarWidth(const ToolbarBoxes &boxes, bool smallIcons);
constexpr int kSearchBoxLeftMargin = 18;

} // namespace kestrune
