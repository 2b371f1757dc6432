// The software lists: building software.dat from every hash file of the installed emulator
// (anchor: the emulator's own -listsoftware written to a file, in the same run), the audit of a
// generated collection of software archives (anchor: -verifysoftlist on the same lists and
// folder, whose verdicts are also compared with ours), and the Software tab opened for a
// machine with 3,000 items; and reading the software.dat written as the start-up does.
//
// The collection is forged from the real hash files of a cartridge list (a2600), a list of
// parents and clones with several ROMs per item (nes), another cartridge list (gameboy) and a
// CD list (neocd, disks only) in a temporary folder: about 5,000 archives and folders.

#include "core/software/hashfile.h"
#include "core/software/softwareaudit.h"
#include "core/software/softwarebuild.h"
#include "core/software/softwaredatabase.h"
#include "core/text/textfile.h"
#include "support/softwarecollection.h"
#include "support/tempdir.h"

#include "gui/software/softwaretab.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <set>

namespace kestrune {
namespace {

const std::filesystem::path kHash = "/usr/share/games/mame/hash";
const std::vector<std::string> kAuditLists = {"a2600", "nes", "gameboy", "neocd"};

struct BenchData
{
    std::unique_ptr<test::TempDir> dir;
    std::filesystem::path work; // the temporary folder, or $KESTRUNE_BENCH_DIR (kept)
    std::filesystem::path romFolder;
    test::ForgedSoftware forged;
    std::vector<std::filesystem::path> auditFiles;
    double buildSeconds = 0, listSoftwareSeconds = 0, auditSeconds = 0, verifySeconds = 0;
    std::map<std::string, int> ours;
    std::map<std::string, std::string> emulator;
    std::set<std::string> needsNothing; // "list:item" of items without a ROM file or disk
};

BenchData &data()
{
    static BenchData d;
    return d;
}

double secondsOf(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_BuildSoftwareDat(benchmark::State &state)
{
    BenchData &d = data();
    const std::vector<std::filesystem::path> files = HashFiles({kHash});
    SoftwareBuild build;
    double total = 0;
    for (auto _ : state) {
        total += secondsOf([&] {
            build = BuildSoftwareLines(files, {d.romFolder.string()});
            std::string error;
            writeFileAtomically(d.work / "software.dat", joinCrLf(build.lines), &error);
        });
    }
    d.buildSeconds = total / static_cast<double>(state.iterations());
    state.counters["lists"] = static_cast<double>(files.size());
    state.counters["items"] = static_cast<double>(build.lines.size());
    state.counters["faults"] = static_cast<double>(build.faults.size());
}

// What the start-up reads: the software.dat the build wrote, every list's items.
void BM_LoadSoftwareDat(benchmark::State &state)
{
    BenchData &d = data();
    SoftwareDatabase database;
    for (auto _ : state) {
        database.load(d.work / "software.dat");
        benchmark::DoNotOptimize(database);
    }
    state.counters["items"] = static_cast<double>(database.entries().size());
}

void BM_EmulatorListSoftware(benchmark::State &state)
{
    BenchData &d = data();
    const std::string command = "/usr/games/mame -noreadconfig -hashpath " + kHash.string() + " -listsoftware > '"
        + (d.work / "listsoftware.xml").string() + "' 2>/dev/null";
    double total = 0;
    for (auto _ : state)
        total += secondsOf([&] { benchmark::DoNotOptimize(std::system(command.c_str())); });
    d.listSoftwareSeconds = total / static_cast<double>(state.iterations());
}

void BM_SoftwareAudit(benchmark::State &state)
{
    BenchData &d = data();
    SoftwareBuild build;
    double total = 0;
    for (auto _ : state) {
        total += secondsOf([&] { build = BuildSoftwareLines(d.auditFiles, {d.romFolder.string()}); });
    }
    d.auditSeconds = total / static_cast<double>(state.iterations());
    d.ours.clear();
    for (const std::string &line : build.lines) {
        const std::optional<SoftwareEntry> e = ParseSoftwareLine(line);
        if (e)
            d.ours[std::string(e->list) + ":" + std::string(e->name)] = e->status;
    }
    state.counters["archives"] = static_cast<double>(d.forged.archives);
    state.counters["disks"] = static_cast<double>(d.forged.disks);
    for (std::size_t s = 0; s < 7; ++s)
        state.counters["status" + std::to_string(s)] = static_cast<double>(build.statusCounts[s]);
}

void BM_EmulatorVerifySoftware(benchmark::State &state)
{
    BenchData &d = data();
    double total = 0;
    for (auto _ : state) {
        d.emulator.clear();
        for (const std::string &list : kAuditLists) {
            const std::filesystem::path out = d.work / (list + ".verify");
            const std::string command = "/usr/games/mame -noreadconfig -hashpath " + kHash.string() + " -rompath '"
                + d.romFolder.string() + "' -verifysoftlist " + list + " > '" + out.string() + "' 2>/dev/null";
            total += secondsOf([&] { benchmark::DoNotOptimize(std::system(command.c_str())); });
            for (auto &[key, verdict] : test::parseVerifySoftware(test::readFile(out)))
                d.emulator[key] = verdict;
        }
    }
    d.verifySeconds = total / static_cast<double>(state.iterations());
}

// The tab for a machine whose one list holds 3,000 items: filled, sorted and shown.
void BM_SoftwareTabOpen(benchmark::State &state)
{
    std::string text;
    for (int i = 0; i < 3000; ++i) {
        text += "bench|item" + std::to_string(i) + "||Game " + std::to_string((i * 7919) % 3000) + " (Europe)|"
            + std::to_string(1980 + i % 20) + "|Publisher " + std::to_string(i % 50) + "|yes|bench_cart|"
            + (i % 3 == 0 ? "0" : "2") + "|\r\n";
    }
    SoftwareDatabase database;
    database.assignText(std::move(text));
    MachineSoftwareLists lists;
    lists["benchmachine"].push_back({"bench", false, {}});
    SoftwareTab tab;
    tab.resize(800, 600);
    tab.show();
    for (auto _ : state) {
        tab.showMachine(QString(), database, {});
        QApplication::processEvents();
        tab.showMachine(QStringLiteral("benchmachine"), database, lists["benchmachine"]);
        QApplication::processEvents();
    }
    state.counters["rows"] = tab.rowCount();
}

} // namespace
} // namespace kestrune

int main(int argc, char **argv)
{
    using namespace kestrune;
    QApplication app(argc, argv);
    BenchData &d = data();
    if (const char *kept = std::getenv("KESTRUNE_BENCH_DIR")) {
        d.work = kept;
        std::filesystem::remove_all(d.work / "roms");
    } else {
        d.dir = std::make_unique<test::TempDir>();
        d.work = d.dir->path();
    }
    d.romFolder = d.work / "roms";
    for (const std::string &list : kAuditLists)
        d.auditFiles.push_back(kHash / (list + ".xml"));
    for (const std::filesystem::path &file : d.auditFiles) {
        ReadHashFile(file, [&](SoftwareItem &&item) {
            if (item.roms.empty() && item.disks.empty())
                d.needsNothing.insert(item.list + ":" + item.name);
        });
    }
    const double forging = secondsOf([&] { d.forged = test::forgeSoftwareCollection(d.auditFiles, d.romFolder); });
    std::cerr << "forged " << d.forged.archives << " archives and folders, " << d.forged.disks << " disks for "
              << d.forged.items << " items in " << forging << " s\n";

    benchmark::RegisterBenchmark("BM_BuildSoftwareDat", BM_BuildSoftwareDat)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    benchmark::RegisterBenchmark("BM_LoadSoftwareDat", BM_LoadSoftwareDat)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    benchmark::RegisterBenchmark("BM_EmulatorListSoftware", BM_EmulatorListSoftware)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    benchmark::RegisterBenchmark("BM_SoftwareAudit", BM_SoftwareAudit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    benchmark::RegisterBenchmark("BM_EmulatorVerifySoftware", BM_EmulatorVerifySoftware)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    benchmark::RegisterBenchmark("BM_SoftwareTabOpen", BM_SoftwareTabOpen)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (d.buildSeconds > 0 && d.listSoftwareSeconds > 0)
        std::printf("build %.3f s, emulator -listsoftware %.3f s (%.1fx faster)\n", d.buildSeconds,
                    d.listSoftwareSeconds, d.listSoftwareSeconds / d.buildSeconds);
    if (d.auditSeconds > 0 && d.verifySeconds > 0)
        std::printf("audit %.3f s, emulator -verifysoftlist %.3f s (%.1fx faster)\n", d.auditSeconds, d.verifySeconds,
                    d.verifySeconds / d.auditSeconds);
    if (!d.emulator.empty()) {
        // Items that need no file are good to us and not reported by the emulator.
        std::map<std::string, int> found;
        for (const auto &[key, status] : d.ours)
            if (!d.needsNothing.count(key))
                found[key] = status;
        const test::Agreement agreement = test::compareWithEmulator(found, d.emulator);
        std::printf("agreement with -verifysoftlist: %zu of %zu items (%.3f%%)\n", agreement.agreed, agreement.compared,
                    agreement.percent());
        for (const std::string &difference : agreement.differences)
            std::printf("  %s\n", difference.c_str());
    }
    return 0;
}
