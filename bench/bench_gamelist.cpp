// The list is rebuilt on every keystroke in the search box, so the rebuilds must stay within one
// frame on a database of the current emulator's size.
#include "../tests/support/generateddatabase.h"

#include "core/gamelist/filterentry.h"
#include "core/gamelist/gamesorter.h"
#include "core/gamelist/listedgames.h"
#include "core/settings/settingsstore.h"

#include <benchmark/benchmark.h>

namespace kestrune {
namespace {

constexpr std::size_t kLines = 40000;

const DatabaseList &database()
{
    static const DatabaseList lines = test::GenerateDatabase(kLines);
    return lines;
}

void BM_NormalRebuild(benchmark::State &state)
{
    const DatabaseList &lines = database();
    SettingsStore store("/nonexistent/kestrune.ini");
    FilterState filter;
    filter.noGoodDump = true;
    ListedGames listed;
    listed.rebuild(lines, filter, store); // the first rebuild allocates the records
    for (auto _ : state)
        benchmark::DoNotOptimize(listed.rebuild(lines, filter, store));
    state.counters["listed"] = listed.count();
}
BENCHMARK(BM_NormalRebuild)->Unit(benchmark::kMillisecond);

void BM_NormalRebuildFirst(benchmark::State &state)
{
    const DatabaseList &lines = database();
    SettingsStore store("/nonexistent/kestrune.ini");
    FilterState filter;
    for (auto _ : state) {
        ListedGames listed;
        benchmark::DoNotOptimize(listed.rebuild(lines, filter, store));
    }
}
BENCHMARK(BM_NormalRebuildFirst)->Unit(benchmark::kMillisecond);

void BM_FilteredRebuild(benchmark::State &state)
{
    const DatabaseList &lines = database();
    SettingsStore store("/nonexistent/kestrune.ini");
    FilterState filter;
    ApplyFilterEntry(filter, *FilterEntryAt(25)); // Namco System 1
    ListedGames listed;
    for (auto _ : state)
        benchmark::DoNotOptimize(listed.rebuild(lines, filter, store));
    state.counters["listed"] = listed.count();
}
BENCHMARK(BM_FilteredRebuild)->Unit(benchmark::kMillisecond);

void BM_TwoCharacterSearch(benchmark::State &state)
{
    const DatabaseList &lines = database();
    SettingsStore store("/nonexistent/kestrune.ini");
    FilterState filter;
    ListedGames listed;
    listed.rebuild(lines, filter, store);
    for (auto _ : state)
        benchmark::DoNotOptimize(listed.search(lines, filter, store, "dr"));
    state.counters["listed"] = listed.count();
}
BENCHMARK(BM_TwoCharacterSearch)->Unit(benchmark::kMillisecond);

void BM_ColumnSort(benchmark::State &state)
{
    DatabaseList lines = database();
    GameSorter sorter;
    int column = 0;
    for (auto _ : state) {
        // Alternating columns sorts a freshly ordered list every time.
        sorter.columnClick(lines, column, true);
        column = column == 0 ? 2 : 0;
    }
}
BENCHMARK(BM_ColumnSort)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kestrune

BENCHMARK_MAIN();
