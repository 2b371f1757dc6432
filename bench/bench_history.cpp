// The history texts at start and on every refresh of the History tab: loading and indexing a
// 40,000-entry history.dat and history.xml (some 35 MB each, as published), and building one
// game's pane text for a game near the end of the file, history and notes together.
#include "core/media/driverinfofile.h"
#include "core/media/historyfile.h"
#include "core/media/infotext.h"
#include "historyfiles.h"
#include "tempdir.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using namespace kestrune;

constexpr int kEntries = 40000;

struct Files
{
    test::TempDir dir;
    std::vector<std::string> names;
    std::uintmax_t datSize = 0;
    std::uintmax_t xmlSize = 0;
};

Files &files()
{
    // Made once; the folder goes when the program ends.
    static Files f;
    static const bool made = [] {
        const test::GeneratedHistory g = test::generateHistory(kEntries);
        test::writeFile(f.dir / "history.dat", g.dat);
        test::writeFile(f.dir / "history.xml", g.xml);
        test::writeFile(f.dir / "mameinfo.dat", test::generateDriverInfo(g.names));
        f.names = g.names;
        f.datSize = g.dat.size();
        f.xmlSize = g.xml.size();
        return true;
    }();
    (void)made;
    return f;
}

void BM_LoadHistoryDat(benchmark::State &state)
{
    Files &f = files();
    for (auto _ : state) {
        HistoryFile history;
        benchmark::DoNotOptimize(history.loadDat(f.dir / "history.dat"));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.datSize));
}
BENCHMARK(BM_LoadHistoryDat)->Unit(benchmark::kMillisecond);

void BM_LoadHistoryXml(benchmark::State &state)
{
    Files &f = files();
    for (auto _ : state) {
        HistoryFile history;
        benchmark::DoNotOptimize(history.loadXml(f.dir / "history.xml"));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.xmlSize));
}
BENCHMARK(BM_LoadHistoryXml)->Unit(benchmark::kMillisecond);

void BM_LoadMameinfo(benchmark::State &state)
{
    Files &f = files();
    for (auto _ : state) {
        DriverInfoFile notes;
        benchmark::DoNotOptimize(notes.load(f.dir / "mameinfo.dat"));
    }
}
BENCHMARK(BM_LoadMameinfo)->Unit(benchmark::kMillisecond);

// One pane text for a clone listed by one of the last entries; arg 0: history.dat, 1: history.xml.
void BM_InfoTextNearEnd(benchmark::State &state)
{
    Files &f = files();
    HistoryFile history;
    if (state.range(0) == 0)
        history.loadDat(f.dir / "history.dat");
    else
        history.loadXml(f.dir / "history.xml");
    DriverInfoFile notes;
    notes.load(f.dir / "mameinfo.dat");
    Tgameinfo game;
    game.romname = f.names[f.names.size() - 2];
    game.cloneof = f.names[f.names.size() - 3];
    std::string link;
    const InfoTextSources sources{&history, &notes};
    if (MakeInfoText(game, sources, link).size() < 100)
        state.SkipWithError("the game has no history");
    for (auto _ : state) {
        std::string text = MakeInfoText(game, sources, link);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_InfoTextNearEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The scan the index replaces, for comparison.
void BM_ScanNearEnd(benchmark::State &state)
{
    Files &f = files();
    HistoryFile history;
    history.loadDat(f.dir / "history.dat");
    const std::string &name = f.names[f.names.size() - 2];
    for (auto _ : state)
        benchmark::DoNotOptimize(history.scanPosition(name));
}
BENCHMARK(BM_ScanNearEnd)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
