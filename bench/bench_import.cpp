// The machine-list import on the real emulator's full list (about 270 MB, 45,294 machines),
// compared in the same run with the time the emulator itself takes to print that list.
// The list is saved once to /tmp/mame-listxml.xml (KESTRUNE_LISTXML overrides) and made here
// when missing.

#include "core/database/catalogueimport.h"
#include "core/database/machinelist.h"
#include "core/database/rominitialisation.h"
#include "core/settings/settingsstore.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

extern char **environ;

namespace fs = std::filesystem;
using namespace kestrune;

namespace {

const char *kEmulator = "/usr/games/mame";

fs::path listPath()
{
    const char *env = std::getenv("KESTRUNE_LISTXML");
    return env ? fs::path(env) : fs::path("/tmp/mame-listxml.xml");
}

// The emulator's -listxml into a file, run directly.
bool runListXml(const fs::path &output)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char *argv[] = {const_cast<char *>(kEmulator), const_cast<char *>("-listxml"), nullptr};
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, kEmulator, &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return started && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool ensureList()
{
    std::error_code ec;
    if (fs::file_size(listPath(), ec) > 1000000)
        return true;
    const fs::path part = listPath().string() + ".part";
    if (!runListXml(part))
        return false;
    fs::rename(part, listPath(), ec);
    return !ec;
}

// The emulator printing its list, as the flows run it.
void BM_EmulatorListXml(benchmark::State &state)
{
    const fs::path out = fs::temp_directory_path() / "kestrune-bench-listxml.xml";
    for (auto _ : state) {
        if (!runListXml(out))
            state.SkipWithError("the emulator could not be run");
    }
    fs::remove(out);
}

// Reading and cleaning every line once.
void BM_LoadAndCleanList(benchmark::State &state)
{
    for (auto _ : state) {
        MachineList list;
        list.load(listPath());
        benchmark::DoNotOptimize(list.lines().data());
        state.counters["lines"] = static_cast<double>(list.lines().size());
    }
}

// The database build alone on a list already in memory.
void BM_BuildDatabase(benchmark::State &state)
{
    MachineList list;
    list.load(listPath());
    for (auto _ : state) {
        const MachineListHead head = ScanMachineList(list.lines());
        const BuildResult result =
            BuildDatabase(list.lines(), head.biosMap, [](std::string_view) { return 2; }, nullptr, nullptr);
        state.counters["games"] = static_cast<double>(result.lines.size());
    }
}

// Everything after the emulator's end, as "Initialize Roms" runs it: load, clean, audit of an
// empty ROM folder, build, counters, database written.
void BM_WholeImport(benchmark::State &state)
{
    const fs::path front = fs::temp_directory_path() / "kestrune-bench-import";
    fs::create_directories(front / "roms");
    std::ofstream(front / "mame.ini") << "rompath                   roms\r\n";
    for (auto _ : state) {
        SettingsStore settings(front / "ini" / "kestrune.ini");
        DatabaseList database;
        InitialisationRequest request;
        request.frontDir = front;
        request.flow = InitFlow::Reinitialise;
        request.machineList = listPath();
        request.deleteMachineList = false;
        request.scanDate = "20/12/2026";
        const InitialisationResult result = RunRomInitialisation(request, settings, database, {});
        if (!result.ok)
            state.SkipWithError(result.error.c_str());
        state.counters["games"] = static_cast<double>(database.size());
    }
    fs::remove_all(front);
}

} // namespace

BENCHMARK(BM_EmulatorListXml)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadAndCleanList)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BuildDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WholeImport)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    if (!ensureList()) {
        std::cerr << "bench_import: cannot make the machine list with " << kEmulator << '\n';
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
