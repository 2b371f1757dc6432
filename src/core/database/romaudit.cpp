#include "core/database/romaudit.h"

#include "core/database/listline.h"
#include "core/database/workparts.h"
#include "core/media/ziparchive.h"

#include "core/text/textutil.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_set>

#include <dirent.h>
#include <sys/stat.h>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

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

// What the audit needs to know of a list line. Every test is "the line contains this text";
// all the texts start with '<', so one pass over a line's '<' characters answers them all.
enum LineKind : std::uint8_t {
    MachineStart = 1, // <machine name  (the current list)
    GameStart = 2,    // <game name     (the older list)
    SetEnd = 4,       // </machine or </game
    RomLine = 8,      // <rom name
    DiskLine = 16,    // <disk name=
};

bool hasTagAt(std::string_view line, std::size_t at, std::string_view tag)
{
    return line.size() - at >= tag.size() && std::memcmp(line.data() + at, tag.data(), tag.size()) == 0;
}

std::uint8_t lineKind(std::string_view line)
{
    std::uint8_t kind = 0;
    for (std::size_t at = line.find('<'); at != std::string_view::npos; at = line.find('<', at + 1)) {
        if (at + 1 >= line.size())
            break;
        // The character after '<' tells which one tag can start here.
        switch (line[at + 1]) {
        case 'r':
            if (hasTagAt(line, at, "<rom name"))
                kind |= RomLine;
            break;
        case 'd':
            if (hasTagAt(line, at, "<disk name="))
                kind |= DiskLine;
            break;
        case 'm':
            if (hasTagAt(line, at, "<machine name"))
                kind |= MachineStart;
            break;
        case 'g':
            if (hasTagAt(line, at, "<game name"))
                kind |= GameStart;
            break;
        case '/':
            if (hasTagAt(line, at, "</machine") || hasTagAt(line, at, "</game"))
                kind |= SetEnd;
            break;
        default:
            break;
        }
    }
    return kind;
}

// The older list writes <game name=…>, the current one <machine name=…>; both are read alike.
std::string_view setNameKey(std::uint8_t kind)
{
    if (kind & MachineStart)
        return "machine name";
    if (kind & GameStart)
        return "game name";
    return {};
}

// CRCs are compared as text without regard to case: the list writes them in lower case, the
// archives' directories give numbers. Eight hex digits, the only form an archive's CRC takes,
// compare as that number; any other text the list holds gets a key of its own above every
// number, the same for the same text, so it matches only itself, as text would.
using CrcKey = std::uint64_t;

class CrcKeys
{
public:
    CrcKey key(std::string_view crc)
    {
        std::uint32_t number = 0;
        if (crc.size() == 8) {
            const auto [end, error] = std::from_chars(crc.data(), crc.data() + crc.size(), number, 16);
            if (error == std::errc() && end == crc.data() + crc.size())
                return number;
        }
        const CrcKey next = (CrcKey(1) << 32) + m_others.size();
        return m_others.emplace(toLowerAscii(crc), next).first->second;
    }

private:
    std::unordered_map<std::string, CrcKey> m_others;
};

using ArchiveCrcs = std::vector<std::uint32_t>;

// The CRC-32 of every entry as the archive's central directory records it. Nothing is
// decompressed, and a damaged archive is not repaired: it fails to open and gives nullopt.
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
        if (entry.hasCrc)
            crcs.push_back(entry.crc);
    }
    return crcs;
}

// The file and folder names of each ROM folder, read once so that looking a set or a disk
// folder up costs a hash probe instead of file-system calls per folder and machine.
class FolderIndex
{
public:
    explicit FolderIndex(std::vector<std::string> folders)
        : m_folders(std::move(folders))
        , m_names(m_folders.size())
        , m_dirs(m_folders.size())
    {
        for (std::size_t i = 0; i < m_folders.size(); ++i)
            list(m_folders[i], m_names[i], m_dirs[i]);
    }

    // Only set names (letters, digits, '_') are joined into a path; any other name from the list
    // has no archive.
    bool holds(std::size_t folder, std::string_view set) const
    {
        if (!isSetName(set))
            return false;
        std::string name(set);
        name += ".zip";
        return m_names[folder].count(name) != 0;
    }

    bool holdsFolder(std::size_t folder, std::string_view name) const
    {
        return isSetName(name) && m_dirs[folder].count(std::string(name)) != 0;
    }

    // The folder of the set's own archive, looked for in every folder before its parent's is
    // taken: a split clone may sit in a later folder than its parent. nullopt when none holds
    // either.
    std::optional<std::size_t> find(std::string_view set, std::string_view parent) const
    {
        if (const std::optional<std::size_t> own = findOwn(set))
            return own;
        if (!parent.empty())
            return findOwn(parent);
        return std::nullopt;
    }

    std::optional<std::size_t> findOwn(std::string_view set) const
    {
        for (std::size_t i = 0; i < m_folders.size(); ++i) {
            if (holds(i, set))
                return i;
        }
        return std::nullopt;
    }

    std::size_t size() const { return m_folders.size(); }
    const std::string &folder(std::size_t i) const { return m_folders[i]; }
    const std::vector<std::string> &folders() const { return m_folders; }

    bool operator==(const FolderIndex &other) const
    {
        return m_folders == other.m_folders && m_names == other.m_names && m_dirs == other.m_dirs;
    }

    std::string archivePath(std::size_t folder, std::string_view set) const
    {
        std::string path = m_folders[folder];
        path.append(set).append(".zip");
        return path;
    }

private:
    // The type the directory gives is taken as it is; a link, or an entry of a file system that
    // gives none, is asked for what it leads to. Forty thousand names are read here in the time
    // the library's directory iterator takes for half of them.
    static void list(const std::string &folder, std::unordered_set<std::string> &files, std::unordered_set<std::string> &dirs)
    {
        DIR *dir = ::opendir(folder.c_str());
        if (!dir)
            return;
        while (const dirent *entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            bool file = entry->d_type == DT_REG, folderEntry = entry->d_type == DT_DIR;
            if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
                struct stat info{};
                if (::fstatat(::dirfd(dir), entry->d_name, &info, 0) != 0)
                    continue;
                file = S_ISREG(info.st_mode);
                folderEntry = S_ISDIR(info.st_mode);
            }
            if (file)
                files.emplace(name);
            else if (folderEntry)
                dirs.emplace(name);
        }
        ::closedir(dir);
    }

    std::vector<std::string> m_folders;
    std::vector<std::unordered_set<std::string>> m_names;
    std::vector<std::unordered_set<std::string>> m_dirs;
};

enum class ChdState { Ok, Bad, Missing };

// What the disks of one set came to: any bad disk makes the set's disks bad, else any missing
// one makes them missing.
struct DiskSummary
{
    bool listed = false;  // the set lists at least one disk
    bool bad = false;
    bool missing = false;
    bool present = false; // at least one of its disks is in a ROM folder

    std::optional<ChdState> state() const
    {
        if (!listed)
            return std::nullopt;
        return bad ? ChdState::Bad : missing ? ChdState::Missing : ChdState::Ok;
    }
};

// One audited set: what the first step writes as a section of crc.dat.
struct SetSection
{
    std::string name;
    std::string romof;
    std::string parent;
    std::size_t folder = 0;
    bool found = false;       // its archive or its parent's is in a ROM folder
    bool ownArchive = false;  // the archive in that folder is its own, not its parent's
    bool needsFiles = false;  // it lists at least one ROM or disk
    bool listsRoms = false;   // it lists at least one ROM
    std::vector<CrcKey> crcs;   // listed CRCs; ROMs without a dump give none
    std::vector<CrcKey> unique; // the CRCs of its ROMs not merged from a parent or BIOS
    DiskSummary disks;
};

struct BiosSection
{
    std::string name;
    std::optional<std::size_t> folder;
    std::vector<CrcKey> crcs;
};

// Named sections with the ini reader's rule that a name given twice answers from its last
// occurrence; names compare without regard to case.
template<typename T>
class Sections
{
public:
    T &add(std::string_view name)
    {
        std::string key = toLowerAscii(name);
        const auto it = m_index.find(key);
        if (it != m_index.end()) {
            m_items[it->second] = T{};
            return m_items[it->second];
        }
        m_index.emplace(std::move(key), m_items.size());
        return m_items.emplace_back();
    }
    const T *find(std::string_view name) const
    {
        const auto it = m_index.find(toLowerAscii(name));
        return it == m_index.end() ? nullptr : &m_items[it->second];
    }
    std::optional<std::size_t> indexOf(std::string_view name) const
    {
        const auto it = m_index.find(toLowerAscii(name));
        if (it == m_index.end())
            return std::nullopt;
        return it->second;
    }
    std::vector<T> &items() { return m_items; }
    const std::vector<T> &items() const { return m_items; }

private:
    std::vector<T> m_items;
    std::unordered_map<std::string, std::size_t> m_index;
};

class NameSet
{
public:
    void add(std::string_view name, std::vector<std::string> &ordered)
    {
        if (m_names.insert(toLowerAscii(name)).second)
            ordered.emplace_back(name);
    }
    bool contains(std::string_view name) const { return m_names.count(toLowerAscii(name)) != 0; }

private:
    std::unordered_set<std::string> m_names;
};

// What the list says each set needs: where its archive is, the CRCs of its ROMs, the state of
// its disks, and the same of every BIOS set (crc.dat and bioscrc.dat). Taken set by set, each
// once its last line is there, so that it can follow the list while the emulator prints it.
class SetCollector
{
public:
    explicit SetCollector(std::vector<std::string> folders)
        : m_folders(std::move(folders))
    {
    }

    const FolderIndex &folders() const { return m_folders; }

    // Takes the sets of lines that are complete: lines is the list so far, the same vector
    // again and again as it grows. complete: the list is over, and its last set ends with it.
    void take(const std::vector<std::string_view> &lines, bool complete)
    {
        m_fedFrom = &lines;
        m_kinds.reserve(lines.size());
        for (std::size_t i = m_kinds.size(); i < lines.size(); ++i)
            m_kinds.push_back(lineKind(lines[i]));
        while (m_next < lines.size()) {
            const std::size_t start = m_next;
            if (setNameKey(m_kinds[start]).empty()) {
                ++m_next;
                continue;
            }
            // The line ending the set, or the last line when the list is cut short.
            std::size_t end = std::max(m_endSearch, start);
            while (end < lines.size() && !(m_kinds[end] & SetEnd))
                ++end;
            if (end == lines.size()) {
                m_endSearch = end;
                if (!complete)
                    return;
                end = lines.size() - 1;
            }
            takeSet(lines, start, end);
            takeBios(lines, start, end);
            m_next = m_endSearch = end + 1;
        }
    }

    // Whether take has followed lines, and the ROM folders still read as index does.
    bool followed(const std::vector<std::string_view> &lines, const FolderIndex &index) const
    {
        return m_fedFrom == &lines && m_folders == index;
    }

    Sections<SetSection> sets;     // crc.dat
    Sections<BiosSection> bioses;  // bioscrc.dat
    NameSet noGoodDump;
    std::vector<std::string> noGoodDumpOrder;

private:
    void takeSet(const std::vector<std::string_view> &lines, std::size_t start, std::size_t end)
    {
        const std::string_view line = lines[start];
        const std::string_view name = AttributeValue(line, setNameKey(m_kinds[start]));
        const std::string_view parent = AttributeValue(line, "cloneof");
        const std::optional<std::size_t> folder = m_folders.find(name, parent);

        SetSection &section = sets.add(name);
        section.name = name;
        section.romof = AttributeValue(line, "romof");
        section.parent = parent;
        section.found = folder.has_value();
        section.folder = folder.value_or(0);
        section.ownArchive = folder && m_folders.holds(*folder, name);

        for (std::size_t j = start; j <= end; ++j) {
            if (m_kinds[j] & RomLine)
                section.listsRoms = true;
            else if (m_kinds[j] & DiskLine)
                section.disks.listed = true;
        }
        section.needsFiles = section.listsRoms || section.disks.listed;
        // A set that runs from its disks alone is looked for by its disks, archive or not.
        const bool checkDisks = folder || !section.listsRoms;
        for (std::size_t j = start; j <= end; ++j) {
            const std::string_view inner = lines[j];
            if (m_kinds[j] & RomLine) {
                if (!folder)
                    continue;
                const std::string_view crc = AttributeValue(inner, "crc");
                if (!crc.empty()) {
                    section.crcs.push_back(m_crcKeys.key(crc));
                    if (AttributeValue(inner, "merge").empty())
                        section.unique.push_back(section.crcs.back());
                }
                if (!AttributeValue(inner, "status").empty())
                    noGoodDump.add(name, noGoodDumpOrder);
            } else if ((m_kinds[j] & DiskLine) && checkDisks) {
                checkDisk(section, inner);
            }
        }
    }

    // Disks live in a folder named after the set; a clone's are looked for in its own folder
    // first and then in its parent's, where a merged disk sits. The first image found counts,
    // as the emulator opens the first one on its search path. Every disk counts towards the
    // set's summary.
    void checkDisk(SetSection &set, std::string_view line)
    {
        const std::string_view disk = AttributeValue(line, "disk name");
        const std::string_view md5 = AttributeValue(line, "md5");
        const std::string_view sha1 = AttributeValue(line, "sha1");

        std::optional<ChdState> state;
        if (isPlainFileName(disk)) {
            for (const std::string_view directory : {std::string_view(set.name), std::string_view(set.parent)}) {
                for (std::size_t f = 0; f < m_folders.size() && !state && !directory.empty(); ++f) {
                    if (!m_folders.holdsFolder(f, directory))
                        continue;
                    std::string image = m_folders.folder(f);
                    image.append(directory).append(1, std::filesystem::path::preferred_separator).append(disk).append(".chd");
                    std::error_code ec;
                    if (!std::filesystem::is_regular_file(image, ec))
                        continue;
                    // A disk of which no dump is known has no hash to compare; the emulator runs
                    // whatever image is there.
                    const bool good = (md5.empty() && sha1.empty()) || ChdMatches(image, md5, sha1);
                    state = good ? ChdState::Ok : ChdState::Bad;
                }
            }
        }
        if (!state)
            set.disks.missing = true;
        else if (*state == ChdState::Bad)
            set.disks.bad = true;
        if (state)
            set.disks.present = true;
    }

    void takeBios(const std::vector<std::string_view> &lines, std::size_t start, std::size_t end)
    {
        // The flag sits on the set's own line, beside the name it is taken with.
        const std::string_view line = lines[start];
        if (line.find("isbios=\"yes\"") == std::string_view::npos)
            return;
        const std::string_view name = AttributeValue(line, "name");
        BiosSection &bios = bioses.add(name);
        bios.name = name;
        bios.folder = m_folders.findOwn(name);
        for (std::size_t j = start; j <= end; ++j) {
            if (!(m_kinds[j] & RomLine))
                continue;
            const std::string_view crc = AttributeValue(lines[j], "crc");
            if (!crc.empty())
                bios.crcs.push_back(m_crcKeys.key(crc));
        }
    }

    FolderIndex m_folders;
    CrcKeys m_crcKeys;
    std::vector<std::uint8_t> m_kinds; // lineKind of every line so far
    std::size_t m_next = 1;            // the first line not taken yet
    std::size_t m_endSearch = 0;       // where the search for the next set's end goes on
    const std::vector<std::string_view> *m_fedFrom = nullptr;
};

} // namespace

struct ArchivePrefetch::State
{
    explicit State(std::vector<std::string> romFolders)
        : collector(std::move(romFolders))
    {
    }

    SetCollector collector; // used by the feeding thread alone
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> queue; // paths not yet taken by a worker
    std::size_t queueHead = 0;
    enum class Progress { Queued, Reading, Done };
    struct Result
    {
        Progress progress = Progress::Queued;
        std::optional<ArchiveCrcs> crcs;
    };
    // By path, from the moment it is offered until it is taken; an archive taken before a
    // worker got to it is read by the taker and left out of the queue.
    std::unordered_map<std::string, Result> results;
    std::unordered_set<std::string> offeredNames;
    bool stop = false;
    std::vector<std::thread> workers;

    void work()
    {
#ifdef __linux__
        // At the emulator's idle priority: taking its processor away while it prints the list
        // would only make everything later.
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 19);
#endif
        std::unique_lock<std::mutex> lock(mutex);
        while (true) {
            changed.wait(lock, [&] { return stop || queueHead < queue.size(); });
            if (stop)
                return;
            const std::string path = std::move(queue[queueHead++]);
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
            changed.notify_all();
        }
    }
};

ArchivePrefetch::ArchivePrefetch(std::vector<std::string> romFolders)
    : m_state(std::make_unique<State>(std::move(romFolders)))
{
    // A few cores: the emulator is still printing on another, at a lower priority than ours.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned workers = std::max(2u, cores / 4);
    for (unsigned i = 0; i < workers; ++i)
        m_state->workers.emplace_back([state = m_state.get()] { state->work(); });
}

ArchivePrefetch::~ArchivePrefetch()
{
    {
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
        if (!m_state->offeredNames.insert(std::string(set)).second)
            return;
        m_state->results.emplace(path, State::Result{});
        m_state->queue.push_back(std::move(path));
    }
    m_state->changed.notify_all();
}

void ArchivePrefetch::follow(const std::vector<std::string_view> &lines)
{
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

namespace {

// Reads the archives' directories on every core while the caller goes through them in order:
// opening an archive is the expensive part of the audit, and the archives are independent of
// one another. Each worker takes the next archive in list order, so the results come in
// roughly the order the caller asks for them.
class ArchiveReader
{
public:
    ArchiveReader(std::vector<std::string> paths, ArchivePrefetch *prefetch)
        : m_prefetch(prefetch)
        , m_paths(std::move(paths))
        , m_results(m_paths.size())
        , m_done(std::make_unique<std::atomic<bool>[]>(m_paths.size()))
    {
        if (m_paths.empty())
            return;
        const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
        const std::size_t workers = std::min(cores, m_paths.size());
        for (std::size_t i = 0; i < workers; ++i)
            m_workers.emplace_back([this] { work(); });
    }
    ~ArchiveReader()
    {
        m_stop = true;
        for (std::thread &worker : m_workers)
            worker.join();
    }
    ArchiveReader(const ArchiveReader &) = delete;
    ArchiveReader &operator=(const ArchiveReader &) = delete;

    // Waits for archive i and hands its CRCs over (nullopt: missing or damaged).
    std::optional<ArchiveCrcs> take(std::size_t i)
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

private:
    void work()
    {
        while (!m_stop) {
            const std::size_t i = m_next.fetch_add(1, std::memory_order_relaxed);
            if (i >= m_paths.size())
                return;
            ArchivePrefetch::Taken early;
            if (m_prefetch)
                early = m_prefetch->take(m_paths[i]);
            m_results[i] = early.offered ? std::move(early.crcs) : archiveCrcs(m_paths[i]);
            m_done[i].store(true);
            if (m_waitingFor.load() == i) {
                // Taking the lock orders this with the caller's check of the flag.
                { const std::lock_guard<std::mutex> lock(m_mutex); }
                m_ready.notify_all();
            }
        }
    }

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
