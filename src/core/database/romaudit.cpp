#include "core/database/romaudit.h"

#include "core/database/archivereading.h"
#include "core/database/auditsets.h"
#include "core/database/workparts.h"

#include "core/text/textutil.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kestrune {

std::optional<int> AuditResult::status(std::string_view set) const
{
    const auto it = index.find(toLowerAscii(set));
    if (it == index.end())
        return std::nullopt;
    return sets[it->second].second;
}

void AuditResult::setStatus(std::string_view set, int code)
{
    std::string key = toLowerAscii(set);
    const auto it = index.find(key);
    if (it != index.end()) {
        sets[it->second].second = code;
        return;
    }
    index.emplace(std::move(key), sets.size());
    sets.emplace_back(std::string(set), code);
}

namespace {

using namespace audit;

class RomAudit
{
public:
    // collector: what was taken of lines while they arrived, or null.
    RomAudit(const std::vector<std::string_view> &lines, std::vector<std::string> folders, ArchivePrefetch *prefetch,
             SetCollector *collector)
        : m_prefetch(prefetch)
        , m_lines(lines)
    {
        // The sets taken while the list arrived count only when the ROM folders still hold
        // what they held then; otherwise the list is taken afresh.
        auto fresh = std::make_unique<SetCollector>(std::move(folders));
        if (collector && collector->followed(lines, fresh->folders())) {
            m_collector = collector;
        } else {
            m_own = std::move(fresh);
            m_collector = m_own.get();
        }
    }

    AuditResult run(const std::function<void(int)> &progress, const std::function<void(const ArchiveScanStep &)> &scanStep)
    {
        m_collector->take(m_lines, true);
        // What the early readers have finished is taken at once; only the rest is read here.
        if (m_prefetch)
            m_early = m_prefetch->takeFinished();
        CheckBioses();
        StartReadingArchives();
        ScanArchives(progress, scanStep);
        DecideStatus();
        m_result.noGoodDump = m_collector->noGoodDumpOrder;
        return std::move(m_result);
    }

private:
    void CheckBioses()
    {
        for (const BiosSection &bios : m_collector->bioses.items()) {
            if (!bios.folder) {
                m_badBioses.add(bios.name, m_result.badBioses);
                continue;
            }
            const std::string path = m_collector->folders().archivePath(*bios.folder, bios.name);
            std::optional<ArchiveCrcs> crcs;
            if (const auto read = m_early.find(path); read != m_early.end()) {
                crcs = read->second; // the BIOS's own set takes it again
            } else {
                ArchivePrefetch::Taken early;
                if (m_prefetch)
                    early = m_prefetch->take(path);
                crcs = early.offered ? std::move(early.crcs) : archiveCrcs(path);
            }
            // An archive that exists but cannot be read is not held against the BIOS.
            if (!crcs)
                continue;
            std::sort(crcs->begin(), crcs->end());
            for (const CrcKey crc : bios.crcs) {
                if (crc > 0xFFFFFFFFu || !std::binary_search(crcs->begin(), crcs->end(), static_cast<std::uint32_t>(crc))) {
                    m_badBioses.add(bios.name, m_result.badBioses);
                    break;
                }
            }
        }
    }

    // The archives of the found sets, read on every core from the moment the sets are known;
    // ScanArchives takes them in list order.
    void StartReadingArchives()
    {
        const std::vector<SetSection> &sets = m_collector->sets.items();
        m_archiveCrcs.assign(sets.size(), {});
        std::vector<std::string> paths;
        m_readerJob.assign(sets.size(), NoJob);
        for (std::size_t s = 0; s < sets.size(); ++s) {
            // A clone kept inside its parent's archive has no archive of its own.
            if (!sets[s].found || !sets[s].ownArchive)
                continue;
            std::string path = m_collector->folders().archivePath(sets[s].folder, sets[s].name);
            if (const auto read = m_early.find(path); read != m_early.end()) {
                if (read->second)
                    m_archiveCrcs[s] = std::move(*read->second);
                continue;
            }
            m_readerJob[s] = paths.size();
            paths.push_back(std::move(path));
        }
        m_reader = std::make_unique<ArchiveReader>(std::move(paths), m_prefetch);
    }

    void ScanArchives(const std::function<void(int)> &progress, const std::function<void(const ArchiveScanStep &)> &scanStep)
    {
        const std::vector<SetSection> &sets = m_collector->sets.items();
        std::size_t found = 0;
        for (const SetSection &set : sets)
            found += set.found ? 1 : 0;

        std::size_t checked = 0;
        for (std::size_t s = 0; s < sets.size(); ++s) {
            const SetSection &set = sets[s];
            if (!set.found)
                continue;
            const int percent = static_cast<int>(std::lround(static_cast<double>(checked) / static_cast<double>(found) * 100.0));
            ++checked;
            if (progress)
                progress(percent);
            if (scanStep)
                scanStep(ArchiveScanStep{percent, checked, found, m_collector->folders().archivePath(set.folder, set.name)});
            if (m_readerJob[s] == NoJob)
                continue;
            if (std::optional<ArchiveCrcs> crcs = m_reader->take(m_readerJob[s]))
                m_archiveCrcs[s] = std::move(*crcs);
        }
        m_reader.reset();
    }

    // The status of every set, decided in parts on every core and given in list order.
    void DecideStatus()
    {
        const std::vector<SetSection> &sets = m_collector->sets.items();
        std::vector<std::optional<int>> codes(sets.size());
        RunParts(PartStarts(sets.size(), 2000), [&](std::size_t, std::size_t from, std::size_t to) {
            std::vector<CrcKey> available;
            for (std::size_t s = from; s < to; ++s)
                codes[s] = decide(s, available);
        });
        for (std::size_t s = 0; s < sets.size(); ++s) {
            if (codes[s])
                m_result.setStatus(sets[s].name, *codes[s]);
        }
    }

    // The status of set s, or nullopt when it is not there at all; available is scratch.
    std::optional<int> decide(std::size_t s, std::vector<CrcKey> &available) const
    {
        const std::vector<SetSection> &sets = m_collector->sets.items();
        const SetSection &set = sets[s];
        // A machine that needs no file at all runs without any archive.
        if (!set.needsFiles)
            return 0;
        const std::optional<std::size_t> parentIndex = m_collector->sets.indexOf(set.parent);
        const std::optional<ChdState> parentDisks =
            parentIndex ? sets[*parentIndex].disks.state() : std::optional<ChdState>();
        const std::optional<ChdState> ownDisks = set.disks.state();
        const auto diskCode = [&]() -> std::optional<int> {
            if (ownDisks == ChdState::Bad || parentDisks == ChdState::Bad)
                return 6;
            if (ownDisks == ChdState::Missing || parentDisks == ChdState::Missing)
                return 4;
            return std::nullopt;
        };

        // A set that runs from its disks alone takes its status from them; with none of
        // them anywhere it is not there at all.
        if (!set.listsRoms) {
            if (set.disks.present)
                return diskCode().value_or(0);
            return std::nullopt;
        }
        // Nothing of it has ever been dumped (or what was is optional): the emulator starts it
        // from whatever is there, archive or none, and calls it the best available.
        if (set.onlyNoDumps)
            return 1;
        if (!set.found)
            return std::nullopt;

        std::string_view bios = set.romof;
        if (bios == set.parent)
            bios = parentIndex && sets[*parentIndex].found ? std::string_view(sets[*parentIndex].romof) : std::string_view();
        const bool biosBad = m_badBioses.contains(bios);

        available.assign(m_archiveCrcs[s].begin(), m_archiveCrcs[s].end());
        if (parentIndex)
            available.insert(available.end(), m_archiveCrcs[*parentIndex].begin(), m_archiveCrcs[*parentIndex].end());
        // The BIOS's listed CRCs stand for its archive, which has been checked already.
        if (!biosBad && !bios.empty()) {
            if (const BiosSection *biosSection = m_collector->bioses.find(bios))
                available.insert(available.end(), biosSection->crcs.begin(), biosSection->crcs.end());
        }
        std::sort(available.begin(), available.end());
        const auto isAvailable = [&available](CrcKey crc) { return std::binary_search(available.begin(), available.end(), crc); };
        // A clone without an archive of its own, none of whose own ROMs its parent's
        // archive holds, is a split set whose clone part is not there: not found, as the
        // emulator says, rather than a bad archive.
        if (!set.ownArchive && !set.unique.empty() && std::none_of(set.unique.begin(), set.unique.end(), isAvailable))
            return std::nullopt;
        const bool missing = !std::all_of(set.crcs.begin(), set.crcs.end(), isAvailable);

        int code = 0;
        if (const std::optional<int> disks = diskCode())
            code = *disks;
        else if (missing && biosBad)
            code = 5;
        else if (missing)
            code = 3;
        else if (m_collector->noGoodDump.contains(set.name))
            code = 1; // also a set whose every ROM has no known dump, its archive present
        return code;
    }

    ArchivePrefetch *m_prefetch;
    const std::vector<std::string_view> &m_lines;
    std::unique_ptr<SetCollector> m_own;
    SetCollector *m_collector = nullptr;

    std::unordered_map<std::string, std::optional<ArchiveCrcs>> m_early; // read while the list arrived, by path
    std::vector<ArchiveCrcs> m_archiveCrcs; // filecrc.dat, by section of crc.dat
    static constexpr std::size_t NoJob = static_cast<std::size_t>(-1);
    std::vector<std::size_t> m_readerJob; // by section of crc.dat: its archive's job, or NoJob
    std::unique_ptr<ArchiveReader> m_reader;
    NameSet m_badBioses;
    AuditResult m_result;
};
} // namespace

AuditResult RunRomAudit(const std::vector<std::string_view> &cleanedLines, const std::vector<std::string> &romFolders,
                        InitFlow, const std::function<void(int)> &progress,
                        const std::function<void(const ArchiveScanStep &)> &scanStep, ArchivePrefetch *prefetch)
{
    return RomAudit(cleanedLines, romFolders, prefetch, prefetch ? &prefetch->m_state->collector : nullptr).run(progress, scanStep);
}

} // namespace kestrune
