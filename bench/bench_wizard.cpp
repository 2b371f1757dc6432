// The two initialisation flows in the real windows (offscreen), on a ROM folder of full size,
// against the emulator's own -listxml alone:
//   - the first-run wizard, from "Next" until the list shows the new database;
//   - "Initialize Roms", from the menu entry until the progress box offers its OK button.
// The emulator's speed varies from one run to the next by more than the flows add to it, so
// the three are run in turns (KESTRUNE_BENCH_ROUNDS rounds, 3 unless given) and the medians
// given; each flow's time is also split at the emulator's end, into the emulator's run inside
// the flow and what the flow does after it.
// The ROM folder is the generated collection of bench_collection (KESTRUNE_COLLECTION, default
// /tmp/kestrune-collection-40k; made here when missing); the emulator is /usr/games/mame,
// linked into a fresh front-end folder.

#include "core/text/textutil.h"
#include "gui/app/application.h"
#include "gui/app/appwindows.h"
#include "gui/app/mainwindow.h"
#include "gui/database/initromsdialog.h"
#include "gui/database/machinelistrun.h"
#include "gui/database/setupwizard.h"
#include "gui/frame/messages.h"
#include "gui/frame/runstate.h"
#include "gui/gamelist/gamelistcontroller.h"
#include "support/generatedcollection.h"
#include "support/tempdir.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace fs = std::filesystem;
using namespace kestrune;

namespace {

const char *kEmulator = "/usr/games/mame";
using Clock = std::chrono::steady_clock;

fs::path envPath(const char *name, const char *fallback)
{
    const char *value = std::getenv(name);
    return fs::path(value && *value ? value : fallback);
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One round's figures, in seconds.
struct Round
{
    double listXml = 0;
    double wizard = 0, wizardAfterList = 0;
    double initialise = 0, initialiseAfterList = 0;
};
std::vector<Round> g_rounds;
int g_rows = 0;

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

template<typename Field>
double medianOf(Field field)
{
    std::vector<double> values;
    for (const Round &round : g_rounds)
        values.push_back(field(round));
    return median(values);
}

fs::path g_collection;

bool ensureCollection()
{
    g_collection = envPath("KESTRUNE_COLLECTION", "/tmp/kestrune-collection-40k");
    std::error_code ec;
    if (fs::exists(g_collection / "collection.stamp", ec))
        return true;
    const fs::path list = envPath("KESTRUNE_LISTXML", "/tmp/mame-listxml.xml");
    if (!fs::exists(list, ec) && std::system(("/usr/games/mame -listxml > '" + list.string() + "'").c_str()) != 0)
        return false;
    const std::string text = test::readFile(list);
    std::vector<std::string_view> lines;
    for (std::string_view line : splitView(text, '\n'))
        lines.push_back(trimBlanks(line));
    bench::GenerateCollection(lines, g_collection, 40000);
    return true;
}

double emulatorListXmlAlone()
{
    const fs::path out = fs::temp_directory_path() / "kestrune-bench-wizard-listxml.xml";
    const std::string command = std::string("nice -n 19 ") + kEmulator + " -listxml > '" + out.string() + "'";
    const auto start = Clock::now();
    benchmark::DoNotOptimize(std::system(command.c_str()));
    const double seconds = secondsSince(start);
    fs::remove(out);
    return seconds;
}

// Both flows on one front-end folder: the wizard of the first start, then Initialize Roms.
// Returns false when the list never showed.
bool runFlows(Round &round)
{
    test::TempDir front;
    fs::create_symlink(kEmulator, front / "mame");
    fs::create_directory_symlink(g_collection, front / "roms");

    Clock::time_point start;
    bool nextClicked = false, okClicked = false;
    AppWindows windows(QString::fromStdString(front.path().string()));
    QTimer driver;
    driver.setInterval(2);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (modal->objectName() == QLatin1String("TForm5") && !nextClicked) {
            nextClicked = true;
            start = Clock::now();
            QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("Button2")), Qt::LeftButton);
        } else if (modal->objectName() == QLatin1String("scannen") && !okClicked) {
            auto *ok = modal->findChild<QPushButton *>(QStringLiteral("ok"));
            if (ok && ok->isEnabled()) {
                okClicked = true;
                round.initialise = secondsSince(start);
                round.initialiseAfterList =
                    std::chrono::duration<double>(Clock::now() - windows.initRoms->mameini()->listEnded()).count();
                QTest::mouseClick(ok, Qt::LeftButton);
            }
        }
    });
    driver.start();
    Messages::setMessageHandler([](QMessageBox::Icon, const QString &, const QString &text) {
        std::cerr << "message: " << text.toStdString() << '\n';
    });

    windows.createAll();
    windows.showMain();
    QTableView *view = windows.gameList->detailsView();
    const bool shown =
        QTest::qWaitFor([&] { return windows.state->activationDone() && view->model()->rowCount() > 0; }, 600000);
    round.wizard = secondsSince(start);
    round.wizardAfterList = std::chrono::duration<double>(Clock::now() - windows.setupWizard->mameini2()->listEnded()).count();
    g_rows = view->model()->rowCount();

    start = Clock::now();
    windows.main->actInitializeRoms->trigger();
    windows.main->close();
    Messages::setMessageHandler({});
    return shown && okClicked;
}

// A round: the emulator alone, then both flows.
void BM_Rounds(benchmark::State &state)
{
    for (auto _ : state) {
        Round round;
        round.listXml = emulatorListXmlAlone();
        if (!runFlows(round))
            state.SkipWithError("the flows did not finish");
        g_rounds.push_back(round);
        state.SetIterationTime(round.listXml + round.wizard + round.initialise);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // As the program and the tool do: the C library otherwise looks at /etc/localtime again
    // for every archive entry's date.
    ::setenv("TZ", ":/etc/localtime", 0);
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    Application app(argc, argv);
    if (!ensureCollection()) {
        std::cerr << "bench_wizard: cannot make the collection\n";
        return 1;
    }
    const char *rounds = std::getenv("KESTRUNE_BENCH_ROUNDS");
    const int roundCount = std::max(1, rounds ? std::atoi(rounds) : 3);
    benchmark::RegisterBenchmark("BM_Rounds", BM_Rounds)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(roundCount);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("round  listxml  wizard (after the list)  Initialize Roms (after the list)\n");
    for (std::size_t i = 0; i < g_rounds.size(); ++i) {
        const Round &r = g_rounds[i];
        std::printf("%5zu  %6.3f s  %6.3f s (%5.3f s)  %6.3f s (%5.3f s)\n", i + 1, r.listXml, r.wizard, r.wizardAfterList,
                    r.initialise, r.initialiseAfterList);
    }
    const double listXml = medianOf([](const Round &r) { return r.listXml; });
    const double wizard = medianOf([](const Round &r) { return r.wizard; });
    const double initialise = medianOf([](const Round &r) { return r.initialise; });
    std::printf("medians of %zu rounds:\n", g_rounds.size());
    std::printf("mame -listxml alone: %.3f s\n", listXml);
    std::printf("wizard, Next to the list (%d rows): %.3f s (%+.3f s); after the emulator's end: %.3f s\n", g_rows, wizard,
                wizard - listXml, medianOf([](const Round &r) { return r.wizardAfterList; }));
    std::printf("Initialize Roms, menu to OK: %.3f s (%+.3f s); after the emulator's end: %.3f s\n", initialise,
                initialise - listXml, medianOf([](const Round &r) { return r.initialiseAfterList; }));
    return 0;
}
