#pragma once

#include "core/gamepad/gamepadinput.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kestrune {

class SettingsStore;

// What a game controller does in the game list. Each action has one entry of the list's own,
// so that its rules are those of the keyboard and the menus.
enum class GamepadAction {
    PreviousRow,  // the Up key
    NextRow,      // the Down key
    PageUp,       // the Page Up key
    PageDown,     // the Page Down key
    PreviousTab,  // the pane area's previous visible tab, wrapping
    NextTab,      // its next visible tab, wrapping
    PlayGame,     // Game > "Play Game"
    PlayRandom,   // File > "Play Random Game"
    ListMode,     // "Show All Games" and "Show Available Games" in turn
    Favourite,    // "Add to Favorites", or "Remove from Favorites" in the favourites list
    FirstRow,     // the list's first row
    LastRow,      // its last row
    Count,
};
inline constexpr std::size_t kGamepadActionCount = static_cast<std::size_t>(GamepadAction::Count);

// The key of an action in section gamepad ("nextrow", "play").
std::string_view GamepadActionKey(GamepadAction action);
// The actions that repeat while their input is held, as a key held down does.
bool GamepadActionRepeats(GamepadAction action);

inline constexpr std::string_view kGamepadSection = "gamepad";

// Which input does what, and how a held input repeats. Stored in section gamepad of
// kestrune.ini, one line per action ("play=a"), with repeatdelay and repeatrate in
// milliseconds. Lines of keys this program does not know are left in the section as they are;
// a line naming an input no pad has leaves its action with the default input, and the line
// itself stays in the file until the player assigns that action another input.
struct GamepadMapping
{
    std::array<GamepadButton, kGamepadActionCount> inputs{};
    // The first repeat after this many milliseconds held, then one every repeatRate.
    int repeatDelay = 400;
    int repeatRate = 60;

    // The mapping of a new installation: D-pad rows and pages, shoulders tabs, A plays, Start
    // plays a random game, Back switches the list, Y the favourite, triggers first and last row.
    static GamepadMapping defaults();

    GamepadButton input(GamepadAction action) const { return inputs[static_cast<std::size_t>(action)]; }
    // The first action (in the order above) that input does; nullopt when it does none.
    std::optional<GamepadAction> actionFor(GamepadButton input) const;

    // Gives action the input; the action that had it takes action's old input in exchange, so
    // that no input does two things and none is lost.
    void assign(GamepadAction action, GamepadButton input);

    // Reads section gamepad over the defaults; a missing or unreadable line keeps the default.
    void read(const SettingsStore &store);
    // Writes every action's line and the two timings; other lines of the section stay.
    void write(SettingsStore &store) const;

    bool operator==(const GamepadMapping &other) const;

private:
    // The text of a line that named no known input, written back while the action keeps the
    // input it had when the line was read.
    std::array<std::optional<std::string>, kGamepadActionCount> m_keptText;
};

} // namespace kestrune
