#pragma once

// What the ROM audit reads from the machine list, set by set: where each set's archive is, the
// CRCs of its ROMs and the state of its disks. Used by the audit and by the readers that follow
// the list while the emulator prints it; not for other callers.

#include "core/text/textutil.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kestrune::audit {

// CRCs are compared as text without regard to case: the list writes them in lower case, the
// archives' directories give numbers. Eight hex digits, the only form an archive's CRC takes,
// compare as that number; any other text the list holds gets a key of its own above every
// number, the same for the same text, so it matches only itself, as text would.
using CrcKey = std::uint64_t;

class CrcKeys
{
public:
    CrcKey key(std::string_view crc);

private:
    std::unordered_map<std::string, CrcKey> m_others;
};

// The file and folder names of each ROM folder, read once so that looking a set or a disk
// folder up costs a hash probe instead of file-system calls per folder and machine.
class FolderIndex
{
public:
    explicit FolderIndex(std::vector<std::string> folders);

    // Only set names (letters, digits, '_') are joined into a path; any other name from the list
    // has no archive.
    bool holds(std::size_t folder, std::string_view set) const;

    bool holdsFolder(std::size_t folder, std::string_view name) const;

    // The folder of the set's own archive, looked for in every folder before its parent's is
    // taken: a split clone may sit in a later folder than its parent. nullopt when none holds
    // either.
    std::optional<std::size_t> find(std::string_view set, std::string_view parent) const;

    std::optional<std::size_t> findOwn(std::string_view set) const;

    std::size_t size() const { return m_folders.size(); }
    const std::string &folder(std::size_t i) const { return m_folders[i]; }
    const std::vector<std::string> &folders() const { return m_folders; }

    bool operator==(const FolderIndex &other) const;

    std::string archivePath(std::size_t folder, std::string_view set) const;

private:
    // The type the directory gives is taken as it is; a link, or an entry of a file system that
    // gives none, is asked for what it leads to. Forty thousand names are read here in the time
    // the library's directory iterator takes for half of them.
    static void list(const std::string &folder, std::unordered_set<std::string> &files, std::unordered_set<std::string> &dirs);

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
    bool onlyNoDumps = false; // it lists ROMs, every one without a known dump or optional, and no disk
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
    explicit SetCollector(std::vector<std::string> folders);

    const FolderIndex &folders() const { return m_folders; }

    // Takes the sets of lines that are complete: lines is the list so far, the same vector
    // again and again as it grows. complete: the list is over, and its last set ends with it.
    void take(const std::vector<std::string_view> &lines, bool complete);

    // Whether take has followed lines, and the ROM folders still read as index does.
    bool followed(const std::vector<std::string_view> &lines, const FolderIndex &index) const;

    Sections<SetSection> sets;     // crc.dat
    Sections<BiosSection> bioses;  // bioscrc.dat
    NameSet noGoodDump;
    std::vector<std::string> noGoodDumpOrder;

private:
    void takeSet(const std::vector<std::string_view> &lines, std::size_t start, std::size_t end);

    // Disks live in a folder named after the set; a clone's are looked for in its own folder
    // first and then in its parent's, where a merged disk sits. The first image found counts,
    // as the emulator opens the first one on its search path. Every disk counts towards the
    // set's summary.
    void checkDisk(SetSection &set, std::string_view line);

    void takeBios(const std::vector<std::string_view> &lines, std::size_t start, std::size_t end);

    FolderIndex m_folders;
    CrcKeys m_crcKeys;
    std::vector<std::uint8_t> m_kinds; // lineKind of every line so far
    std::size_t m_next = 1;            // the first line not taken yet
    std::size_t m_endSearch = 0;       // where the search for the next set's end goes on
    const std::vector<std::string_view> *m_fedFrom = nullptr;
};

} // namespace kestrune::audit
