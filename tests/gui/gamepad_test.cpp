// Game controllers on the real windows, with SDL's virtual pads: no hardware and no /dev/input.
#ifdef KESTRUNE_HAVE_SDL2

#include "core/gamepad/gamepadmapping.h"
#include "gui/preferences/preferencesdialog.h"
#include "gui/gamepad/gamepadcontroller.h"
#include "gui/gamepad/gamepadtab.h"

#include "launchharness.h"
#include "pipedpads.h"
#include "qtprint.h"

#define SDL_MAIN_HANDLED
#include <SDL2/SDL.h>

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace kestrune {
namespace {

using test::LaunchHarness;
using test::launchGameLine;

const QString kNoEmulator = QStringLiteral("\nNo Mame binary selected !");
// A virtual pad's trigger is a raw axis that SDL's mapping stretches over the trigger's range:
// its low end is the trigger let go.
constexpr int kTriggerReleased = -32768;

// A virtual controller, plugged in for the object's life. The test holds SDL's joystick part
// open itself, so that the pad outlives a controller feature that closes SDL.
class VirtualPad
{
public:
    explicit VirtualPad(const char *name = "Virtual Test Pad", int buttons = SDL_CONTROLLER_BUTTON_MAX,
                        int axes = SDL_CONTROLLER_AXIS_MAX, SDL_JoystickType type = SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                        int hats = 0)
    {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = static_cast<Uint16>(type);
        desc.nhats = static_cast<Uint16>(hats);
        desc.nbuttons = static_cast<Uint16>(buttons);
        desc.naxes = static_cast<Uint16>(axes);
        desc.name = name;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        m_joystick = SDL_JoystickOpen(index);
        EXPECT_NE(m_joystick, nullptr) << SDL_GetError();
        m_id = SDL_JoystickInstanceID(m_joystick);
    }
    ~VirtualPad()
    {
        unplug();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(m_joystick, b, down ? 1 : 0); }
    void axis(SDL_GameControllerAxis a, int value) { SDL_JoystickSetVirtualAxis(m_joystick, a, static_cast<Sint16>(value)); }
    // Raw joystick inputs, for a joystick SDL has no mapping for.
    void rawButton(int b, bool down) { SDL_JoystickSetVirtualButton(m_joystick, b, down ? 1 : 0); }
    void hat(Uint8 value) { SDL_JoystickSetVirtualHat(m_joystick, 0, value); }
    void unplug()
    {
        if (!m_joystick)
            return;
        SDL_JoystickClose(m_joystick);
        m_joystick = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == m_id)
                SDL_JoystickDetachVirtual(i);
    }

private:
    SDL_Joystick *m_joystick = nullptr;
    SDL_JoystickID m_id = -1;
};

std::vector<std::string> games(int count)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back(launchGameLine("game" + std::to_string(1000 + i)));
    return lines;
}

// Waits for a few polls: what should not happen has had its chance.
void settle()
{
    QTest::qWait(4 * GamepadController::kQuietPoll);
}

struct PadHarness : LaunchHarness
{
    explicit PadHarness(bool emulator = false, const std::vector<std::string> &lines = games(40),
                        const std::function<void(SettingsStore &)> &settings = {})
        : LaunchHarness(emulator, lines, settings)
    {
    }

    GamepadController &gamepad() { return *windows->gamepad; }
    int row() { return gameList()->selectedRow(); }
    // Plugs a pad in and waits until the feature has opened it.
    std::unique_ptr<VirtualPad> plug(const char *name = "Virtual Test Pad", int buttons = SDL_CONTROLLER_BUTTON_MAX,
                                     int axes = SDL_CONTROLLER_AXIS_MAX,
                                     SDL_JoystickType type = SDL_JOYSTICK_TYPE_GAMECONTROLLER, int hats = 0)
    {
        const int before = static_cast<int>(gamepad().controllerNames().size());
        auto pad = std::make_unique<VirtualPad>(name, buttons, axes, type, hats);
        EXPECT_TRUE(QTest::qWaitFor([&] { return gamepad().controllerNames().size() > before; }, 3000));
        return pad;
    }
    // A press and a release, each seen by the feature before the next.
    void tap(VirtualPad &pad, SDL_GameControllerButton b)
    {
        pad.button(b, true);
        settle();
        pad.button(b, false);
        settle();
    }
};

TEST(Gamepad, PluggedInItIsListedAndPolledOftenUnpluggedItGoes)
{
    PadHarness h;
    h.start(true);
    ASSERT_TRUE(h.gamepad().supported());
    EXPECT_TRUE(h.gamepad().polling());
    EXPECT_EQ(h.gamepad().pollInterval(), GamepadController::kIdlePoll);
    GamepadTab *tab = h.gamepad().preferencesTab();
    h.windows->preferences->show();
    h.windows->preferences->pages->setCurrentWidget(tab);
    EXPECT_EQ(h.windows->preferences->pages->tabText(h.windows->preferences->pages->indexOf(tab)),
              QStringLiteral("Game Controller"));
    EXPECT_EQ(tab->controllers->item(0)->text(), QStringLiteral("No game controller is connected."));

    auto pad = h.plug();
    EXPECT_EQ(h.gamepad().controllerNames(), QStringList{QStringLiteral("Virtual Test Pad")});
    // Left alone, the pad is polled at the quiet rate; in use, at the fast one.
    EXPECT_EQ(h.gamepad().pollInterval(), GamepadController::kQuietPoll);
    pad->button(SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.gamepad().pollInterval() == GamepadController::kActivePoll; }, 1000));
    pad->button(SDL_CONTROLLER_BUTTON_B, false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.gamepad().pollInterval() == GamepadController::kQuietPoll; },
                                3 * GamepadController::kActiveWindow));
    ASSERT_EQ(tab->controllers->count(), 1);
    EXPECT_EQ(tab->controllers->item(0)->text(), QStringLiteral("Virtual Test Pad"));
    auto second = h.plug("Second Pad");
    EXPECT_EQ(tab->controllers->count(), 2);

    pad->unplug();
    second->unplug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.gamepad().controllerNames().isEmpty(); }, 3000));
    EXPECT_EQ(tab->controllers->item(0)->text(), QStringLiteral("No game controller is connected."));
    h.windows->preferences->close();
}

// A player's pad has a device file: left alone it is not polled, its file wakes the program.
TEST(Gamepad, APadWithADeviceFileWakesTheProgramAndIsNotPolledWhileLeftAlone)
{
    PadHarness h;
    h.start(true);
    auto backend = std::make_unique<test::PipedPads>();
    test::PipedPads &files = *backend;
    h.gamepad().useBackend(std::move(backend));
    auto pad = h.plug();
    h.gameList()->selectRow(0);
    EXPECT_TRUE(h.gamepad().wakesOnDeviceFiles());
    EXPECT_EQ(h.gamepad().pollInterval(), GamepadController::kIdlePoll);

    const int before = h.gamepad().deviceWakes();
    pad->button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    files.send();
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.row() == 1; }, 2000));
    EXPECT_GT(h.gamepad().deviceWakes(), before) << "the file woke the program";
    pad->button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    files.send();
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.gamepad().pollInterval() == GamepadController::kIdlePoll; },
                                3 * GamepadController::kActiveWindow));
    EXPECT_EQ(h.row(), 1);

    // A pad that streams reports all the time wakes the program no more often than the quiet
    // poll would, and the window goes on answering.
    const int streamStart = h.gamepad().deviceWakes();
    QElapsedTimer stream;
    stream.start();
    int sent = 0;
    while (stream.elapsed() < 500) {
        for (int i = 0; i < 20; ++i, ++sent)
            files.send();
        QTest::qWait(1);
    }
    const qint64 streamed = stream.elapsed();
    EXPECT_GT(sent, 1000);
    EXPECT_LE(h.gamepad().deviceWakes() - streamStart, streamed / GamepadController::kQuietPoll + 2);
    h.tap(*pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(h.row(), 2);

    // The file ends (the pad's connection went, SDL still lists it): the pad is polled again
    // and still moves the list.
    files.endFile();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.gamepad().wakesOnDeviceFiles(); }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.gamepad().pollInterval() == GamepadController::kQuietPoll; },
                                3 * GamepadController::kActiveWindow));
    h.tap(*pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(h.row(), 3);

    pad->unplug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.gamepad().controllerNames().isEmpty(); }, 3000));
    EXPECT_EQ(h.gamepad().pollInterval(), GamepadController::kIdlePoll);
}

TEST(Gamepad, EachDefaultActionGoesThroughTheListsOwnEntries)
{
    std::vector<std::string> lines = games(40);
    std::string unavailable = launchGameLine("zzbroken");
    unavailable.front() = '1'; // its archives are missing
    lines.push_back(unavailable);
    PadHarness h(false, lines);
    h.start(true);
    auto pad = h.plug();
    MainFrame &f = *h.windows->frame;
    ASSERT_TRUE(f.actShowAvailableGames->isChecked());
    ASSERT_EQ(h.gameList()->listed().count(), 40);
    h.gameList()->selectRow(0);

    // Rows: the D-pad and the left stick, pages, first and last row.
    h.tap(*pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(h.row(), 1);
    h.tap(*pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(h.row(), 0);
    // A stick or trigger pushed and let go within one poll moves nothing: each push waits for
    // the row it gives.
    const auto push = [&](SDL_GameControllerAxis axis, int value, int rest, int row) {
        pad->axis(axis, value);
        EXPECT_TRUE(QTest::qWaitFor([&] { return h.row() == row; }, 2000)) << "axis " << axis << " row " << h.row();
        pad->axis(axis, rest);
        settle();
        EXPECT_EQ(h.row(), row);
    };
    push(SDL_CONTROLLER_AXIS_LEFTY, 32767, 0, 1); // the left stick is the D-pad
    h.tap(*pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    const int paged = h.row();
    EXPECT_GT(paged, 2);
    h.tap(*pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_LT(h.row(), paged);
    push(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, kTriggerReleased, 39);
    push(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, kTriggerReleased, 0);

    // The shoulders turn the pane tabs, skipping hidden ones and wrapping.
    QTabWidget *pages = f.PageControl1;
    const int last = pages->count() - 1;
    for (int i = 0; i < last; ++i)
        pages->setTabVisible(i, i != 1);
    pages->setTabVisible(last, false);
    pages->setCurrentIndex(last - 1);
    h.tap(*pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    EXPECT_EQ(pages->currentIndex(), 0);
    h.tap(*pad, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    EXPECT_EQ(pages->currentIndex(), last - 1);
    pages->setCurrentIndex(2);
    h.tap(*pad, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    EXPECT_EQ(pages->currentIndex(), 0) << "the hidden tab is skipped";

    // Back: all games, and back to the available ones.
    h.tap(*pad, SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_TRUE(f.actShowAllGames->isChecked());
    EXPECT_EQ(h.gameList()->listed().count(), 41);
    h.tap(*pad, SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_TRUE(f.actShowAvailableGames->isChecked());
    EXPECT_EQ(h.gameList()->listed().count(), 40);

    // Y: the selected game into the favourites; in the favourites list, out again.
    h.gameList()->selectRow(3);
    h.tap(*pad, SDL_CONTROLLER_BUTTON_Y);
    EXPECT_EQ(h.state().favoritesCount(), 1);
    EXPECT_TRUE(h.gameList()->favourites().isFavourite("game1003"));
    f.actShowFavorites->trigger();
    h.gameList()->selectRow(0);
    h.tap(*pad, SDL_CONTROLLER_BUTTON_Y);
    EXPECT_EQ(h.state().favoritesCount(), 0);

    // A and Start reach the launch entries, which want an emulator first.
    h.messages.clear();
    h.tap(*pad, SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(h.messages, QStringList{kNoEmulator});
    h.messages.clear();
    h.tap(*pad, SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(h.messages, QStringList{kNoEmulator});

    // Other buttons do nothing.
    h.messages.clear();
    const int row = h.row();
    for (auto b : {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_GUIDE, SDL_CONTROLLER_BUTTON_PADDLE1})
        h.tap(*pad, b);
    EXPECT_EQ(h.row(), row);
    EXPECT_TRUE(h.messages.isEmpty());
}

TEST(Gamepad, AnArcadeStickSdlHasNoMappingForNavigatesWithTheGenericOne)
{
    PadHarness h;
    h.start(true);
    auto stick = h.plug("Virtual Arcade Stick", 8, 2, SDL_JOYSTICK_TYPE_ARCADE_STICK, 1);
    EXPECT_EQ(h.gamepad().controllerNames(), QStringList{QStringLiteral("Virtual Arcade Stick")});
    h.gameList()->selectRow(0);
    stick->hat(SDL_HAT_DOWN);
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.row() == 1; }, 2000)) << "its hat is the D-pad";
    stick->hat(SDL_HAT_CENTERED);
    settle();
    stick->rawButton(0, true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.messages == QStringList{kNoEmulator}; }, 2000)) << "its first button is A";
    stick->rawButton(0, false);
    settle();
}

TEST(Gamepad, AHeldRowRepeatsUntilReleasedOrUnplugged)
{
    PadHarness h(false, games(200));
    h.start(true);
    auto pad = h.plug();
    h.gameList()->selectRow(0);
    pad->button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    QTest::qWait(200);
    EXPECT_EQ(h.row(), 1) << "no repeat before the delay";
    QTest::qWait(700);
    const int held = h.row();
    EXPECT_GT(held, 4) << "repeats after the delay";
    pad->button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    settle();
    const int released = h.row();
    QTest::qWait(300);
    EXPECT_EQ(h.row(), released);

    // Pulled out while held: the repeat stops with the pad.
    pad->button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    QTest::qWait(600);
    pad->unplug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.gamepad().controllerNames().isEmpty(); }, 3000));
    const int unplugged = h.row();
    QTest::qWait(300);
    EXPECT_EQ(h.row(), unplugged);
    EXPECT_GT(unplugged, released);
}

TEST(Gamepad, RemappedInThePreferencesAndSaved)
{
    PadHarness h;
    h.start(true);
    auto pad = h.plug();
    PreferencesDialog &d = *h.windows->preferences;
    GamepadTab *tab = h.gamepad().preferencesTab();
    QPushButton *play = tab->findChild<QPushButton *>(QStringLiteral("gamepadplay"));
    ASSERT_NE(play, nullptr);
    bool ran = false;
    QTimer::singleShot(0, [&] {
        ran = true;
        d.pages->setCurrentWidget(tab);
        EXPECT_EQ(play->text(), QStringLiteral("A"));
        // Presses while nothing waits assign nothing, and act on nothing: the dialog is open.
        h.tap(*pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        EXPECT_EQ(h.row(), 0);
        play->click();
        EXPECT_EQ(play->text(), QStringLiteral("Press a button..."));
        // B goes down and stays down while the dialog closes.
        pad->button(SDL_CONTROLLER_BUTTON_B, true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return play->text() == QStringLiteral("B"); }, 2000));
        EXPECT_EQ(tab->edited().input(GamepadAction::PlayGame), GamepadButton::B);
        d.okbutton->click();
    });
    h.main().actPreferences->trigger();
    ASSERT_TRUE(ran);
    EXPECT_EQ(h.state().settings().readText(kGamepadSection, "play"), "b");
    EXPECT_EQ(h.state().settings().readText(kGamepadSection, "nextrow"), "dpdown");
    EXPECT_EQ(h.state().settings().readText(kUiSection, "gamepad"), "1");

    // B, held across the dialog's end, waits for its release; pressed again it plays.
    h.messages.clear();
    settle();
    pad->button(SDL_CONTROLLER_BUTTON_B, false);
    settle();
    EXPECT_TRUE(h.messages.isEmpty());
    h.tap(*pad, SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(h.messages, QStringList{kNoEmulator});
    h.messages.clear();
    h.tap(*pad, SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(h.messages.isEmpty()) << "A gave its place to B, which did nothing";

    // "Default" brings the mapping back at the next "OK"; the file has it after the close.
    QTimer::singleShot(0, [&] {
        d.pages->setCurrentWidget(tab);
        tab->defaultbutton->click();
        EXPECT_EQ(play->text(), QStringLiteral("A"));
        d.okbutton->click();
    });
    h.main().actPreferences->trigger();
    h.main().close();
    SettingsStore written(h.dir / "ini" / "kestrune.ini");
    ASSERT_TRUE(written.load());
    EXPECT_EQ(written.readText(kGamepadSection, "play"), "a");
    EXPECT_EQ(written.readText(kGamepadSection, "previoustab"), "leftshoulder");
}

TEST(Gamepad, UntickedNothingIsReadAndTickedAgainThePadWorks)
{
    PadHarness h;
    h.start(true);
    auto pad = h.plug();
    GamepadTab *tab = h.gamepad().preferencesTab();
    h.windows->preferences->show();
    h.windows->preferences->pages->setCurrentWidget(tab);
    tab->gamepadgui->setChecked(false);
    EXPECT_FALSE(h.gamepad().polling());
    EXPECT_FALSE(h.state().preferences().gamepad);
    EXPECT_EQ(tab->controllers->item(0)->text(), QStringLiteral("Game controllers are not used."));
    h.windows->preferences->defaultbutton->click();
    EXPECT_TRUE(tab->gamepadgui->isChecked());
    EXPECT_TRUE(h.gamepad().polling());
    h.windows->preferences->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.gamepad().controllerNames().isEmpty(); }, 3000));
    h.gameList()->selectRow(0);
    h.tap(*pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(h.row(), 1);
}

TEST(Gamepad, IgnoredWhileTheEmulatorRunsAndHeldButtonsWaitForRelease)
{
    PadHarness h(false, games(20), [](SettingsStore &s) { s.writeText(kUiSection, "mamefile", "mame"); });
    // A stand-in emulator that runs for a moment.
    test::writeFile(h.dir / "mame", "#!/bin/sh\nsleep 2\n");
    std::filesystem::permissions(h.dir / "mame", std::filesystem::perms::owner_all);
    h.start(true);
    auto pad = h.plug();
    MainFrame &f = *h.windows->frame;
    h.gameList()->selectRow(2);

    pad->button(SDL_CONTROLLER_BUTTON_A, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.launch()->running(); }, 2000)) << h.messages.join(QLatin1Char('|')).toStdString();
    pad->button(SDL_CONTROLLER_BUTTON_A, false);
    // While it runs: rows, list modes and starts do nothing.
    h.tap(*pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    h.tap(*pad, SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_TRUE(f.actShowAvailableGames->isChecked());
    // Start is held through the emulator's end (the player's exit combination).
    pad->button(SDL_CONTROLLER_BUTTON_START, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.launch()->running(); }, 5000));
    settle();
    EXPECT_EQ(h.row(), 2);
    EXPECT_FALSE(h.launch()->running()) << "the held Start started no random game";
    pad->button(SDL_CONTROLLER_BUTTON_START, false);
    settle();
    EXPECT_FALSE(h.launch()->running());

    // After the release the pad acts again.
    h.tap(*pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(h.row(), 3);
    pad->button(SDL_CONTROLLER_BUTTON_START, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.launch()->running(); }, 2000)) << "Start plays a random game";
    pad->button(SDL_CONTROLLER_BUTTON_START, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.launch()->running(); }, 5000));
}

TEST(Gamepad, BadInputLeavesTheWindowResponsive)
{
    PadHarness h(false, games(40), [](SettingsStore &s) {
        s.writeText(kGamepadSection, "play", "paddle9");
        s.writeText(kGamepadSection, "turbo", "x");
        s.writeText(kGamepadSection, "nextrow", "Y");
    });
    h.start(true);
    // A pad without buttons or axes is listed and does nothing.
    auto empty = h.plug("Empty Pad", 0, 0);
    EXPECT_TRUE(h.gamepad().controllerNames().contains(QStringLiteral("Empty Pad")));
    auto pad = h.plug();
    h.gameList()->selectRow(0);

    // The unknown button keeps A on "Play Game"; the known line is used.
    h.tap(*pad, SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(h.messages, QStringList{kNoEmulator});
    h.tap(*pad, SDL_CONTROLLER_BUTTON_Y);
    EXPECT_EQ(h.row(), 1);

    // Axes at their ends and flipping as fast as they can: the list moves at most once a poll,
    // and a timer of the window still fires on time.
    QElapsedTimer storm;
    storm.start();
    int flips = 0;
    QElapsedTimer lateness;
    qint64 worst = 0;
    while (storm.elapsed() < 1000) {
        for (int i = 0; i < 200; ++i, ++flips) {
            pad->axis(SDL_CONTROLLER_AXIS_LEFTY, flips % 2 ? 32767 : -32768);
            pad->axis(SDL_CONTROLLER_AXIS_RIGHTX, flips % 2 ? -32768 : 32767);
            pad->axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, flips % 2 ? kTriggerReleased : 32767);
        }
        lateness.start();
        bool fired = false;
        QTimer::singleShot(0, [&] { fired = true; });
        QTest::qWait(1);
        while (!fired)
            QCoreApplication::processEvents();
        worst = std::max(worst, lateness.elapsed());
    }
    pad->axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    pad->axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, kTriggerReleased);
    settle();
    EXPECT_GT(flips, 1000);
    EXPECT_LT(worst, 500) << "the window waited " << worst << " ms";
    EXPECT_LE(h.row(), 39);

    // The unknown lines are in the file after "OK" as they were.
    QTimer::singleShot(0, [&] { h.windows->preferences->okbutton->click(); });
    h.main().actPreferences->trigger();
    EXPECT_EQ(h.state().settings().readText(kGamepadSection, "play"), "paddle9");
    EXPECT_EQ(h.state().settings().readText(kGamepadSection, "turbo"), "x");
    EXPECT_EQ(h.state().settings().readText(kGamepadSection, "nextrow"), "y");
}

} // namespace
} // namespace kestrune

#else

#include "gui/frame/mainframe.h"
#include "gui/gamepad/gamepadcontroller.h"
#include "gui/gamepad/gamepadtab.h"
#include "gui/preferences/preferencesdialog.h"

#include "launchharness.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace kestrune {
namespace {

TEST(Gamepad, ABuildWithoutSdlSaysSoOnItsTab)
{
    test::LaunchHarness h(false);
    h.start(true);
    GamepadController &gamepad = *h.windows->gamepad;
    EXPECT_FALSE(gamepad.supported());
    EXPECT_FALSE(gamepad.polling());
    GamepadTab *tab = gamepad.preferencesTab();
    EXPECT_EQ(tab->controllers->item(0)->text(), QStringLiteral("This build of Kestrune cannot read game controllers."));
    // The mapping is still read and written, for the next build that has SDL.
    QTimer::singleShot(0, [&] { h.windows->preferences->okbutton->click(); });
    h.windows->frame->actPreferences->trigger();
    EXPECT_EQ(h.state().settings().readText(kGamepadSection, "play"), "a");
}

} // namespace
} // namespace kestrune

#endif // KESTRUNE_HAVE_SDL2
