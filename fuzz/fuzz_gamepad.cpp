// Section gamepad of ini/kestrune.ini and the controller events the navigator takes (after a
// NUL byte: four bytes an event, kind, pad, code and a signed 16-bit value, with a 0xff kind
// pausing or resuming): the mapping read, written and read again the same, its unknown lines
// kept; no release without its press, and nothing acting while paused.

#include "fuzzsupport.h"

#include "core/gamepad/gamepadmapping.h"
#include "core/gamepad/gamepadnavigator.h"
#include "core/gamepad/joystickmapping.h"
#include "core/settings/settingsstore.h"

#include <array>

using namespace kestrune;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto [fileText, eventBytes] = fuzz::splitAtNul(fuzz::bytes(data, size));

    SettingsStore store("/nonexistent/kestrune.ini");
    store.assign(std::string(fileText));
    const std::size_t linesBefore = store.sectionKeys(kGamepadSection).size();
    GamepadMapping mapping;
    mapping.read(store);
    FUZZ_CHECK(mapping.repeatDelay >= 20 && mapping.repeatDelay <= 5000);
    FUZZ_CHECK(mapping.repeatRate >= 20 && mapping.repeatRate <= 5000);
    mapping.write(store);
    // Every line that was there stays; at most the actions and the two timings are added.
    const std::size_t linesAfter = store.sectionKeys(kGamepadSection).size();
    FUZZ_CHECK(linesAfter >= linesBefore && linesAfter <= linesBefore + kGamepadActionCount + 2);
    GamepadMapping again;
    again.read(store);
    FUZZ_CHECK(again == mapping);

    GamepadNavigator navigator(mapping);
    std::array<int, kGamepadActionCount> down{};
    std::vector<GamepadEvent> batch;
    std::int64_t now = 0;
    auto run = [&] {
        const GamepadOutput out = navigator.update(batch, now);
        for (const GamepadCommand &command : out.commands) {
            FUZZ_CHECK(!navigator.paused() || command.phase == GamepadCommand::Phase::Release);
            int &count = down[static_cast<std::size_t>(command.action)];
            if (command.phase == GamepadCommand::Phase::Press)
                ++count;
            else if (command.phase == GamepadCommand::Phase::Release)
                FUZZ_CHECK(--count >= 0);
            else
                FUZZ_CHECK(count > 0 && GamepadActionRepeats(command.action));
        }
        batch.clear();
        now += 8;
    };
    for (std::size_t i = 0; i + 4 <= eventBytes.size(); i += 4) {
        const auto kind = static_cast<std::uint8_t>(eventBytes[i]);
        const int pad = static_cast<std::uint8_t>(eventBytes[i + 1]) % 4;
        const int code = static_cast<std::int8_t>(eventBytes[i + 2]);
        const int value = static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint8_t>(eventBytes[i + 3])) << 8);
        if (kind == 0xff) {
            run();
            navigator.paused() ? navigator.resume() : navigator.pause();
            continue;
        }
        batch.push_back({static_cast<GamepadEvent::Kind>(kind % 4), pad, code, value});
        if (kind & 0x10)
            run();
    }
    run();

    JoystickMapping(std::string(fileText.substr(0, 32)), std::string(eventBytes.substr(0, 64)),
                    static_cast<int>(size % 40) - 4, static_cast<int>(size % 3), static_cast<int>(size % 7));
    return 0;
}
