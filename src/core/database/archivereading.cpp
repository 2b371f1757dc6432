/*
 * Collects the CRC lists of zip archives on background threads, in two stages that share one
 * reading function. ArchivePrefetch queues the archives of the set names offered to it, and its
 * workers read ahead; one mutex guards the table that follows a path from queued through reading
 * to done. ArchiveReader splits a fixed list of paths among its own workers, which ask the
 * prefetch for each path before opening it, and hands the results to its caller by index. The
 * prefetch must outlive a reader that was given it.
 */
#include "core/database/archivereading.h"

#include "core/media/ziparchive.h"

#include <algorithm>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace kestrune {

namespace audit {

std::optional<ArchiveCrcs> archiveCrcs(const std::string &path)
{
    ZipArchive archive;
    if (!archive.open(path))
        return std::nullopt;
    const auto entries = archive.entries();
    if (!entries)
        return std::nullopt;
    ArchiveCrcs crcs;
    crcs.reserve(entries->size());
    for (const auto &entry : *entries) {
        // Entries without a CRC are left out, so an archive that has none gives an empty list, not
        // nullopt.
        if (entry.hasCrc)
            crcs.push_back(entry.crc);
    }
    return crcs;
}

ArchiveReader::ArchiveReader(std::vector<std::string> paths, ArchivePrefetch *prefetch)
    : m_prefetch(prefetch)
    , m_paths(std::move(paths))
    , m_results(m_paths.size())
    , m_done(std::make_unique<std::atomic<bool>[]>(m_paths.size()))
{
    if (m_paths.empty())
        return;
    // hardware_concurrency may return 0 when the count is unknown. Three paths on eight cores
    // start three threads.
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t workers = std::min(cores, m_paths.size());
    for (std::size_t i = 0; i < workers; ++i)
        m_workers.emplace_back([this] { work(); });
}

ArchiveReader::~ArchiveReader()
{
    // Workers look at this only between archives, so the joins wait for reads in progress and the
    // remaining paths stay unread.
    m_stop = true;
    for (std::thread &worker : m_workers)
        worker.join();
}

// For one calling thread, once per index: m_waitingFor has room for a single index, and the result
// is moved out, not copied.
std::optional<ArchiveCrcs> ArchiveReader::take(std::size_t i)
{
    if (!m_done[i].load(std::memory_order_acquire)) {
        // Workers wake the caller only for the archive it waits for: forty thousand
        // wake-ups for nothing cost more than the reads.
        std::unique_lock<std::mutex> lock(m_mutex);
        m_waitingFor.store(i);
        m_ready.wait(lock, [&] { return m_done[i].load(std::memory_order_acquire); });
        m_waitingFor.store(NotWaiting);
    }
    return std::move(m_results[i]);
}

void ArchiveReader::work()
{
    while (!m_stop) {
        // Relaxed order is enough, since the counter only has to give each index to one worker;
        // m_done publishes the result.
        const std::size_t i = m_next.fetch_add(1, std::memory_order_relaxed);
        if (i >= m_paths.size())
            return;
        ArchivePrefetch::Taken early;
        if (m_prefetch)
            early = m_prefetch->take(m_paths[i]);
        // An offered archive that could not be read keeps its nullopt here and is not opened a
        // second time.
        m_results[i] = early.offered ? std::move(early.crcs) : archiveCrcs(m_paths[i]);
        m_done[i].store(true);
        if (m_waitingFor.load() == i) {
            // Taking the lock orders this with the caller's check of the flag.
            { const std::lock_guard<std::mutex> lock(m_mutex); }
            m_ready.notify_all();
        }
    }
}

} // namespace audit

using namespace audit;

ArchivePrefetch::State::State(std::vector<std::string> romFolders)
    : collector(std::move(romFolders))
{
}

void ArchivePrefetch::State::work()
{
#ifdef __linux__
    // At the emulator's idle priority: taking its processor away while it prints the list
    // would only make everything later.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 19);
#endif
    std::unique_lock<std::mutex> lock(mutex);
    while (true) {
        // Stop is looked at before the queue, so paths still queued at shutdown are dropped.
        changed.wait(lock, [&] { return stop || queueHead < queue.size(); });
        if (stop)
            return;
        const std::string path = std::move(queue[queueHead++]);
        // A taker may have removed the entry while its path was still in the queue; that path is
        // skipped.
        const auto queued = results.find(path);
        if (queued == results.end() || queued->second.progress != Progress::Queued)
            continue;
        queued->second.progress = Progress::Reading;
        lock.unlock();
        std::optional<ArchiveCrcs> crcs = archiveCrcs(path);
        lock.lock();
        // Still there: only a finished read is taken.
        Result &result = results[path];
        result.crcs = std::move(crcs);
        result.progress = Progress::Done;
        // Idle workers and takers wait on the same condition, so waking just one could wake the
        // wrong kind.
        changed.notify_all();
    }
}

ArchivePrefetch::ArchivePrefetch(std::vector<std::string> romFolders)
    : m_state(std::make_unique<State>(std::move(romFolders)))
{
    // A few cores: the emulator is still printing on another, at a lower priority than ours.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // Sixteen cores give four workers, and anything below twelve gives two.
    const unsigned workers = std::max(2u, cores / 4);
    for (unsigned i = 0; i < workers; ++i)
        m_state->workers.emplace_back([state = m_state.get()] { state->work(); });
}

ArchivePrefetch::~ArchivePrefetch()
{
    {
        // Setting stop under the mutex keeps a worker from missing it between its check and its
        // sleep.
        const std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->stop = true;
    }
    m_state->changed.notify_all();
    for (std::thread &worker : m_state->workers)
        worker.join();
}

void ArchivePrefetch::offer(std::string_view set)
{
    const FolderIndex &index = m_state->collector.folders();
    const std::optional<std::size_t> folder = index.findOwn(set);
    if (!folder)
        return;
    std::string path = index.archivePath(*folder, set);
    {
        const std::lock_guard<std::mutex> lock(m_state->mutex);
        // The name stays recorded after its result is taken, so a set offered again is not read
        // again.
        if (!m_state->offeredNames.insert(std::string(set)).second)
            return;
        m_state->results.emplace(path, State::Result{});
        m_state->queue.push_back(std::move(path));
    }
    m_state->changed.notify_all();
}

void ArchivePrefetch::follow(const std::vector<std::string_view> &lines)
{
    // False holds back a last set whose closing line has not arrived yet.
    m_state->collector.take(lines, false);
}

ArchivePrefetch::Taken ArchivePrefetch::take(const std::string &path)
{
    Taken taken;
    std::unique_lock<std::mutex> lock(m_state->mutex);
    // Looked up afresh after every wake: another taker of the same path may have had it, and an
    // offer may have rehashed the table.
    auto it = m_state->results.end();
    m_state->changed.wait(lock, [&] {
        it = m_state->results.find(path);
        return it == m_state->results.end() || it->second.progress != State::Progress::Reading;
    });
    if (it == m_state->results.end())
        return taken;
    taken.offered = true;
    const bool queued = it->second.progress == State::Progress::Queued;
    taken.crcs = std::move(it->second.crcs);
    // With the entry gone, the worker that reaches this path in the queue skips it, and the
    // archive is read below without the lock.
    m_state->results.erase(it);
    lock.unlock();
    if (queued)
        taken.crcs = archiveCrcs(path);
    else
        m_state->changed.notify_all();
    return taken;
}

std::unordered_map<std::string, std::optional<ArchiveCrcs>> ArchivePrefetch::takeFinished()
{
    std::unordered_map<std::string, std::optional<ArchiveCrcs>> finished;
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    finished.reserve(m_state->results.size());
    for (auto it = m_state->results.begin(); it != m_state->results.end();) {
        // Entries being read must stay, because their worker still has to store its result in
        // them.
        if (it->second.progress == State::Progress::Done) {
            finished.emplace(it->first, std::move(it->second.crcs));
            it = m_state->results.erase(it);
        } else {
            ++it;
        }
    }
    return finished;
}

std::size_t ArchivePrefetch::offered() const
{
    const std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->offeredNames.size();
}

} // namespace kestrune
