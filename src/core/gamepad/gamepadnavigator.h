#pragma once

#include "core/gamepad/gamepadinput.h"
#include "core/gamepad/gamepadmapping.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace kestrune {

// One event of a game controller as the window layer takes it from SDL. pad is the
// controller's instance number (never reused while the program runs); code is a button of
// GamepadButton below the triggers for Button, a GamepadAxis for Axis; value is 0 or 1 for a
// button and −32768…32767 for an axis.
struct GamepadEvent
{
    enum class Kind { Added, Removed, Button, Axis };
    Kind kind = Kind::Button;
    int pad = 0;
    int code = 0;
    int value = 0;
};

// What the list is asked to do: an action pressed, repeated while held, or released (the list
// refreshes its panes on a key's release, as it does for the keyboard).
struct GamepadCommand
{
    enum class Phase { Press, Repeat, Release };
    GamepadAction action = GamepadAction::PlayGame;
    Phase phase = Phase::Press;
    bool operator==(const GamepadCommand &) const = default;
};

struct GamepadOutput
{
    std::vector<GamepadCommand> commands;
    // Every input that went down and may act (not held across a pause), even while paused: the
    // Preferences take the next one of them when the player assigns a button.
    std::vector<GamepadButton> pressed;
};

// Turns controller events into list commands:
//   - the left stick acts as the D-pad, and the stick and the triggers count as pressed past
//     half their travel and as released below a quarter of it, so that a stick resting near
//     the edge does not flutter;
//   - axis events are taken as the last value of each axis within one batch: a controller that
//     sends thousands of them a second moves the list at most once per poll;
//   - a held input whose action repeats acts again after the mapping's delay, then at its rate;
//   - while paused (a game runs, a dialog is open) inputs are followed but nothing acts, and
//     whatever is still held when the pause ends does nothing until it is released.
class GamepadNavigator
{
public:
    explicit GamepadNavigator(const GamepadMapping &mapping = GamepadMapping::defaults());

    // A new mapping: what is held now does nothing until released.
    void setMapping(const GamepadMapping &mapping);
    const GamepadMapping &mapping() const { return m_mapping; }

    // One poll: the events since the last one, then the repeats due at nowMs (a monotonic clock
    // in milliseconds).
    GamepadOutput update(std::span<const GamepadEvent> events, std::int64_t nowMs);

    void pause();
    void resume();
    bool paused() const { return m_paused; }

    // Whether an input is held on any controller, and how many controllers sent an event.
    bool held(GamepadButton input) const;
    std::size_t padCount() const { return m_pads.size(); }
    // Whether a repeat is waiting, and whether anything is held on any controller.
    bool repeating() const;
    bool anyHeld() const;

    // Axis travel past which a stick or trigger is pressed, and below which it is released.
    static constexpr int kPressTravel = 16384;
    static constexpr int kReleaseTravel = 8192;

private:
    struct Pad
    {
        std::bitset<kGamepadButtonCount> buttons;  // as the controller reports them
        std::array<bool, 4> stick{};               // left stick up, down, left, right
        std::array<bool, 2> triggers{};
        std::bitset<kGamepadButtonCount> logical;  // buttons with the stick folded in
        std::bitset<kGamepadButtonCount> latched;  // held across a pause: no action until released
        std::array<std::optional<GamepadAction>, kGamepadButtonCount> acting{};
        std::array<std::int64_t, kGamepadButtonCount> nextRepeat{};
    };

    void applyAxis(Pad &pad, int axis, int value);
    void settle(Pad &pad, std::int64_t nowMs, GamepadOutput &out);
    void releaseAll(Pad &pad, GamepadOutput &out);

    GamepadMapping m_mapping;
    std::map<int, Pad> m_pads;
    bool m_paused = false;
};

} // namespace kestrune
