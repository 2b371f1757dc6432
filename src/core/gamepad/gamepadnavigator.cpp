/*
 * Turns batches of controller events into press, repeat and release commands for the game list.
 * For each pad it stores the raw buttons, stick directions and triggers, merges them into one set
 * of held inputs, and compares that set with the previous one. A new press looks up its action and
 * remembers it until the input is let go, which is what repeats and releases are made from.
 * Pausing, resuming or changing the mapping forgets those actions, so an input held through it
 * must be let go and pressed again to act.
 */
#include "core/gamepad/gamepadnavigator.h"

#include <algorithm>

namespace kestrune {

namespace {

constexpr std::size_t index(GamepadButton button)
{
    return static_cast<std::size_t>(button);
}

// Past the press travel on, below the release travel off, in between as it was.
bool withHysteresis(bool was, int travel)
{
    // Two limits keep a stick or trigger that trembles around one of them from giving a press and
    // a release at every small change.
    if (travel >= GamepadNavigator::kPressTravel)
        return true;
    if (travel < GamepadNavigator::kReleaseTravel)
        return false;
    return was;
}

} // namespace

GamepadNavigator::GamepadNavigator(const GamepadMapping &mapping)
    : m_mapping(mapping)
{
}

// The held inputs stay recorded as held, so the new mapping does not see them as fresh presses.
// Their old actions are dropped without a Release command.
void GamepadNavigator::setMapping(const GamepadMapping &mapping)
{
    m_mapping = mapping;
    for (auto &[id, pad] : m_pads) {
        pad.latched = pad.logical;
        pad.acting.fill(std::nullopt);
    }
}

// Events are still followed while paused, so the held state is right on resume; only the commands
// stop. Actions under way end without a Release command.
void GamepadNavigator::pause()
{
    m_paused = true;
    for (auto &[id, pad] : m_pads)
        pad.acting.fill(std::nullopt);
}

void GamepadNavigator::resume()
{
    m_paused = false;
    for (auto &[id, pad] : m_pads) {
        // A button pressed during the pause, for example to close a dialog, is still held here and
        // must not start an action in the list.
        pad.latched = pad.logical;
        pad.acting.fill(std::nullopt);
    }
}

bool GamepadNavigator::held(GamepadButton input) const
{
    // None's number is one past the last bit of the set, so it must not be used as an index.
    if (input == GamepadButton::None)
        return false;
    return std::any_of(m_pads.begin(), m_pads.end(), [input](const auto &entry) { return entry.second.logical[index(input)]; });
}

// Looks at remembered actions and not at held inputs, so a button held through a pause counts for
// anyHeld() but not here.
bool GamepadNavigator::repeating() const
{
    for (const auto &[id, pad] : m_pads)
        for (const auto &action : pad.acting)
            if (action && GamepadActionRepeats(*action))
                return true;
    return false;
}

bool GamepadNavigator::anyHeld() const
{
    return std::any_of(m_pads.begin(), m_pads.end(), [](const auto &entry) { return entry.second.logical.any(); });
}

void GamepadNavigator::applyAxis(Pad &pad, int axis, int value)
{
    // A value outside the axis range (a driver's fault) counts as the end it passed.
    value = std::clamp(value, -32768, 32767);
    switch (static_cast<GamepadAxis>(axis)) {
    case GamepadAxis::LeftX:
        // The stick array runs up, down, left, right, the order settle() reads it in. Each value
        // updates both opposing directions, negated for one, so both are judged by the same
        // positive travel.
        pad.stick[2] = withHysteresis(pad.stick[2], -value);
        pad.stick[3] = withHysteresis(pad.stick[3], value);
        break;
    case GamepadAxis::LeftY:
        // SDL's y axis grows downwards.
        pad.stick[0] = withHysteresis(pad.stick[0], -value);
        pad.stick[1] = withHysteresis(pad.stick[1], value);
        break;
    case GamepadAxis::LeftTrigger:
        pad.triggers[0] = withHysteresis(pad.triggers[0], value);
        break;
    case GamepadAxis::RightTrigger:
        pad.triggers[1] = withHysteresis(pad.triggers[1], value);
        break;
    default:
        break;
    }
}

// Compares what is held now with what was, and turns the differences into commands.
void GamepadNavigator::settle(Pad &pad, std::int64_t nowMs, GamepadOutput &out)
{
    // The D-pad and the left stick share the direction inputs: with both pushed up, letting go of
    // one changes nothing, and the release comes when the second is let go.
    std::bitset<kGamepadButtonCount> now = pad.buttons;
    constexpr GamepadButton directions[] = {GamepadButton::DpadUp, GamepadButton::DpadDown, GamepadButton::DpadLeft,
                                            GamepadButton::DpadRight};
    for (std::size_t i = 0; i < 4; ++i)
        if (pad.stick[i])
            now.set(index(directions[i]));
    now.set(index(GamepadButton::LeftTrigger), pad.triggers[0]);
    now.set(index(GamepadButton::RightTrigger), pad.triggers[1]);

    for (std::size_t i = 0; i < kGamepadButtonCount; ++i) {
        const bool was = pad.logical[i];
        const bool is = now[i];
        if (was == is)
            continue;
        if (is) {
            if (pad.latched[i])
                continue;
            // A press is listed even while paused or without an action; only the command depends
            // on those.
            out.pressed.push_back(static_cast<GamepadButton>(i));
            if (m_paused)
                continue;
            if (const auto action = m_mapping.actionFor(static_cast<GamepadButton>(i))) {
                // The action is stored with the press, so the release names the same one without
                // asking the mapping again.
                pad.acting[i] = action;
                pad.nextRepeat[i] = nowMs + m_mapping.repeatDelay;
                out.commands.push_back({*action, GamepadCommand::Phase::Press});
            }
        } else {
            pad.latched.reset(i);
            if (const auto action = pad.acting[i]) {
                pad.acting[i].reset();
                out.commands.push_back({*action, GamepadCommand::Phase::Release});
            }
        }
    }
    pad.logical = now;
}

// Ends the actions of a pad that is going away; no button events will follow to release them.
void GamepadNavigator::releaseAll(Pad &pad, GamepadOutput &out)
{
    for (auto &action : pad.acting) {
        if (action)
            out.commands.push_back({*action, GamepadCommand::Phase::Release});
        action.reset();
    }
}

GamepadOutput GamepadNavigator::update(std::span<const GamepadEvent> events, std::int64_t nowMs)
{
    GamepadOutput out;
    // The last value of every axis of the batch, applied after the buttons.
    struct AxisValue
    {
        int pad;
        int axis;
        int value;
    };
    // Only an axis's final value in the batch counts: a stick going to full travel and back to 0
    // within one batch gives no press. Buttons are settled one event at a time, so a quick press
    // and release gives both commands.
    std::vector<AxisValue> axes;
    for (const GamepadEvent &event : events) {
        switch (event.kind) {
        case GamepadEvent::Kind::Added:
            m_pads.try_emplace(event.pad);
            break;
        case GamepadEvent::Kind::Removed:
            if (auto found = m_pads.find(event.pad); found != m_pads.end()) {
                releaseAll(found->second, out);
                m_pads.erase(found);
            }
            // Values still waiting for the removed pad must go too, or the loop after the events
            // would create the pad again through m_pads[].
            std::erase_if(axes, [&](const AxisValue &a) { return a.pad == event.pad; });
            break;
        case GamepadEvent::Kind::Button:
            if (event.code >= 0 && event.code < kGamepadPlainButtonCount) {
                // Creates the pad if no Added event came before its first button.
                Pad &pad = m_pads[event.pad];
                pad.buttons.set(static_cast<std::size_t>(event.code), event.value != 0);
                settle(pad, nowMs, out);
            }
            break;
        case GamepadEvent::Kind::Axis:
            if (event.code >= 0 && event.code < static_cast<int>(GamepadAxis::Count)) {
                auto same = std::find_if(axes.begin(), axes.end(),
                                         [&](const AxisValue &a) { return a.pad == event.pad && a.axis == event.code; });
                if (same != axes.end())
                    same->value = event.value;
                else
                    axes.push_back({event.pad, event.code, event.value});
            }
            break;
        }
    }
    for (const AxisValue &a : axes) {
        Pad &pad = m_pads[a.pad];
        applyAxis(pad, a.axis, a.value);
        settle(pad, nowMs, out);
    }

    if (!m_paused) {
        for (auto &[id, pad] : m_pads) {
            for (std::size_t i = 0; i < kGamepadButtonCount; ++i) {
                const auto &action = pad.acting[i];
                // With delay 400 and rate 60, a press at 1000 repeats from 1400. A poll at 1405
                // repeats and sets 1460, keeping the rhythm; a poll at 1600 repeats once, and as
                // 1520 has already passed, the next is due at 1660.
                if (!action || !GamepadActionRepeats(*action) || nowMs < pad.nextRepeat[i])
                    continue;
                out.commands.push_back({*action, GamepadCommand::Phase::Repeat});
                // A poll that came late gives one repeat, not a burst of the missed ones.
                pad.nextRepeat[i] += m_mapping.repeatRate;
                if (pad.nextRepeat[i] <= nowMs)
                    pad.nextRepeat[i] = nowMs + m_mapping.repeatRate;
            }
        }
    }
    return out;
}

} // namespace kestrune
