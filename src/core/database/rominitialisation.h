#pragma once

#include "core/database/gamedatabase.h"
#include "core/database/initflow.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

class SettingsStore;
class StreamedMachineList;
class ArchivePrefetch;
struct AuditResult;

// How a running initialisation talks to whoever shows it: the wizard's status label and bar,
// the task dialog of "Initialize Roms", or the command-line tool's standard error.
struct InitialisationCallbacks
{
    std::function<void(int percent)> progress;                       // 0 … 100
    std::function<void(const std::string &)> instruction;            // "Preparing data..." …
    std::function<void(const std::vector<std::string> &)> content;   // the scan's progress lines
    // Called once per item of the long loops so that a window can repaint; the caller decides
    // how often it really lets events through.
    std::function<void()> letEventsThrough;
};

struct InitialisationRequest
{
    std::filesystem::path frontDir;
    InitFlow flow = InitFlow::Wizard;
    // The emulator's machine list as its -listxml run wrote it (roms.dat).
    std::filesystem::path machineList;
    // The list as read while the emulator printed it; when null, machineList is read.
    const StreamedMachineList *readList = nullptr;
    // Archives read while the list arrived (see StartArchivePrefetch); may be null.
    ArchivePrefetch *prefetch = nullptr;
    // roms.dat is a work file and goes when the build is over; a list the user saved does not.
    bool deleteMachineList = true;
    // Today's date in the user's short date format, for the version text.
    std::string scanDate;
    // The rompath the options reader last took from mame.ini, for a mame.ini without a rompath line.
    std::string rompathValue;
    // The installed emulator's hashpath (its -showconfig value), for a mame.ini without one.
    std::string installedHashPath;
    // The database file could not be read when the program started: the list in memory does
    // not hold its play counters, so nothing may be written over it.
    bool databaseUnreadable = false;
};

struct InitialisationResult
{
    bool ok = false;
    std::string error; // why the flow stopped; the database was left as it was
    // The version text for the status bar: the full text in the wizard, the shortened one after
    // a re-initialisation.
    std::string versionText;
    std::vector<std::string> badRoms; // "<set>.zip" of every game with status 3
    bool catverPresent = false;
    bool nplayersPresent = false;
    bool countersCarriedOver = false;
    bool favoritesReset = false; // section favorites erased: the count is 0 now
    int goodCount = 0;
    std::array<int, 7> statusCounts{};
    bool databaseSaved = false;
    std::string saveError;
    // ini/software.dat and ini/softwarelists.dat, built after the game database.
    bool softwareWritten = false;
    std::string softwareError;                // why they were left as they were
    std::vector<std::string> softwareFaults;  // hash files that did not read whole
    std::size_t softwareItems = 0;
    std::array<std::size_t, 7> softwareCounts{};
};

// The status code of a set from the audit; 2 when the audit did not name it.
int LookupStatus(const AuditResult &audit, std::string_view set);

// Starts reading the archives of the flow's ROM folders for the set names list will give as it
// arrives; null when the folders cannot be known yet (the flow then says why after the run).
std::unique_ptr<ArchivePrefetch> StartArchivePrefetch(InitFlow flow, const std::filesystem::path &frontDir,
                                                      std::string_view rompathValue, StreamedMachineList &list);

// The first of mame.ini.bak, mame.ini.bak.1, mame.ini.bak.2, … that does not exist in frontDir.
std::filesystem::path FreeBackupPath(const std::filesystem::path &frontDir, const std::string &fileName);

// Everything after the emulator's -listxml run has ended: the machine list read and cleaned,
// the ROM folders, the audit, the database build with the counters carried over and the
// favourites reset (re-initialisation), the settings mameversion and roms, the database saved
// (atomically), the software lists of the emulator's hash folders read and audited into
// ini/software.dat, and the work files deleted. The two flows differ only where their rules do. When
// the machine list is missing or the ROM folders cannot be known, or when the database file
// cannot be read (now, or when the program started), nothing is changed: the result says why.
// The work file roms.dat goes in every case; a mame.ini set aside by the wizard never replaces
// an older backup (mame.ini.bak, then mame.ini.bak.1, .2, …).
InitialisationResult RunRomInitialisation(const InitialisationRequest &request, SettingsStore &settings,
                                          DatabaseList &database, const InitialisationCallbacks &callbacks);

} // namespace kestrune
