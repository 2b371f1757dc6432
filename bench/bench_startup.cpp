// Start-up as the player waits for it: from creating the windows on a front-end folder with a
// 40,000-line database to the first rows painted in the game list. Once with none of the
// optional data files, once with a 40,000-entry history.xml, mameinfo.dat, catver.ini,
// nplayers.ini and a 40,000-entry snap.zip beside the database. The two should differ by
// little: the data files must not stand between the player and the list.
//
// The folders are generated once into KESTRUNE_BENCH_DIR (default /tmp/kestrune-bench-startup)
// and reused by later runs.

#include "support/generateddatabase.h"
#include "support/windowbenchmarks.h"
#include "support/zipwriter.h"

#include "core/database/gamedatabase.h"
#include "core/settings/settingsdefaults.h"
#include "core/settings/settingsstore.h"
#include "gui/app/appwindows.h"
#include "gui/frame/messages.h"
#include "gui/frame/runstate.h"
#include "gui/gamelist/gamelistcontroller.h"
#include "historyfiles.h"
#include "tempdir.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace kestrune {
namespace {

namespace fs = std::filesystem;

constexpr int kLines = 40'000;

fs::path benchDir()
{
    const char *env = std::getenv("KESTRUNE_BENCH_DIR");
    return env ? fs::path(env) : fs::path("/tmp/kestrune-bench-startup");
}

void writeBytes(const fs::path &file, const std::string &bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

std::string smallScreen(int variant)
{
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(variant * 37 % 360, 200, 120));
    QPainter painter(&image);
    painter.setPen(Qt::white);
    painter.drawText(20, 40, QStringLiteral("SCREEN %1").arg(variant));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// A front-end folder as a player has it after the first run: settings, database, and with
// dataFiles the optional files and the snapshot archive of every game.
fs::path frontEnd(bool dataFiles)
{
    const fs::path dir = benchDir() / (dataFiles ? "with" : "without");
    const fs::path done = dir / "complete";
    if (fs::exists(done))
        return dir;
    fs::remove_all(dir);
    fs::create_directories(dir / "ini");
    SettingsStore store(dir / "ini" / "kestrune.ini");
    WriteFirstRunDefaults(store, dir.string() + "/", "");
    store.flush();
    const DatabaseList lines = bench::GenerateDatabase(kLines);
    std::string text;
    for (const std::string &line : lines)
        text += line + "\r\n";
    writeBytes(dir / "ini" / "kestrune.dat", text);
    if (dataFiles) {
        std::vector<std::string> names;
        for (const std::string &line : lines)
            names.emplace_back(SplitGameLine(line)[static_cast<int>(LineField::RomName)]);
        const test::GeneratedHistory history = test::generateHistory(kLines);
        writeBytes(dir / "history.xml", history.xml);
        writeBytes(dir / "mameinfo.dat", test::generateDriverInfo(history.names));
        std::string catver = "[Category]\r\n";
        std::string veradded = "[VerAdded]\r\n";
        std::string players = "[NPlayers]\r\n";
        for (std::size_t i = 0; i < names.size(); ++i) {
            catver += names[i] + "=Category " + std::to_string(i % 60) + " / Sub\r\n";
            veradded += names[i] + "=0." + std::to_string(30 + i % 220) + "\r\n";
            players += names[i] + "=" + std::to_string(1 + i % 4) + "P sim\r\n";
        }
        writeBytes(dir / "catver.ini", catver + "\r\n" + veradded);
        writeBytes(dir / "nplayers.ini", players);
        std::vector<std::string> pictures;
        for (int v = 0; v < 16; ++v)
            pictures.push_back(smallScreen(v));
        std::vector<test::ZipEntry> entries;
        for (std::size_t i = 0; i < names.size(); ++i)
            entries.push_back({names[i] + ".png", pictures[i % pictures.size()]});
        test::writeZip(dir / "snap" / "snap.zip", entries);
    }
    writeBytes(done, "");
    return dir;
}

// Notes the end of the first paint of the list that shows rows.
class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || painted || !view || view->model()->rowCount() == 0)
            return false;
        painted = true; // the paint sent on below passes this filter again
        QApplication::sendEvent(watched, event);
        return true;
    }
    QAbstractItemView *view = nullptr;
    bool painted = false;
};

void startUp(benchmark::State &state, bool dataFiles)
{
    const fs::path dir = frontEnd(dataFiles);
    const QString front = QString::fromStdString(dir.string());
    Messages::setMessageHandler([](QMessageBox::Icon, const QString &, const QString &) {});
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto windows = std::make_unique<AppWindows>(front);
        windows->createAll();
        FirstPaint first;
        first.view = windows->gameList->detailsView();
        first.view->viewport()->installEventFilter(&first);
        windows->showMain();
        while (!first.painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        // Whatever the run still does in the background ends before the next start.
        benchmark::DoNotOptimize(windows->state->historyLoaded());
        benchmark::DoNotOptimize(windows->state->mameinfoLoaded());
        first.view->viewport()->removeEventFilter(&first);
        windows.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Messages::setMessageHandler({});
}

void BM_StartupWithoutDataFiles(benchmark::State &state)
{
    startUp(state, false);
}
BENCHMARK(BM_StartupWithoutDataFiles)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_StartupWithDataFiles(benchmark::State &state)
{
    startUp(state, true);
}
BENCHMARK(BM_StartupWithDataFiles)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
} // namespace kestrune

int main(int argc, char **argv)
{
    return kestrune::bench::RunWindowBenchmarks(argc, argv);
}
