#include "core/gamelist/controllernavigation.h"
#include "core/gamepad/devicefile.h"
#include "core/gamepad/gamepadmapping.h"
#include "core/gamepad/gamepadnavigator.h"
#include "core/gamepad/joystickmapping.h"
#include "core/settings/settingsstore.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace kestrune {
namespace {

using B = GamepadButton;
using A = GamepadAction;
using Phase = GamepadCommand::Phase;
using Kind = GamepadEvent::Kind;

GamepadEvent button(B b, bool down, int pad = 1)
{
    return {Kind::Button, pad, static_cast<int>(b), down ? 1 : 0};
}

GamepadEvent axis(GamepadAxis a, int value, int pad = 1)
{
    return {Kind::Axis, pad, static_cast<int>(a), value};
}

std::vector<GamepadCommand> run(GamepadNavigator &nav, std::vector<GamepadEvent> events, std::int64_t now)
{
    return nav.update(events, now).commands;
}

// --- the mapping ----------------------------------------------------------------------------------

TEST(GamepadMapping, DefaultsAndTheirLinesInSectionGamepad)
{
    const GamepadMapping m = GamepadMapping::defaults();
    const struct
    {
        A action;
        B input;
        const char *line;
    } cases[] = {
        {A::PreviousRow, B::DpadUp, "dpup"},         {A::NextRow, B::DpadDown, "dpdown"},
        {A::PageUp, B::DpadLeft, "dpleft"},          {A::PageDown, B::DpadRight, "dpright"},
        {A::PreviousTab, B::LeftShoulder, "leftshoulder"}, {A::NextTab, B::RightShoulder, "rightshoulder"},
        {A::PlayGame, B::A, "a"},                    {A::PlayRandom, B::Start, "start"},
        {A::ListMode, B::Back, "back"},              {A::Favourite, B::Y, "y"},
        {A::FirstRow, B::LeftTrigger, "lefttrigger"}, {A::LastRow, B::RightTrigger, "righttrigger"},
    };
    SettingsStore store("unused.ini");
    m.write(store);
    for (const auto &c : cases) {
        EXPECT_EQ(m.input(c.action), c.input);
        EXPECT_EQ(m.actionFor(c.input), c.action);
        EXPECT_EQ(store.readText(kGamepadSection, GamepadActionKey(c.action)), c.line);
    }
    EXPECT_EQ(store.readText(kGamepadSection, "repeatdelay"), "400");
    EXPECT_FALSE(m.actionFor(B::B).has_value());
    EXPECT_FALSE(m.actionFor(B::None).has_value());
}

TEST(GamepadMapping, UnknownLinesAreIgnoredAndKept)
{
    SettingsStore store("unused.ini");
    store.assign("[gamepad]\r\nplay=paddle9\r\nnextrow= X \r\nfavourite=\r\nturbo=b\r\nrepeatdelay=5\r\nrepeatrate=abc\r\n");
    GamepadMapping m;
    m.read(store);
    EXPECT_EQ(m.input(A::PlayGame), B::A) << "a name no pad has keeps the default";
    EXPECT_EQ(m.input(A::NextRow), B::X) << "names match without regard to case or blanks";
    EXPECT_EQ(m.input(A::Favourite), B::None);
    EXPECT_EQ(m.repeatDelay, 400);
    EXPECT_EQ(m.repeatRate, 60);

    m.write(store);
    EXPECT_EQ(store.readText(kGamepadSection, "play"), "paddle9");
    EXPECT_EQ(store.readText(kGamepadSection, "turbo"), "b");
    EXPECT_EQ(store.readText(kGamepadSection, "favourite"), "");
    EXPECT_EQ(store.readText(kGamepadSection, "nextrow"), "x");

    // Once the player gives the action another input, its line says so.
    m.assign(A::PlayGame, B::B);
    m.write(store);
    EXPECT_EQ(store.readText(kGamepadSection, "play"), "b");
    GamepadMapping again;
    again.read(store);
    EXPECT_EQ(again, m);
}

TEST(GamepadMapping, AssigningSwapsSoThatNoInputDoesTwoThings)
{
    GamepadMapping m = GamepadMapping::defaults();
    m.assign(A::PlayGame, B::Start);
    EXPECT_EQ(m.input(A::PlayGame), B::Start);
    EXPECT_EQ(m.input(A::PlayRandom), B::A);
    m.assign(A::Favourite, B::Paddle1);
    EXPECT_EQ(m.input(A::Favourite), B::Paddle1);
    EXPECT_FALSE(m.actionFor(B::Y).has_value());
    for (std::size_t i = 0; i < kGamepadButtonCount; ++i) {
        int uses = 0;
        for (B input : m.inputs)
            uses += input == static_cast<B>(i);
        EXPECT_LE(uses, 1) << GamepadButtonName(static_cast<B>(i));
    }
}

TEST(GamepadButtonNames, RoundTripAndUnknownNames)
{
    for (std::size_t i = 0; i < kGamepadButtonCount; ++i)
        EXPECT_EQ(GamepadButtonFromName(GamepadButtonName(static_cast<B>(i))), static_cast<B>(i));
    for (const char *name : {"", "none", "b21", "dpup2", "paddle5"})
        EXPECT_FALSE(GamepadButtonFromName(name).has_value()) << name;
}

// --- the navigator --------------------------------------------------------------------------------

TEST(GamepadNavigator, EachDefaultButtonPressesAndReleasesItsAction)
{
    for (std::size_t i = 0; i < kGamepadActionCount; ++i) {
        const A action = static_cast<A>(i);
        const B input = GamepadMapping::defaults().input(action);
        GamepadNavigator nav;
        std::vector<GamepadEvent> press, release;
        if (input == B::LeftTrigger || input == B::RightTrigger) {
            const auto trigger = input == B::LeftTrigger ? GamepadAxis::LeftTrigger : GamepadAxis::RightTrigger;
            press = {axis(trigger, 32767)};
            release = {axis(trigger, 0)};
        } else {
            press = {button(input, true)};
            release = {button(input, false)};
        }
        EXPECT_EQ(run(nav, press, 0), (std::vector<GamepadCommand>{{action, Phase::Press}})) << GamepadActionKey(action);
        EXPECT_EQ(run(nav, release, 10), (std::vector<GamepadCommand>{{action, Phase::Release}})) << GamepadActionKey(action);
    }
}

TEST(GamepadNavigator, TheLeftStickIsTheDpadWithHysteresis)
{
    GamepadNavigator nav;
    const struct
    {
        int value;
        std::vector<GamepadCommand> commands;
    } steps[] = {
        {8000, {}},                                   // resting
        {16384, {{A::NextRow, Phase::Press}}},        // half way down
        {10000, {}},                                  // back a little: still held
        {8191, {{A::NextRow, Phase::Release}}},       // below a quarter
        {-32768, {{A::PreviousRow, Phase::Press}}},   // the far end up
        {INT_MAX, {{A::PreviousRow, Phase::Release}, {A::NextRow, Phase::Press}}}, // out of range
        {0, {{A::NextRow, Phase::Release}}},
    };
    std::int64_t now = 0;
    for (const auto &step : steps)
        EXPECT_EQ(run(nav, {axis(GamepadAxis::LeftY, step.value)}, now += 10), step.commands) << step.value;
    // Stick and D-pad together are one input: letting go of one of them releases nothing.
    EXPECT_EQ(run(nav, {axis(GamepadAxis::LeftX, 30000), button(B::DpadRight, true)}, now += 10),
              (std::vector<GamepadCommand>{{A::PageDown, Phase::Press}}));
    EXPECT_TRUE(run(nav, {axis(GamepadAxis::LeftX, 0)}, now += 10).empty());
    EXPECT_EQ(run(nav, {button(B::DpadRight, false)}, now += 10), (std::vector<GamepadCommand>{{A::PageDown, Phase::Release}}));
    // The right stick does nothing.
    EXPECT_TRUE(run(nav, {axis(GamepadAxis::RightY, 32767), axis(GamepadAxis::RightX, INT_MIN)}, now += 10).empty());
}

TEST(GamepadNavigator, AnAxisStormMovesTheListAtMostOncePerPoll)
{
    GamepadNavigator nav;
    std::vector<GamepadEvent> storm;
    for (int i = 0; i < 10000; ++i)
        storm.push_back(axis(GamepadAxis::LeftY, i % 2 ? 32767 : -32768));
    // The last value of the batch is all that counts: down.
    EXPECT_EQ(run(nav, storm, 0), (std::vector<GamepadCommand>{{A::NextRow, Phase::Press}}));
    storm.push_back(axis(GamepadAxis::LeftY, 0));
    EXPECT_EQ(run(nav, storm, 10), (std::vector<GamepadCommand>{{A::NextRow, Phase::Release}}));
}

TEST(GamepadNavigator, HeldRowsRepeatAfterTheDelayAtTheRate)
{
    GamepadMapping m = GamepadMapping::defaults();
    m.repeatDelay = 400;
    m.repeatRate = 50;
    GamepadNavigator nav(m);
    const GamepadCommand repeat{A::NextRow, Phase::Repeat};
    EXPECT_EQ(run(nav, {button(B::DpadDown, true)}, 1000).size(), 1u);
    EXPECT_TRUE(nav.repeating());
    EXPECT_TRUE(run(nav, {}, 1399).empty());
    EXPECT_EQ(run(nav, {}, 1400), std::vector<GamepadCommand>{repeat});
    EXPECT_TRUE(run(nav, {}, 1449).empty());
    EXPECT_EQ(run(nav, {}, 1450), std::vector<GamepadCommand>{repeat});
    // A poll a second late gives one repeat, not twenty, and the rate goes on from there.
    EXPECT_EQ(run(nav, {}, 2450), std::vector<GamepadCommand>{repeat});
    EXPECT_TRUE(run(nav, {}, 2460).empty());
    EXPECT_EQ(run(nav, {}, 2500), std::vector<GamepadCommand>{repeat});
    EXPECT_EQ(run(nav, {button(B::DpadDown, false)}, 2510), (std::vector<GamepadCommand>{{A::NextRow, Phase::Release}}));
    EXPECT_TRUE(run(nav, {}, 5000).empty());

    // Buttons that are not movements never repeat.
    run(nav, {button(B::A, true)}, 6000);
    EXPECT_FALSE(nav.repeating());
    EXPECT_TRUE(run(nav, {}, 9000).empty());
}

TEST(GamepadNavigator, WhatIsHeldAcrossAPauseWaitsForItsRelease)
{
    GamepadNavigator nav;
    // A starts the game and stays held; the player holds Start and Back to leave the emulator.
    EXPECT_EQ(run(nav, {button(B::A, true)}, 0).size(), 1u);
    nav.pause();
    GamepadOutput during = nav.update(std::vector{button(B::A, false), button(B::Start, true), button(B::Back, true)}, 10);
    EXPECT_TRUE(during.commands.empty());
    EXPECT_EQ(during.pressed, (std::vector<B>{B::Start, B::Back}));
    nav.resume();
    // Still held after the game: nothing, not even when held on; the release is silent too.
    EXPECT_TRUE(run(nav, {}, 5000).empty());
    EXPECT_TRUE(nav.update(std::vector{button(B::Start, false)}, 5010).pressed.empty());
    // Pressed again, it acts; Back, still held, does not.
    EXPECT_EQ(run(nav, {button(B::Start, true), button(B::Back, true)}, 5020),
              (std::vector<GamepadCommand>{{A::PlayRandom, Phase::Press}}));
    EXPECT_TRUE(run(nav, {button(B::Back, false)}, 5030).empty());
    EXPECT_EQ(run(nav, {button(B::Back, true)}, 5040), (std::vector<GamepadCommand>{{A::ListMode, Phase::Press}}));

    // A held row stops repeating at the pause and does not start again after it.
    run(nav, {button(B::DpadDown, true)}, 6000);
    nav.pause();
    nav.resume();
    EXPECT_FALSE(nav.repeating());
    EXPECT_TRUE(run(nav, {}, 9000).empty());
}

TEST(GamepadNavigator, UnpluggedWhileHeldReleasesAndStops)
{
    GamepadNavigator nav;
    run(nav, {{Kind::Added, 7, 0, 0}, button(B::DpadUp, true, 7), button(B::A, true, 8)}, 0);
    EXPECT_EQ(nav.padCount(), 2u);
    EXPECT_EQ(run(nav, {{Kind::Removed, 7, 0, 0}}, 500), (std::vector<GamepadCommand>{{A::PreviousRow, Phase::Release}}));
    EXPECT_EQ(nav.padCount(), 1u);
    EXPECT_FALSE(nav.held(B::DpadUp));
    EXPECT_TRUE(nav.held(B::A));
    EXPECT_TRUE(run(nav, {}, 5000).empty());
    // Events of a pad removed in the same batch are dropped with it.
    EXPECT_TRUE(run(nav, {axis(GamepadAxis::LeftY, 32767, 8), {Kind::Removed, 8, 0, 0}}, 5010).size() == 1u);
    EXPECT_EQ(nav.padCount(), 0u);
}

TEST(GamepadNavigator, CodesNoPadHasAreIgnored)
{
    GamepadNavigator nav;
    const std::vector<GamepadEvent> odd = {
        {Kind::Button, 1, -1, 1},
        {Kind::Button, 1, kGamepadPlainButtonCount, 1}, // the triggers come as axes only
        {Kind::Button, 1, INT_MAX, 1},
        {Kind::Axis, 1, 99, 32767},
        {Kind::Axis, 1, -5, 32767},
    };
    EXPECT_TRUE(nav.update(odd, 0).pressed.empty());
    EXPECT_FALSE(nav.held(B::LeftTrigger));
}

TEST(GamepadNavigator, ANewMappingActsOnlyAfterTheHeldButtonsAreReleased)
{
    GamepadNavigator nav;
    run(nav, {button(B::B, true)}, 0);
    GamepadMapping m = GamepadMapping::defaults();
    m.assign(A::PlayGame, B::B);
    nav.setMapping(m);
    EXPECT_TRUE(run(nav, {button(B::B, false)}, 10).empty());
    EXPECT_EQ(run(nav, {button(B::B, true)}, 20), (std::vector<GamepadCommand>{{A::PlayGame, Phase::Press}}));
    // A, which B took the place of, does nothing now.
    EXPECT_TRUE(run(nav, {button(B::A, true)}, 30).empty());
}

// --- joysticks without a mapping and the pane tabs -------------------------------------------------

TEST(JoystickMapping, NamesOnlyWhatTheJoystickHas)
{
    const std::string guid = "03000000d80400008200000003010000";
    EXPECT_EQ(JoystickMapping(guid, "Ultimarc, I-PAC", 2, 1, 2),
              guid + ",Ultimarc I-PAC,a:b0,b:b1,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,");
    EXPECT_EQ(JoystickMapping(guid, "", 12, 0, 1), guid +
                  ",Joystick,a:b0,b:b1,x:b2,y:b3,leftshoulder:b4,rightshoulder:b5,back:b6,start:b7,lefttrigger:b8,"
                  "righttrigger:b9,");
    EXPECT_FALSE(JoystickMapping(guid, "Nothing", 0, 0, 1).has_value());
    // The name's CRC in the GUID would keep SDL from matching the mapping to the joystick.
    EXPECT_EQ(JoystickMapping("ff0018e4417263616465205374007603", "Stick", 1, 0, 0),
              "ff000000417263616465205374007603,Stick,a:b0,");
    EXPECT_FALSE(JoystickMapping("", "Pad", 4, 1, 2).has_value());
    EXPECT_FALSE(JoystickMapping("0300,00", "Pad", 4, 1, 2).has_value());
}

// --- the file that tells a pad sent something ------------------------------------------------------

TEST(QuietDeviceFile, ARawHidPadIsWatchedThroughItsGamepadEventFile)
{
    // The three inputs the kernel gives a PlayStation pad: the touch pad, the motion sensors and
    // the pad itself, as their key bitmaps read in sysfs (64-bit words, the highest first).
    test::TempDir sys;
    const auto input = [&](const std::string &hidraw, const std::string &name, const std::string &keys,
                           const std::string &event) {
        const auto folder = sys / "class" / "hidraw" / hidraw / "device" / "input" / name;
        test::writeFile(folder / "capabilities" / "key", keys + "\n");
        if (!event.empty())
            std::filesystem::create_directories(folder / event);
    };
    input("hidraw3", "input20", "2420 10000 0 0 0 0", "event19");
    input("hidraw3", "input21", "0", "event20");
    input("hidraw3", "input22", "7fdb000000000000 0 0 0 0", "event21");
    // A HID device whose only input has no gamepad button, one whose pad input has no event file.
    input("hidraw4", "input30", "10000 0 0 0 0", "event30");
    input("hidraw5", "input40", "7fdb000000000000 0 0 0 0", "");
    input("hidraw6", "input50", "zz 0 0 0 0", "event50");

    const struct
    {
        const char *file;
        const char *watched;
    } cases[] = {
        {"/dev/hidraw3", "/dev/input/event21"},
        {"/dev/hidraw4", "/dev/hidraw4"},
        {"/dev/hidraw5", "/dev/hidraw5"},
        {"/dev/hidraw6", "/dev/hidraw6"},
        {"/dev/hidraw9", "/dev/hidraw9"},
        {"/dev/input/event7", "/dev/input/event7"},
        {"/tmp/hidraw3", "/tmp/hidraw3"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QuietDeviceFile(sys.path(), c.file), c.watched) << c.file;
}

TEST(QuietDeviceFile, GamepadButtonsInTheKeyBitmap)
{
    EXPECT_TRUE(HasGamepadButtons("7fdb000000000000 0 0 0 0", 64));
    EXPECT_TRUE(HasGamepadButtons("4000000000000000 0 0 0 0", 64)); // only BTN_THUMBR
    EXPECT_FALSE(HasGamepadButtons("8000000000000000 0 0 0 0", 64)); // the next key past it
    EXPECT_FALSE(HasGamepadButtons("ffff 0 0 0 0", 64)); // BTN_0 to BTN_9 and the other misc keys
    EXPECT_TRUE(HasGamepadButtons("10000 0 0 0 0 0 0 0 0 0", 32));
    EXPECT_FALSE(HasGamepadButtons("10000 0 0 0 0 0 0 0 0", 32));
    for (const char *bad : {"", "0", "\n", "zz 0 0 0 0", "1 -0 0 0 0", "10000000000000000000 0 0 0 0"})
        EXPECT_FALSE(HasGamepadButtons(bad, 64)) << bad;
}

TEST(PreviousVisiblePage, WrapsBackwardsAndSkipsHiddenPages)
{
    const std::vector<bool> visible{true, false, true, true, false, true, false, false};
    EXPECT_EQ(PreviousVisiblePage(visible, 3), 2);
    EXPECT_EQ(PreviousVisiblePage(visible, 2), 0);
    EXPECT_EQ(PreviousVisiblePage(visible, 0), 5); // the first visible page goes to the last
    EXPECT_EQ(PreviousVisiblePage({false, true, false}, 1), 1);
    EXPECT_EQ(PreviousVisiblePage({false, false}, 0), -1);
}

} // namespace
} // namespace kestrune
