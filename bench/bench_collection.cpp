// A ROM collection of full size, against the emulator, in one run: 40,000 archives generated
// from the emulator's own -listxml (real set names, real CRCs; see support/generatedcollection),
//   - the audit alone on the list as the flows keep it, the archives' directories in the cache;
//   - kestrune-audit --list on a front-end folder whose rompath is the collection, whole, and the
//     peak memory of its process;
//   - mame -verifyroms on the same folder (takes minutes);
//   - kestrune-audit running the emulator itself (the flows' whole pipeline: -listxml read as it
//     is printed, audit, build, database written) against mame -listxml alone, both at the idle
//     priority the flows give the emulator.
// KESTRUNE_LISTXML names the saved list (default /tmp/mame-listxml.xml, made when missing);
// KESTRUNE_COLLECTION the collection's folder (default /tmp/kestrune-collection-40k, reused).

#include "core/database/romaudit.h"
#include "core/database/streamedmachinelist.h"
#include "core/text/textutil.h"
#include "support/generatedcollection.h"
#include "support/tempdir.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

extern char **environ;

namespace fs = std::filesystem;
using namespace kestrune;

namespace {

constexpr std::size_t kArchives = 40000;
const char *kEmulator = "/usr/games/mame";

fs::path envPath(const char *name, const char *fallback)
{
    const char *value = std::getenv(name);
    return fs::path(value && *value ? value : fallback);
}

struct Run
{
    double seconds = 0;
    long peakKb = 0;
    int status = -1;
};

// Runs a program directly, its standard output to outFile (or /dev/null), and measures its
// wall time and the peak memory of its process (not its children's). The peak comes from
// /usr/bin/time: a process started straight from this one would count this one's memory too,
// since the kernel carries the highest mark across exec.
Run runProgram(std::vector<std::string> args, const fs::path &outFile = "/dev/null", bool idle = false)
{
    if (idle)
        args.insert(args.begin(), {"/usr/bin/nice", "-n", "19"});
    const fs::path peakFile = fs::temp_directory_path() / ("kestrune-bench-peak-" + std::to_string(::getpid()));
    args.insert(args.begin(), {"/usr/bin/time", "-f", "%M", "-o", peakFile.string()});
    std::vector<char *> argv;
    for (std::string &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid)
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::error_code ec;
    if (fs::exists(peakFile, ec)) {
        const std::string text = test::readFile(peakFile);
        // "Command exited with non-zero status N" comes first when it failed.
        const std::size_t last = text.find_last_of("0123456789");
        const std::size_t first = text.find_last_not_of("0123456789", last);
        if (last != std::string::npos)
            run.peakKb = std::stol(text.substr(first == std::string::npos ? 0 : first + 1));
        fs::remove(peakFile, ec);
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

struct Data
{
    fs::path list;
    std::unique_ptr<StreamedMachineList> kept;
    bench::GeneratedCollection collection;
    fs::path front;
    std::string folder;
    double audit = 0, toolList = 0, verifyRoms = 0, toolWhole = 0, listXml = 0;
    long toolPeakKb = 0;
};

Data &data()
{
    static Data d;
    return d;
}

bool prepare()
{
    Data &d = data();
    d.list = envPath("KESTRUNE_LISTXML", "/tmp/mame-listxml.xml");
    std::error_code ec;
    if (fs::file_size(d.list, ec) < 1000000) {
        const fs::path part = d.list.string() + ".part";
        if (runProgram({kEmulator, "-listxml"}, part).status != 0)
            return false;
        fs::rename(part, d.list, ec);
    }
    const fs::path folder = envPath("KESTRUNE_COLLECTION", "/tmp/kestrune-collection-40k");
    {
        // The generator needs every line (ROM names); the text goes once it is done.
        const std::string text = test::readFile(d.list);
        std::vector<std::string_view> lines;
        for (std::string_view line : splitView(text, '\n'))
            lines.push_back(trimBlanks(line));
        const auto start = std::chrono::steady_clock::now();
        d.collection = bench::GenerateCollection(lines, folder, kArchives);
        std::cerr << (d.collection.reused ? "reused " : "generated ") << d.collection.archives << " archives ("
                  << d.collection.listed << " of listed sets, " << d.collection.wrong << " with a wrong CRC) in "
                  << folder.string() << " in "
                  << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() << " s\n";
    }
    d.folder = folder.string() + '/';
    d.kept = std::make_unique<StreamedMachineList>();
    if (!d.kept->readFile(d.list))
        return false;

    d.front = fs::temp_directory_path() / "kestrune-bench-collection-front";
    fs::remove_all(d.front, ec);
    fs::create_directories(d.front);
    test::writeFile(d.front / "mame.ini", "rompath                   \"" + folder.string() + "\"\r\n");
    fs::create_symlink(kEmulator, d.front / "mame", ec);
    return true;
}

void BM_AuditOf40000Archives(benchmark::State &state)
{
    Data &d = data();
    // Once beforehand, so that the archives' directories are in the cache.
    AuditResult result = RunRomAudit(d.kept->lines(), {d.folder}, InitFlow::Reinitialise);
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        result = RunRomAudit(d.kept->lines(), {d.folder}, InitFlow::Reinitialise);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(result);
    }
    d.audit = total / static_cast<double>(state.iterations());
    std::array<int, 7> perStatus{};
    for (const auto &[set, code] : result.sets)
        ++perStatus[static_cast<std::size_t>(code)];
    for (std::size_t code = 0; code < perStatus.size(); ++code)
        state.counters["status" + std::to_string(code)] = perStatus[code];
    state.counters["archives"] = static_cast<double>(d.collection.archives);
    state.counters["threads"] = std::thread::hardware_concurrency();
}

void BM_ToolWithSavedList(benchmark::State &state)
{
    Data &d = data();
    for (auto _ : state) {
        fs::remove_all(d.front / "ini");
        const Run run = runProgram({KESTRUNE_AUDIT_TOOL, "--list", d.list.string(), d.front.string()});
        if (run.status != 0)
            state.SkipWithError("kestrune-audit failed");
        d.toolList = run.seconds;
        d.toolPeakKb = run.peakKb;
        state.SetIterationTime(run.seconds);
    }
    state.counters["peak_MB"] = static_cast<double>(d.toolPeakKb) / 1024.0;
}

void BM_EmulatorVerifyRoms(benchmark::State &state)
{
    Data &d = data();
    for (auto _ : state) {
        const Run run = runProgram({kEmulator, "-noreadconfig", "-verifyroms", "-rompath", d.folder});
        d.verifyRoms = run.seconds;
        state.SetIterationTime(run.seconds);
        state.counters["peak_MB"] = static_cast<double>(run.peakKb) / 1024.0;
    }
}

void BM_EmulatorListXml(benchmark::State &state)
{
    Data &d = data();
    for (auto _ : state) {
        const Run run = runProgram({kEmulator, "-listxml"}, d.front / "listxml.out", true);
        d.listXml = run.seconds;
        state.SetIterationTime(run.seconds);
    }
    fs::remove(d.front / "listxml.out");
}

void BM_ToolRunningTheEmulator(benchmark::State &state)
{
    Data &d = data();
    for (auto _ : state) {
        fs::remove_all(d.front / "ini");
        const Run run = runProgram({KESTRUNE_AUDIT_TOOL, d.front.string()});
        if (run.status != 0)
            state.SkipWithError("kestrune-audit failed");
        d.toolWhole = run.seconds;
        state.SetIterationTime(run.seconds);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // As the program and the tool do: the C library otherwise looks at /etc/localtime again
    // for every archive entry's date.
    ::setenv("TZ", ":/etc/localtime", 0);
    if (!prepare()) {
        std::cerr << "bench_collection: cannot read or make the machine list\n";
        return 1;
    }
    benchmark::RegisterBenchmark("BM_AuditOf40000Archives", BM_AuditOf40000Archives)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    benchmark::RegisterBenchmark("BM_ToolWithSavedList", BM_ToolWithSavedList)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
    benchmark::RegisterBenchmark("BM_EmulatorVerifyRoms", BM_EmulatorVerifyRoms)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
    benchmark::RegisterBenchmark("BM_EmulatorListXml", BM_EmulatorListXml)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
    benchmark::RegisterBenchmark("BM_ToolRunningTheEmulator", BM_ToolRunningTheEmulator)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const Data &d = data();
    std::printf("audit of %zu archives: %.3f s\n", d.collection.archives, d.audit);
    std::printf("kestrune-audit --list whole: %.3f s, peak %.1f MB\n", d.toolList, static_cast<double>(d.toolPeakKb) / 1024.0);
    if (d.verifyRoms > 0 && d.toolList > 0)
        std::printf("mame -verifyroms: %.3f s (kestrune-audit --list is %.1fx faster)\n", d.verifyRoms, d.verifyRoms / d.toolList);
    if (d.listXml > 0 && d.toolWhole > 0)
        std::printf("kestrune-audit running the emulator: %.3f s against mame -listxml alone %.3f s (%+.3f s)\n",
                    d.toolWhole, d.listXml, d.toolWhole - d.listXml);
    fs::remove_all(d.front);
    return 0;
}
