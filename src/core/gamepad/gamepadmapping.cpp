/*
 * Keeps the table of which input triggers which action and carries it to and from the settings.
 * Reading starts from the defaults and replaces what the section names validly; text it cannot
 * interpret is put aside and written back unchanged. Assigning an input swaps it with its former
 * action and discards the text put aside for the actions it changes.
 */
#include "core/gamepad/gamepadmapping.h"

#include "core/settings/settingsstore.h"
#include "core/text/strictconversion.h"
#include "core/text/textutil.h"

namespace kestrune {

namespace {

// In the order of GamepadAction, because the position serves as the action's number here and in
// the inputs array.
constexpr std::array<std::string_view, kGamepadActionCount> kKeys = {
    "previousrow", "nextrow", "pageup", "pagedown", "previoustab", "nexttab",
    "play",        "playrandom", "listmode", "favourite", "firstrow", "lastrow",
};

// A timing outside these bounds would either repeat faster than the list can paint or make
// the repeat look broken.
constexpr int kMinTiming = 20;
constexpr int kMaxTiming = 5000;

// Leaves value untouched when the text is no number or lies outside 20 to 5000, both ends
// included; read() has already put the default there.
void readTiming(const SettingsStore &store, std::string_view key, int &value)
{
    const auto number = parseDecimal(store.readText(kGamepadSection, key));
    if (number && *number >= kMinTiming && *number <= kMaxTiming)
        value = static_cast<int>(*number);
}

} // namespace

std::string_view GamepadActionKey(GamepadAction action)
{
    const auto index = static_cast<std::size_t>(action);
    return index < kKeys.size() ? kKeys[index] : std::string_view();
}

bool GamepadActionRepeats(GamepadAction action)
{
    return action == GamepadAction::PreviousRow || action == GamepadAction::NextRow || action == GamepadAction::PageUp ||
           action == GamepadAction::PageDown;
}

GamepadMapping GamepadMapping::defaults()
{
    using B = GamepadButton;
    GamepadMapping m;
    m.inputs = {B::DpadUp,      B::DpadDown,      B::DpadLeft, B::DpadRight, B::LeftShoulder, B::RightShoulder,
                B::A,           B::Start,         B::Back,     B::Y,         B::LeftTrigger,  B::RightTrigger};
    return m;
}

std::optional<GamepadAction> GamepadMapping::actionFor(GamepadButton input) const
{
    // Unassigned actions hold None, so without this test None would match the first of them.
    if (input == GamepadButton::None)
        return std::nullopt;
    for (std::size_t i = 0; i < inputs.size(); ++i)
        if (inputs[i] == input)
            return static_cast<GamepadAction>(i);
    return std::nullopt;
}

void GamepadMapping::assign(GamepadAction action, GamepadButton input)
{
    const auto index = static_cast<std::size_t>(action);
    if (index >= inputs.size())
        return;
    // With the defaults, giving PlayGame the Y button hands its old A to Favourite. Without the
    // exchange Y would stand at both actions and actionFor() would find only the earlier one.
    const GamepadButton previous = inputs[index];
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        // None is exempt: any number of actions may be without an input, and clearing one must not
        // hand its button to another that is unassigned.
        if (i != index && inputs[i] == input && input != GamepadButton::None) {
            inputs[i] = previous;
            m_keptText[i].reset();
        }
    }
    inputs[index] = input;
    m_keptText[index].reset();
}

// Lines are taken one by one without a check for duplicates: if "nextrow=a" is read while play
// keeps its default A, both hold A and actionFor() answers NextRow, the earlier action.
void GamepadMapping::read(const SettingsStore &store)
{
    *this = defaults();
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        if (!store.keyExists(kGamepadSection, kKeys[i]))
            continue;
        // Read as the store will write it back: a line break inside a value is dropped there.
        const std::string text = withoutLineBreaks(store.readText(kGamepadSection, kKeys[i]));
        // Only the lookup uses the trimmed name; the text that is kept retains its blanks, so the
        // line goes back as it was read.
        const std::string_view name = trimBlanks(text);
        if (name.empty() || equalsNoCase(name, "none"))
            inputs[i] = GamepadButton::None;
        else if (const auto button = GamepadButtonFromName(name))
            inputs[i] = *button;
        else
            m_keptText[i] = text;
    }
    readTiming(store, "repeatdelay", repeatDelay);
    readTiming(store, "repeatrate", repeatRate);
}

void GamepadMapping::write(SettingsStore &store) const
{
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        // The kept text goes first, since the input beside it is only the default standing in.
        // None is written as an empty value, which read() takes for None, whereas a missing key
        // would bring back the default.
        if (m_keptText[i])
            store.writeText(kGamepadSection, kKeys[i], *m_keptText[i]);
        else
            store.writeText(kGamepadSection, kKeys[i], GamepadButtonName(inputs[i]));
    }
    store.writeText(kGamepadSection, "repeatdelay", std::to_string(repeatDelay));
    store.writeText(kGamepadSection, "repeatrate", std::to_string(repeatRate));
}

bool GamepadMapping::operator==(const GamepadMapping &other) const
{
    // Kept text is not compared: two mappings that behave alike are equal even if their stored
    // lines differ.
    return inputs == other.inputs && repeatDelay == other.repeatDelay && repeatRate == other.repeatRate;
}

} // namespace kestrune
