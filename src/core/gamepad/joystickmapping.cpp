#include "core/gamepad/joystickmapping.h"

#include <array>

namespace kestrune {

std::optional<std::string> JoystickMapping(std::string_view guid, std::string_view name, int buttons, int hats, int axes)
{
    if (guid.empty() || guid.find(',') != std::string_view::npos || (buttons <= 0 && hats <= 0 && axes < 2))
        return std::nullopt;
    std::string mapping(guid);
    // SDL keeps a CRC of the joystick's name in the GUID's bytes 2 and 3; a mapping matches it
    // only when its GUID has none there (a mapping names the CRC in a field of its own).
    if (mapping.size() == 32)
        mapping.replace(4, 4, "0000");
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
