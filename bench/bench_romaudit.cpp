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
#include "support/zipwriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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

std::string_view attribute(std::string_view line, std::string_view name)
{
    std::string key(name);
    key += "=\"";
    const std::size_t at = line.find(key);
    if (at == std::string_view::npos)
        return {};
    const std::size_t start = at + key.size();
    return line.substr(start, line.find('"', start) - start);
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

    struct Set
    {
        std::string name, cloneof, romof;
        bool bios = false, usable = true;
        std::vector<test::ZipEntry> entries;
    };
    std::vector<Set> sets;
    std::unordered_map<std::string, std::size_t> byName;
    for (std::size_t i = 0; i < d.lines.size(); ++i) {
        const std::string_view line = d.lines[i];
        if (line.find("<machine name") == std::string_view::npos)
            continue;
        Set set;
        set.name = attribute(line, "machine name");
        set.cloneof = attribute(line, "cloneof");
        set.romof = attribute(line, "romof");
        set.bios = attribute(line, "isbios") == "yes";
        set.usable = attribute(line, "isdevice") != "yes" && attribute(line, "runnable") != "no";
        for (++i; i < d.lines.size() && d.lines[i].find("</machine") == std::string_view::npos; ++i) {
            const std::string_view inner = d.lines[i];
            if (inner.find("<disk ") != std::string_view::npos)
                set.usable = false;
            if (inner.find("<rom name") == std::string_view::npos || inner.find("merge=\"") != std::string_view::npos)
                continue;
            const std::string_view crc = attribute(inner, "crc");
            if (crc.size() != 8)
                continue;
            set.entries.push_back({std::string(attribute(inner, "rom name")), test::withCrc({}, test::parseCrc(crc))});
        }
        byName.emplace(set.name, sets.size());
        sets.push_back(std::move(set));
    }

    std::unordered_set<std::string> chosen;
    std::vector<const Set *> toWrite;
    auto choose = [&](const Set &set) {
        if (set.entries.empty() || !chosen.insert(set.name).second)
            return;
        toWrite.push_back(&set);
        if (!set.romof.empty() && set.romof != set.cloneof) {
            const auto bios = byName.find(set.romof);
            if (bios != byName.end() && !sets[bios->second].entries.empty() && chosen.insert(set.romof).second)
                toWrite.push_back(&sets[bios->second]);
        }
    };
    for (const Set &set : sets) {
        if (d.auditedSets >= WantedSets)
            break;
        if (set.bios || !set.usable || set.entries.empty())
            continue;
        if (!set.cloneof.empty()) {
            // Clones come with their parent: a parent chosen earlier already brought them.
            continue;
        }
        choose(set);
        ++d.auditedSets;
        for (const Set &clone : sets) {
            if (clone.cloneof == set.name && clone.usable && !clone.entries.empty()) {
                choose(clone);
                ++d.auditedSets;
            }
        }
    }
    for (const Set *set : toWrite)
        test::writeZip(d.romFolder + set->name + ".zip", set->entries);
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
    std::size_t found = 0;
    for (auto _ : state) {
        total += secondsOf([&] {
            AuditResult result = RunRomAudit(d.lines, {d.romFolder}, InitFlow::Reinitialise);
            found = result.sets.size();
            benchmark::DoNotOptimize(result);
        });
    }
    d.auditSeconds = total / static_cast<double>(state.iterations());
    state.counters["archives"] = static_cast<double>(d.archives);
    state.counters["sets_with_status"] = static_cast<double>(found);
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
