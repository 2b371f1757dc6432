// Game controllers on the running program with 40,000 games listed, driven by an SDL virtual pad
// that has a device file as a player's pad has (a pipe written at each change, as the kernel
// writes a pad's event file), and by the same pad without one, which is polled:
//   - from a press of the D-pad to the list painting the next row, polling included (the press
//     falls at a random moment of the poll interval), while browsing and for the first press on
//     a pad left alone. Goal: within one frame, 16 ms;
//   - the processor time the whole program takes while it idles with one pad connected, next to
//     the same program with "Use game controllers" unticked. Goal: under 0.5 % of one core.
// Run with QT_QPA_PLATFORM=offscreen.
#ifdef KESTRUNE_HAVE_SDL2

#include "support/generateddatabase.h"
#include "support/pipedpads.h"
#include "support/windowbenchmarks.h"

#include "core/settings/settingsdefaults.h"
#include "core/settings/settingsstore.h"
#include "core/text/textfile.h"
#include "gui/app/appwindows.h"
#include "gui/frame/messages.h"
#include "gui/frame/runstate.h"
#include "gui/gamelist/gamelistcontroller.h"
#include "gui/gamepad/gamepadcontroller.h"

#include "tempdir.h"

#define SDL_MAIN_HANDLED
#include <SDL2/SDL.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <random>

namespace kestrune {
namespace {

namespace fs = std::filesystem;

// The event loop, sleeping between events as the program's own does.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Notes when the list's viewport paints with the row the test waits for selected.
class PaintWatch : public QObject
{
public:
    PaintWatch(GameListController &list)
        : m_list(list)
    {
    }
    int wantedRow = -1;
    qint64 paintedAt = -1;
    QElapsedTimer clock;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && paintedAt < 0 && m_list.selectedRow() == wantedRow)
            paintedAt = clock.nsecsElapsed();
        return false;
    }

private:
    GameListController &m_list;
};

struct Program
{
    Program()
    {
        SettingsStore store(dir / "ini" / "kestrune.ini");
        WriteFirstRunDefaults(store, dir.path().string() + "/", "");
        for (const auto &[key, value] : {std::pair{"list", "0"}, {"showclones", "1"}, {"shownodump", "1"},
                                         {"showplayable", "0"}, {"showbadroms", "1"}})
            store.writeText(kUiSection, key, value);
        fs::create_directories(store.path().parent_path());
        store.flush();
        writeFileAtomically(dir / "ini" / "kestrune.dat", joinCrLf(bench::GenerateDatabase(40000)));
        Messages::setMessageHandler([](QMessageBox::Icon, const QString &, const QString &) {});
        windows.createAll();
        windows.showMain();
        QElapsedTimer wait;
        wait.start();
        while (!windows.state->activationDone() && wait.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.name = "Benchmark Pad";
        pad = SDL_JoystickOpen(SDL_JoystickAttachVirtualEx(&desc));
        auto piped = std::make_unique<test::PipedPads>();
        pads = piped.get();
        windows.gamepad->useBackend(std::move(piped));
        waitForThePad();
    }

    void waitForThePad()
    {
        QElapsedTimer wait;
        wait.start();
        while (windows.gamepad->controllerNames().isEmpty() && wait.elapsed() < 5000)
            runFor(10);
    }

    // The pad with its device file, or a plain virtual one: opened again either way.
    void giveThePadAFile(bool file)
    {
        auto &preferences = windows.state->preferences();
        preferences.gamepad = false;
        windows.gamepad->applySwitch();
        pads->setWithFiles(file);
        preferences.gamepad = true;
        windows.gamepad->applySwitch();
        waitForThePad();
        runFor(2 * GamepadController::kActiveWindow);
    }

    // The pad's state changes: SDL's virtual pad takes it, its file turns readable.
    void button(SDL_GameControllerButton b, bool down)
    {
        SDL_JoystickSetVirtualButton(pad, b, down ? 1 : 0);
        pads->send();
    }

    test::TempDir dir;
    AppWindows windows{QString::fromStdString(dir.path().string())};
    SDL_Joystick *pad = nullptr;
    test::PipedPads *pads = nullptr;
};

Program &program()
{
    static Program p;
    return p;
}

// pause: milliseconds between the previous release and the next press, at most; a pause past
// the controller's activity window measures the press on a pad that was left alone.
void pressToPaint(benchmark::State &state, int pause, bool file)
{
    Program &p = program();
    p.giveThePadAFile(file);
    GameListController &list = *p.windows.gameList;
    QAbstractItemView *view = list.currentView();
    PaintWatch watch(list);
    view->viewport()->installEventFilter(&watch);
    watch.clock.start();
    std::mt19937 random(25);
    std::uniform_int_distribution<int> phase(pause / 2, pause);
    std::vector<double> latencies;
    const int wakes = p.windows.gamepad->deviceWakes();
    list.selectRow(0);
    runFor(50);
    for (auto _ : state) {
        if (list.selectedRow() >= list.listed().count() - 2)
            list.selectRow(0);
        runFor(phase(random));
        watch.wantedRow = list.selectedRow() + 1;
        watch.paintedAt = -1;
        const qint64 pressed = watch.clock.nsecsElapsed();
        p.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
        QElapsedTimer limit;
        limit.start();
        while (watch.paintedAt < 0 && limit.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double seconds = static_cast<double>(watch.paintedAt - pressed) / 1e9;
        state.SetIterationTime(watch.paintedAt < 0 ? 1.0 : seconds);
        latencies.push_back(seconds * 1000);
        p.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
        runFor(2 * GamepadController::kActivePoll);
    }
    view->viewport()->removeEventFilter(&watch);
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty()) {
        state.counters["median_ms"] = latencies[latencies.size() / 2];
        state.counters["p95_ms"] = latencies[latencies.size() * 95 / 100];
        state.counters["max_ms"] = latencies.back();
    }
    state.counters["listed"] = list.listed().count();
    state.counters["wakes"] = p.windows.gamepad->deviceWakes() - wakes;
}

// A player browsing: presses a quarter second apart at most.
void BM_PadPressToRowPainted_Browsing(benchmark::State &state)
{
    pressToPaint(state, 250, true);
}
BENCHMARK(BM_PadPressToRowPainted_Browsing)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

// The first press on a pad left alone: it wakes the program through its file.
void BM_PadPressToRowPainted_FirstPress(benchmark::State &state)
{
    pressToPaint(state, 2 * GamepadController::kActiveWindow, true);
}
BENCHMARK(BM_PadPressToRowPainted_FirstPress)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

// The same on a pad without a file, polled at the quiet rate.
void BM_PadPressToRowPainted_FirstPressVirtualPad(benchmark::State &state)
{
    pressToPaint(state, 2 * GamepadController::kActiveWindow, false);
}
BENCHMARK(BM_PadPressToRowPainted_FirstPressVirtualPad)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

// The program idles for the given seconds; the share of one core it used, in per cent.
void idleCpu(benchmark::State &state, bool gamepad, bool file = true)
{
    Program &p = program();
    p.giveThePadAFile(file);
    p.windows.state->preferences().gamepad = gamepad;
    p.windows.gamepad->applySwitch();
    runFor(500);
    for (auto _ : state) {
        const double cpu = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        runFor(static_cast<int>(state.range(0)) * 1000);
        const double seconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        state.counters["cpu_percent"] = 100.0 * (cpuSeconds() - cpu) / seconds;
    }
    state.counters["pads"] = p.windows.gamepad->controllerNames().size();
    state.counters["wakes_on_file"] = p.windows.gamepad->wakesOnDeviceFiles();
    p.windows.state->preferences().gamepad = true;
    p.windows.gamepad->applySwitch();
}

void BM_IdleWithOnePad(benchmark::State &state)
{
    idleCpu(state, true);
}
BENCHMARK(BM_IdleWithOnePad)->Arg(10)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_IdleWithOneVirtualPad(benchmark::State &state)
{
    idleCpu(state, true, false);
}
BENCHMARK(BM_IdleWithOneVirtualPad)->Arg(10)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_IdleWithControllersUnticked(benchmark::State &state)
{
    idleCpu(state, false);
}
BENCHMARK(BM_IdleWithControllersUnticked)->Arg(10)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The floor under the figure above: a timer alone, doing nothing, at the quiet poll's rate,
// with "Use game controllers" unticked. Each wake-up of the program costs this much on this
// machine, whatever the timer does.
void BM_IdleWithAnEmptyTimerAtTheQuietRate(benchmark::State &state)
{
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.start(GamepadController::kQuietPoll);
    QObject::connect(&timer, &QTimer::timeout, [] {});
    idleCpu(state, false);
}
BENCHMARK(BM_IdleWithAnEmptyTimerAtTheQuietRate)->Arg(10)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kestrune

int main(int argc, char **argv)
{
    return kestrune::bench::RunWindowBenchmarks(argc, argv);
}

#else

int main()
{
    return 0;
}

#endif // KESTRUNE_HAVE_SDL2
