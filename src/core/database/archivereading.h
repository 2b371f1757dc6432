#pragma once

// Reading the set archives' directories for the ROM audit, on several cores: early, while the
// machine list still arrives (ArchivePrefetch), and in list order once the audit asks for them
// (ArchiveReader). Not for other callers.

#include "core/database/auditsets.h"
#include "core/database/romaudit.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kestrune {

namespace audit {

using ArchiveCrcs = std::vector<std::uint32_t>;

// The CRC-32 of every entry as the archive's central directory records it. Nothing is
// decompressed, and a damaged archive is not repaired: it fails to open and gives nullopt.
std::optional<ArchiveCrcs> archiveCrcs(const std::string &path);

// Reads the archives' directories on every core while the caller goes through them in order:
// opening an archive is the expensive part of the audit, and the archives are independent of
// one another. Each worker takes the next archive in list order, so the results come in
// roughly the order the caller asks for them.
class ArchiveReader
{
public:
    ArchiveReader(std::vector<std::string> paths, ArchivePrefetch *prefetch);
    ~ArchiveReader();
    ArchiveReader(const ArchiveReader &) = delete;
    ArchiveReader &operator=(const ArchiveReader &) = delete;

    // Waits for archive i and hands its CRCs over (nullopt: missing or damaged).
    std::optional<ArchiveCrcs> take(std::size_t i);

private:
    void work();

    ArchivePrefetch *m_prefetch;
    std::vector<std::string> m_paths;
    std::vector<std::optional<ArchiveCrcs>> m_results;
    std::unique_ptr<std::atomic<bool>[]> m_done;
    std::atomic<std::size_t> m_next{0};
    std::atomic<bool> m_stop{false};
    static constexpr std::size_t NotWaiting = static_cast<std::size_t>(-1);
    std::atomic<std::size_t> m_waitingFor{NotWaiting}; // the archive the caller waits for
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::vector<std::thread> m_workers;
};

} // namespace audit

struct ArchivePrefetch::State
{
    explicit State(std::vector<std::string> romFolders);

    audit::SetCollector collector; // used by the feeding thread alone
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> queue; // paths not yet taken by a worker
    std::size_t queueHead = 0;
    enum class Progress { Queued, Reading, Done };
    struct Result
    {
        Progress progress = Progress::Queued;
        std::optional<audit::ArchiveCrcs> crcs;
    };
    // By path, from the moment it is offered until it is taken; an archive taken before a
    // worker got to it is read by the taker and left out of the queue.
    std::unordered_map<std::string, Result> results;
    std::unordered_set<std::string> offeredNames;
    bool stop = false;
    std::vector<std::thread> workers;

    void work();
};

} // namespace kestrune
