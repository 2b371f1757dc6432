#pragma once

#include "core/database/initflow.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kestrune {

// The ROM folders searched for archives, each ending with the path separator. The wizard uses
// the front-end folder's "roms/" (see WizardRomFolders; rompathValue is then the installed
// emulator's own rompath); the re-initialisation reads the rompath line of the
// front-end folder's mame.ini. rompathValue stands in when mame.ini has no line starting with
// "rom" (the value the options reader last took from it). Relative folders are taken relative
// to the front-end folder, which is where the emulator runs. An empty result means mame.ini could
// not be read: the re-initialisation cannot know where the ROMs are.
std::vector<std::string> ReadRomFolders(InitFlow flow, const std::filesystem::path &frontDir,
                                        std::string_view rompathValue = {});

// The wizard's ROM folders: the front-end folder's "roms/"; but when it holds no ROM archive
// (.zip, .7z) and folders of the installed emulator's own rompath do, those folders, in the
// emulator's order. Each ends with the path separator.
std::vector<std::string> WizardRomFolders(const std::filesystem::path &frontDir, std::string_view installedRompath);

// A ROM folder list as mame.ini's rompath holds it: the folders without their closing
// separators, joined by ';'.
std::string RompathOfFolders(const std::vector<std::string> &folders);

// What the audit decided: one status code per audited set, in the order of the machine list
// (the in-memory form of sets.dat, section roms). Sets without an archive of their own or of
// their parent, and found sets that list no ROM with a CRC (disks only), are absent; the build
// gives them 2. Sets that list no ROM and no disk at all are 0: they run without files. Sets
// whose every ROM has no known dump and that list no disk are 1 with or without an archive.
struct AuditResult
{
    std::vector<std::pair<std::string, int>> sets;
    // Lower-cased set name -> index into sets; lookups ignore letter case like the work files did.
    std::unordered_map<std::string, std::size_t> index;

    std::optional<int> status(std::string_view set) const;
    void setStatus(std::string_view set, int code);

    // Found sets holding a ROM marked as a bad dump or as having no dump.
    std::vector<std::string> noGoodDump;
    // BIOS sets whose archive is missing or lacks one of the BIOS's ROMs.
    std::vector<std::string> badBioses;
};

// One step of the archive scan, for the flows' progress texts ("Scanning …", "Roms found …",
// "Roms checked …").
struct ArchiveScanStep
{
    int percent = 0;
    std::size_t checked = 0; // 1-based number of the archive being scanned
    std::size_t found = 0;   // sets that have an archive (or a parent's archive) somewhere
    std::string archive;     // path of the archive being scanned
};

// Follows the machine list while it is still arriving, so that little of the audit is left
// when it ends: each set name offered is looked up in the ROM folders' listing (made once, at
// the start) and its own archive's directory read on a few cores, and each set whose lines are
// complete is taken (its folder, its ROMs, its disks checked). The audit decides exactly as
// without it: an archive it was not offered it reads itself, and when the folders no longer
// hold what they held at the start it takes the whole list afresh.
class ArchivePrefetch
{
public:
    explicit ArchivePrefetch(std::vector<std::string> romFolders);
    ~ArchivePrefetch();
    ArchivePrefetch(const ArchivePrefetch &) = delete;
    ArchivePrefetch &operator=(const ArchivePrefetch &) = delete;

    // A set's name as the list names it (any thread that is not a worker of this object).
    void offer(std::string_view set);
    struct Taken
    {
        bool offered = false; // false: the archive at that path was not offered
        std::optional<std::vector<std::uint32_t>> crcs; // nullopt: missing or damaged
    };
    // What was read for the archive at path, waiting for a read still under way. Each is
    // handed over once.
    Taken take(const std::string &path);
    // Every archive read so far, by path, handed over at once (each once, as take does).
    std::unordered_map<std::string, std::optional<std::vector<std::uint32_t>>> takeFinished();

    std::size_t offered() const;

    // The list so far (the same vector each time, grown since the last call), on the thread
    // that feeds it: takes the sets that are complete.
    void follow(const std::vector<std::string_view> &lines);

private:
    friend AuditResult RunRomAudit(const std::vector<std::string_view> &, const std::vector<std::string> &, InitFlow,
                                   const std::function<void(int)> &, const std::function<void(const ArchiveScanStep &)> &,
                                   ArchivePrefetch *);

    struct State;
    std::unique_ptr<State> m_state;
};

// Audits the cleaned machine list (the lines after CleanListLine; both the <game> and the
// <machine> form) against the archives in romFolders. Both flows audit alike (a clone's disks
// are looked for in its own folder, then in its parent's); the flow is named for the callers'
// symmetry with ReadRomFolders. progress gets 0..100 during the archive
// scan; scanStep, when given, gets the same moments with the texts' details. Both are called
// once per archive, which is where the flows let the user interface repaint.
AuditResult RunRomAudit(const std::vector<std::string_view> &cleanedLines, const std::vector<std::string> &romFolders,
                        InitFlow flow, const std::function<void(int percent)> &progress = {},
                        const std::function<void(const ArchiveScanStep &)> &scanStep = {},
                        ArchivePrefetch *prefetch = nullptr);

// Whether the CHD image's header carries the hash the machine list expects: sha1 (when given)
// against the SHA-1 of a version 3, 4 or 5 header, else md5 against the version 3 MD5.
bool ChdMatches(const std::filesystem::path &chd, std::string_view md5, std::string_view sha1);

} // namespace kestrune
