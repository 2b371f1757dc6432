#include "core/gamepad/joystickmapping.h"

#include <array>

namespace kestrune {

std::optional<std::string> JoystickMapping(std::string_view guid, std::string_view name, int buttons, int hats, int axes)
{
    if (guid.empty() || guid.find(',') != std::string_view::npos || (buttons <= 0 && hats <= 0 && axes < 2))
        return std::nullopt;
    std::string mapping(guid);
    mapping += ',';
    for (char c : name)
        if (c != ',' && c != '\r' && c != '\n')
            mapping += c;
    if (name.empty())
        mapping += "Joystick";
    mapping += ',';
    static constexpr std::array<std::string_view, 10> kButtons = {
        "a", "b", "x", "y", "leftshoulder", "rightshoulder", "back", "start", "lefttrigger", "righttrigger",
    };
    for (int i = 0; i < buttons && i < static_cast<int>(kButtons.size()); ++i)
        mapping += std::string(kButtons[static_cast<std::size_t>(i)]) + ":b" + std::to_string(i) + ',';
    if (hats > 0)
        mapping += "dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,";
    if (axes >= 2)
        mapping += "leftx:a0,lefty:a1,";
    return mapping;
}

} // namespace kestrune
