// The database file's hot paths on a list of the real size: loading and parsing 40,000 lines,
// writing one game's counters back into the last line, and saving the whole list.
#include "core/database/gamedatabase.h"
#include "core/database/gameinfo.h"
#include "support/generateddatabase.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace kestrune;

constexpr int kLines = 40000;

std::filesystem::path benchFolder()
{
    // The initialiser runs once, on the first call, and later calls only return the path. The
    // benchmarks that need the file call this ahead of their timed loop, so generating and saving
    // the 40,000 lines is not measured. The process id in the name keeps two runs at the same time
    // apart.
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("kestrune-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path / "ini");
        SaveDatabase(DatabasePath(path), bench::GenerateDatabase(kLines));
        return path;
    }();
    return folder;
}

void BM_LoadDatabase(benchmark::State &state)
{
    const auto path = DatabasePath(benchFolder());
    DatabaseList lines;
    for (auto _ : state) {
        LoadDatabase(path, lines);
        benchmark::DoNotOptimize(lines.data());
    }
    // Counts lines rather than loads: 10 iterations give 400,000 items, so the report shows lines
    // per second.
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_LoadDatabase)->Unit(benchmark::kMillisecond);

void BM_LoadAndParseDatabase(benchmark::State &state)
{
    const auto path = DatabasePath(benchFolder());
    DatabaseList lines;
    std::vector<Tgameinfo> records;
    for (auto _ : state) {
        LoadDatabase(path, lines);
        // Clearing keeps the vector's capacity, so the reserve allocates in the first iteration
        // and not again while the line count stays the same. Destroying the previous records does
        // fall inside the measured time.
        records.clear();
        records.reserve(lines.size());
        for (const auto &line : lines)
            records.push_back(ParseGameLine(line));
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_LoadAndParseDatabase)->Unit(benchmark::kMillisecond);

void BM_UpdateLastGameLine(benchmark::State &state)
{
    DatabaseList lines = bench::GenerateDatabase(kLines);
    Tgameinfo game = ParseGameLine(lines.back());
    int played = 0;
    for (auto _ : state) {
        // The counter goes up on each pass ("1", "2", "3"), so no update repeats the text of the
        // one before.
        game.played = std::to_string(++played);
        benchmark::DoNotOptimize(UpdateGameLine(lines, game));
    }
}
BENCHMARK(BM_UpdateLastGameLine)->Unit(benchmark::kMicrosecond);

void BM_SaveDatabase(benchmark::State &state)
{
    // Saves over the same file the load benchmarks read, with a list made by the same generator
    // call and line count.
    const auto path = DatabasePath(benchFolder());
    const DatabaseList lines = bench::GenerateDatabase(kLines);
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveDatabase(path, lines));
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_SaveDatabase)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    // If a filter left out the benchmarks that use the folder, this call is the first one and
    // creates it just before removing it. The error code keeps a failed removal from throwing out
    // of main.
    std::filesystem::remove_all(benchFolder(), ec);
    return 0;
}
