#pragma once

#include <cstddef>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

namespace kestrune {

// Arcade controllers present themselves as keyboards: each button sends a fixed key. The codes
// here are those keys' virtual-key codes (digits and letters their ASCII upper case).
namespace ControllerKeyCode {
constexpr int Shift = 0x10;
constexpr int Control = 0x11;
constexpr int Space = 0x20;
constexpr int Digit1 = 0x31;
constexpr int Digit2 = 0x32;
constexpr int Digit3 = 0x33;
constexpr int Digit4 = 0x34;
constexpr int Digit5 = 0x35;
constexpr int Digit6 = 0x36;
constexpr int LetterC = 0x43;
constexpr int LetterX = 0x58;
} // namespace ControllerKeyCode

// The two key layouts: X-Arcade and HotRod send the same keys, SlikStik its own.
enum class ControllerLayout { XArcadeHotRod, SlikStik };

enum class ControllerAction {
    None,
    PlaySelected,
    PlayRandom,
    NextTab,
    ShowAvailable,
    ShowFavorites,
    PageUp,   // a Page Up key press handed to the list
    PageDown,
    Home,
    End,
};

ControllerAction ControllerKeyAction(ControllerLayout layout, int keyCode);

// The layouts a key goes through, once per ticked switch in this order: X-Arcade, HotRod (the same
// layout again), SlikStik.
std::vector<ControllerLayout> ControllerLayouts(bool xarcade, bool hotrod, bool slikstik);

// The next visible page after current, wrapping from the last to the first; current itself when
// no other page is visible, -1 when none is.
int NextVisiblePage(const std::vector<bool> &visible, int current);
// The same backwards: from the first page to the last.
int PreviousVisiblePage(const std::vector<bool> &visible, int current);

// A status that the emulator can start: "0" (OK) or "1" (no good dump known).
bool IsPlayableStatus(std::string_view status);

// A row picked uniformly among the playable rows (statuses in row order), or nullopt when none
// is playable: every row is looked at once, so a list without a playable game never loops.
std::optional<std::size_t> PickRandomPlayable(const std::vector<std::string_view> &statuses, std::mt19937 &generator);

} // namespace kestrune
