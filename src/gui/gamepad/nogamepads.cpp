#include "gui/gamepad/gamepadbackend.h"

namespace kestrune {

// Built without SDL: no controller is ever seen, and the Preferences say so.
std::unique_ptr<GamepadBackend> CreateGamepadBackend()
{
    return nullptr;
}

} // namespace kestrune
