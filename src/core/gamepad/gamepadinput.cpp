/*
 * Translates between gamepad inputs and their mapping names through one table, whose position is
 * the enum's number; both directions depend on the table keeping the enum's order.
 */
#include "core/gamepad/gamepadinput.h"

#include "core/text/textutil.h"

namespace kestrune {

namespace {

constexpr std::array<std::string_view, kGamepadButtonCount> kNames = {
    "a",       "b",       "x",       "y",        "back",         "guide",         "start",      "leftstick",
    "rightstick", "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft",   "dpright",    "misc1",
    "paddle1", "paddle2", "paddle3", "paddle4",  "touchpad",     "lefttrigger",   "righttrigger",
};

} // namespace

std::string_view GamepadButtonName(GamepadButton button)
{
    const auto index = static_cast<std::size_t>(button);
    // None has the number just past the table and so gives an empty name, which
    // GamepadButtonFromName() does not turn back into None but into nullopt.
    return index < kNames.size() ? kNames[index] : std::string_view();
}

std::optional<GamepadButton> GamepadButtonFromName(std::string_view name)
{
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (equalsNoCase(kNames[i], name))
            return static_cast<GamepadButton>(i);
    return std::nullopt;
}

} // namespace kestrune
