#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace kestrune {

// The inputs of a game controller in the layout every mapped pad is reduced to: the buttons in
// the order SDL numbers them, then the two triggers, which the navigation treats as buttons.
// The names are SDL's own mapping names, so that the ini lines read like SDL's mapping strings.
enum class GamepadButton {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight, Misc1, Paddle1, Paddle2, Paddle3, Paddle4, Touchpad,
    LeftTrigger, RightTrigger,
    Count,
    None = Count,
};
inline constexpr std::size_t kGamepadButtonCount = static_cast<std::size_t>(GamepadButton::Count);
// Buttons that SDL reports as buttons (the triggers come as axes).
inline constexpr int kGamepadPlainButtonCount = static_cast<int>(GamepadButton::LeftTrigger);

// The axes in SDL's order.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// SDL's mapping name of a button ("a", "dpup", "lefttrigger"); "" for None.
std::string_view GamepadButtonName(GamepadButton button);
// The button of a name, without regard to case; nullopt for a name no pad has.
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);

} // namespace kestrune
