#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrune {

// A controller mapping in SDL's text form for a joystick that SDL's mapping database does not
// know (many arcade sticks and encoder boards): buttons 0–7 as A, B, X, Y, the shoulders, Back
// and Start, buttons 8 and 9 as the triggers, the first hat as the D-pad and the first two axes
// as the left stick. Only inputs the joystick has are named; the player changes the rest in the
// Preferences. nullopt when it has nothing to navigate with (no button, hat or axis pair).
// guid is SDL's 32-digit GUID text, its name CRC left out of the mapping's; a comma in the
// name, which would end the name field, is left out.
std::optional<std::string> JoystickMapping(std::string_view guid, std::string_view name, int buttons, int hats, int axes);

} // namespace kestrune
