/*
 * Turns arcade controller key codes into list actions and supplies the choices behind them: the
 * next or previous visible tab and a random playable game. The layouts differ only in which digit
 * keys show the available and favorite games. The functions are independent and keep no state,
 * apart from the random generator the caller passes in.
 */
#include "core/gamelist/controllernavigation.h"

namespace kestrune {

ControllerAction ControllerKeyAction(ControllerLayout layout, int keyCode)
{
    namespace K = ControllerKeyCode;
    switch (keyCode) {
    case K::Digit1:
        return ControllerAction::PlaySelected;
    case K::Digit2:
        return ControllerAction::PlayRandom;
    case K::LetterC:
        return ControllerAction::NextTab;
    case K::Digit3:
        // Digits 3 and 4 act only in the X-Arcade and HotRod layout, 5 and 6 only in the SlikStik
        // one; in the other layout they give None.
        return layout == ControllerLayout::XArcadeHotRod ? ControllerAction::ShowAvailable : ControllerAction::None;
    case K::Digit4:
        return layout == ControllerLayout::XArcadeHotRod ? ControllerAction::ShowFavorites : ControllerAction::None;
    case K::Digit5:
        return layout == ControllerLayout::SlikStik ? ControllerAction::ShowAvailable : ControllerAction::None;
    case K::Digit6:
        return layout == ControllerLayout::SlikStik ? ControllerAction::ShowFavorites : ControllerAction::None;
    case K::Control:
        return ControllerAction::PageUp;
    case K::Shift:
        return ControllerAction::PageDown;
    case K::Space:
        return ControllerAction::Home;
    case K::LetterX:
        return ControllerAction::End;
    default:
        return ControllerAction::None;
    }
}

std::vector<ControllerLayout> ControllerLayouts(bool xarcade, bool hotrod, bool slikstik)
{
    std::vector<ControllerLayout> layouts;
    if (xarcade)
        layouts.push_back(ControllerLayout::XArcadeHotRod);
    // Both devices share one layout, so with both switched on it is in the list twice.
    if (hotrod)
        layouts.push_back(ControllerLayout::XArcadeHotRod);
    if (slikstik)
        layouts.push_back(ControllerLayout::SlikStik);
    return layouts;
}

int NextVisiblePage(const std::vector<bool> &visible, int current)
{
    const int count = static_cast<int>(visible.size());
    if (count == 0)
        return -1;
    // A current page out of range starts from the last page, so the first step lands on page 0.
    const int start = current >= 0 && current < count ? current : count - 1;
    // The steps run up to count, so the search ends on the start page itself, which is returned
    // when it is the only visible one. With pages 0 and 2 of three visible, 2 leads to 0.
    for (int step = 1; step <= count; ++step) {
        const int page = (start + step) % count;
        if (visible[static_cast<std::size_t>(page)])
            return page;
    }
    return -1;
}

int PreviousVisiblePage(const std::vector<bool> &visible, int current)
{
    const int count = static_cast<int>(visible.size());
    if (count == 0)
        return -1;
    const int start = current >= 0 && current < count ? current : 0;
    for (int step = 1; step <= count; ++step) {
        // Adding count keeps the left side of the modulo from going negative: from page 0 of 3,
        // step 1 gives page 2.
        const int page = (start - step + count) % count;
        if (visible[static_cast<std::size_t>(page)])
            return page;
    }
    return -1;
}

bool IsPlayableStatus(std::string_view status)
{
    return status == "0" || status == "1";
}

std::optional<std::size_t> PickRandomPlayable(const std::vector<std::string_view> &statuses, std::mt19937 &generator)
{
    std::vector<std::size_t> playable;
    for (std::size_t row = 0; row < statuses.size(); ++row)
        if (IsPlayableStatus(statuses[row]))
            playable.push_back(row);
    // This must come before the distribution: with no entries, size() - 1 would wrap to the
    // largest value.
    if (playable.empty())
        return std::nullopt;
    std::uniform_int_distribution<std::size_t> pick(0, playable.size() - 1);
    // The draw picks a place in playable, which maps back to a row of statuses. For "2", "0", "1"
    // playable is {1, 2}, so row 0 is never returned.
    return playable[pick(generator)];
}

} // namespace kestrune
