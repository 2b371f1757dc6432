// The two initialisation flows in the real windows (offscreen), on a ROM folder of full size,
// against the emulator's own -listxml alone, in one run:
//   - the first-run wizard, from "Next" until the list shows the new database;
//   - "Initialize Roms", from the menu entry until the progress box offers its OK button.
// The ROM folder is the generated collection of bench_collection (KESTRUNE_COLLECTION, default
// /tmp/kestrune-collection-40k; made here when missing); the emulator is /usr/games/mame,
// linked into a fresh front-end folder.

#include "core/text/textutil.h"
#include "gui/app/application.h"
#include "gui/app/appwindows.h"
#include "gui/app/mainwindow.h"
#include "gui/app/runstate.h"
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

struct Results
{
    double listXml = 0, wizard = 0, initialise = 0;
    int rows = 0;
} g;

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

void BM_EmulatorListXmlAlone(benchmark::State &state)
{
    const fs::path out = fs::temp_directory_path() / "kestrune-bench-wizard-listxml.xml";
    const std::string command = std::string("nice -n 19 ") + kEmulator + " -listxml > '" + out.string() + "'";
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(std::system(command.c_str()));
        g.listXml = secondsSince(start);
        state.SetIterationTime(g.listXml);
    }
    fs::remove(out);
}

// Both flows on one front-end folder: the wizard of the first start, then Initialize Roms.
void BM_Flows(benchmark::State &state)
{
    for (auto _ : state) {
        test::TempDir front;
        fs::create_symlink(kEmulator, front / "mame");
        fs::create_directory_symlink(g_collection, front / "roms");

        Clock::time_point start;
        bool nextClicked = false, okClicked = false;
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
                    g.initialise = secondsSince(start);
                    QTest::mouseClick(ok, Qt::LeftButton);
                }
            }
        });
        driver.start();
        Application::setMessageHandler([](QMessageBox::Icon, const QString &, const QString &text) {
            std::cerr << "message: " << text.toStdString() << '\n';
        });

        AppWindows windows(QString::fromStdString(front.path().string()));
        windows.createAll();
        windows.showMain();
        QTableView *view = windows.gameList->detailsView();
        if (!QTest::qWaitFor([&] { return windows.state->activationDone() && view->model()->rowCount() > 0; }, 600000))
            state.SkipWithError("the list never showed the new database");
        g.wizard = secondsSince(start);
        g.rows = view->model()->rowCount();

        start = Clock::now();
        windows.main->actInitializeRoms->trigger();
        windows.main->close();
        Application::setMessageHandler({});
        state.SetIterationTime(g.wizard + g.initialise);
    }
    state.counters["wizard_s"] = g.wizard;
    state.counters["initialise_s"] = g.initialise;
    state.counters["rows"] = g.rows;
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
    benchmark::RegisterBenchmark("BM_EmulatorListXmlAlone", BM_EmulatorListXmlAlone)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
    benchmark::RegisterBenchmark("BM_Flows", BM_Flows)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("mame -listxml alone: %.3f s\n", g.listXml);
    std::printf("wizard, Next to the list (%d rows): %.3f s (%+.3f s)\n", g.rows, g.wizard, g.wizard - g.listXml);
    std::printf("Initialize Roms, menu to OK: %.3f s (%+.3f s)\n", g.initialise, g.initialise - g.listXml);
    return 0;
}
