// The audit over a generated ROM folder of real sets, against the emulator's own -verifyroms
// on the same folder in the same run.
//
// The machine list is the emulator's full -listxml (KESTRUNE_LISTXML, default
// /tmp/mame-listxml.xml; made with /usr/games/mame when missing). The folder gets one archive for
// each of 2,000 or more real sets (and the BIOS sets they need), every entry named as the list
// names the ROM and carrying the CRC-32 the list expects. The entries are four bytes long: the
// audit reads only CRCs, while the emulator also checks lengths and SHA-1s, so it finds the sets
// wrong, but it still opens every archive and reads every entry.

#include "core/database/romaudit.h"
#include "core/text/textutil.h"
#include "support/tempdir.h"
#include "support/listsets.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unordered_set>

namespace kestrune {
namespace {

constexpr std::size_t WantedSets = 2000;

struct BenchData
{
    std::string listText;
    std::vector<std::string_view> lines;
    std::unique_ptr<test::TempDir> dir;
    std::string romFolder;
    std::size_t archives = 0;
    std::size_t auditedSets = 0;
    double auditSeconds = 0;
    double emulatorSeconds = 0;
};

BenchData &data()
{
    static BenchData d;
    return d;
}

void loadList()
{
    const char *env = std::getenv("KESTRUNE_LISTXML");
    const std::string path = env ? env : "/tmp/mame-listxml.xml";
    if (!std::filesystem::exists(path))
        std::system(("/usr/games/mame -listxml > '" + path + "'").c_str());
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    BenchData &d = data();
    d.listText = text.str();
    // The audit reads names, CRCs and hashes, which character references never touch, so
    // trimming stands in for the import's cleaning here.
    for (std::string_view line : splitView(d.listText, '\n'))
        d.lines.push_back(trimBlanks(line));
}

// Writes one split-set archive per chosen set: the ROMs that are the set's own (not merged
// from a parent or BIOS). Runnable games without disks are chosen in list order, parents with
// their clones, until there are enough; the BIOS sets they name come along.
void makeRomFolder()
{
    BenchData &d = data();
    d.dir = std::make_unique<test::TempDir>();
    d.romFolder = (d.dir->path() / "roms").string() + '/';
    std::filesystem::create_directories(d.romFolder);

    const test::ListedSets listed = test::readListedSets(d.lines);
    std::unordered_map<std::string, std::vector<const test::ListedSet *>> clones;
    for (const test::ListedSet &set : listed.sets) {
        if (!set.cloneof.empty())
            clones[set.cloneof].push_back(&set);
    }

    std::unordered_set<std::string> chosen;
    std::vector<const test::ListedSet *> toWrite;
    auto choose = [&](const test::ListedSet &set) {
        if (!chosen.insert(set.name).second)
            return;
        toWrite.push_back(&set);
        if (!set.romof.empty() && set.romof != set.cloneof) {
            const test::ListedSet *bios = listed.find(set.romof);
            if (bios && !bios->ownRoms.empty() && chosen.insert(set.romof).second)
                toWrite.push_back(bios);
        }
    };
    for (const test::ListedSet &set : listed.sets) {
        if (d.auditedSets >= WantedSets)
            break;
        // Parents bring their clones along.
        if (set.bios || !set.runnable || set.hasDisk || set.ownRoms.empty() || !set.cloneof.empty())
            continue;
        choose(set);
        ++d.auditedSets;
        for (const test::ListedSet *clone : clones[set.name]) {
            if (clone->runnable && !clone->hasDisk && !clone->ownRoms.empty()) {
                choose(*clone);
                ++d.auditedSets;
            }
        }
    }
    for (const test::ListedSet *set : toWrite)
        test::writeSetArchive(*set, d.romFolder);
    d.archives = toWrite.size();
}

double secondsOf(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_RomAudit(benchmark::State &state)
{
    BenchData &d = data();
    double total = 0;
    AuditResult result;
    for (auto _ : state) {
        total += secondsOf([&] {
            result = RunRomAudit(d.lines, {d.romFolder}, InitFlow::Reinitialise);
            benchmark::DoNotOptimize(result);
        });
    }
    d.auditSeconds = total / static_cast<double>(state.iterations());
    state.counters["archives"] = static_cast<double>(d.archives);
    // Sets per status code; sets that need no file at all are among the zeros.
    std::array<int, 7> perStatus{};
    for (const auto &[set, code] : result.sets)
        ++perStatus[static_cast<std::size_t>(code)];
    for (std::size_t code = 0; code < perStatus.size(); ++code)
        state.counters["status" + std::to_string(code)] = perStatus[code];
}

void BM_EmulatorVerifyRoms(benchmark::State &state)
{
    BenchData &d = data();
    const std::string command = "/usr/games/mame -noreadconfig -verifyroms -rompath '" + d.romFolder + "' > /dev/null 2>&1";
    double total = 0;
    for (auto _ : state)
        total += secondsOf([&] { benchmark::DoNotOptimize(std::system(command.c_str())); });
    d.emulatorSeconds = total / static_cast<double>(state.iterations());
    state.counters["archives"] = static_cast<double>(d.archives);
}

} // namespace
} // namespace kestrune

int main(int argc, char **argv)
{
    using namespace kestrune;
    loadList();
    makeRomFolder();
    std::cerr << "machine list lines: " << data().lines.size() << ", archives: " << data().archives
              << ", sets chosen: " << data().auditedSets << "\n";

    benchmark::RegisterBenchmark("BM_RomAudit", BM_RomAudit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
    benchmark::RegisterBenchmark("BM_EmulatorVerifyRoms", BM_EmulatorVerifyRoms)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (data().auditSeconds > 0 && data().emulatorSeconds > 0) {
        std::printf("audit %.3f s, emulator -verifyroms %.3f s, audit takes %.1f%% of the emulator's time (%.1fx faster)\n",
                    data().auditSeconds, data().emulatorSeconds, 100.0 * data().auditSeconds / data().emulatorSeconds,
                    data().emulatorSeconds / data().auditSeconds);
    }
    return 0;
}
