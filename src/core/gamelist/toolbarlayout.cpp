/*
 * Converts the toolbar's check boxes to and from their setting text, and derives from them which
 * separators show and how wide the buttons are. The width calculation asks the separator function,
 * so a change to the groups there moves the search box too.
 */
#include "core/gamelist/toolbarlayout.h"

#include <initializer_list>

namespace kestrune {

namespace {

bool box(const ToolbarBoxes &boxes, ToolbarBox which)
{
    return boxes[static_cast<std::size_t>(which)];
}

bool anyOf(const ToolbarBoxes &boxes, std::initializer_list<ToolbarBox> group)
{
    for (ToolbarBox b : group) {
        if (box(boxes, b))
            return true;
    }
    return false;
}

} // namespace

ToolbarBoxes ToolbarBoxesFromSetting(std::string_view setting)
{
    ToolbarBoxes boxes;
    // Only a '0' hides, so an empty or short setting leaves the remaining boxes shown.
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i] = !(i < setting.size() && setting[i] == '0');
    return boxes;
}

std::string ToolbarSetting(const ToolbarBoxes &boxes)
{
    std::string text;
    for (bool shown : boxes)
        text += shown ? '1' : '0';
    return text;
}

std::array<bool, kToolbarSeparatorCount> ToolbarSeparatorsVisible(const ToolbarBoxes &b)
{
    using T = ToolbarBox;
    return {
        anyOf(b, {T::Run}),
        anyOf(b, {T::PlayRecord, T::Playback}),
        anyOf(b, {T::Details, T::List, T::Icons, T::Availability, T::Filter}),
        anyOf(b, {T::Options}),
        anyOf(b, {T::Drivers, T::Info}),
    };
}

int EstimatedToolbarWidth(const ToolbarBoxes &b, bool smallIcons)
{
    using T = ToolbarBox;
    // Widths in pixels. With large icons and only Run and Help checked: 39 + 39 for the buttons, 8
    // for Run's separator and 8 beside Help, 94 in all.
    const int button = smallIcons ? 25 : 39;
    const int dropDown = smallIcons ? 40 : 52;
    int width = 0;
    for (T t : {T::Run, T::PlayRecord, T::Playback, T::Details, T::List, T::Icons, T::Options, T::Drivers,
                T::Info, T::Help}) {
        if (box(b, t))
            width += button;
    }
    for (T t : {T::Availability, T::Filter}) {
        if (box(b, t))
            width += dropDown;
    }
    for (bool separator : ToolbarSeparatorsVisible(b)) {
        if (separator)
            width += 8;
    }
    // Help has no group among the five separators, so its 8 are added here; the Search box itself
    // adds nothing.
    if (box(b, T::Help))
        width += 8;
    return width;
}

} // namespace kestrune
