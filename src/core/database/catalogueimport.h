#pragma once

#include "core/database/gamedatabase.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestrune {

class IniLookup;

// For every game whose romof differs from its cloneof: the game's name and its romof. A clone
// names its parent in romof, so this is how a clone finds the BIOS its parent needs. Views
// point into the machine list.
using BiosMap = std::unordered_map<std::string_view, std::string_view>;

// What one pass over the machine list gives before the build: the BIOS map and the build text
// of the last "<mame build" line, when the list has one.
struct MachineListHead
{
    BiosMap biosMap;
    std::optional<std::string_view> build;
};

MachineListHead ScanMachineList(const std::vector<std::string_view> &lines);

// What the build and the audit need of one cleaned line of the machine list: nothing, the whole
// line, or (a line recognised only as a ROM) the ROM's crc, merge, status and optional
// attributes alone.
enum class ImportLineUse { Drop, Keep, RomOnly };
ImportLineUse LineUseForImport(std::string_view cleanedLine);

// "<rom name" followed by the ROM line's non-empty crc, merge, status and optional attributes:
// what the audit reads of it, in a fraction of the room.
void ShortRomLineInto(std::string_view romLine, std::string &out);

// "M.A.M.E. build : <build> - Rom Scan Date: <date>".
std::string VersionText(std::string_view build, std::string_view scanDate);
// The text used until the list names its build (the re-initialisation's progress lines).
std::string UnknownVersionText(std::string_view scanDate);
// The version without the scan date, for the progress lines and the status bar: the text up to
// and including the character after the first ')'; without a ')', the text before
// " - Rom Scan Date".
std::string ShortVersionText(std::string_view versionText);

// The status code of a set from the audit; 2 ("Rom not found") for a set it did not name.
using StatusLookup = std::function<int(std::string_view set)>;

struct BuildResult
{
    DatabaseList lines;              // one line per game, in listing order
    std::vector<std::string> badRoms; // "<set>.zip" for every game with status 3, in listing order
    int goodCount = 0;               // games with a status other than 2 to 6
    std::array<int, 7> statusCounts{}; // games per status code 0 to 6
};

// Builds a database line for every game of the cleaned machine list; BIOS sets, devices and
// machines that cannot run get none. catver and nplayers are the optional list files (null
// when absent). The list is built in parts on several cores: lookupStatus, catver and nplayers
// are asked from several threads at once. letEventsThrough is called from the calling thread,
// once per game of the first part.
BuildResult BuildDatabase(const std::vector<std::string_view> &lines, const BiosMap &biosMap,
                          const StatusLookup &lookupStatus, const IniLookup *catver,
                          const IniLookup *nplayers, const std::function<void()> &letEventsThrough = {});

// The lines of the previous database whose games have been played (played count and play time
// other than "|0|00:00:00|"), each cut after its last separator.
std::vector<std::string> CollectCounterLines(const DatabaseList &previous);

// Puts each counter line back over the first new line with the same set name, followed by that
// line's new status code: a played game keeps its previous line, and its status and its
// availability flag come from the new audit. Games no longer listed are dropped.
// Returns how many lines were replaced.
int CarryOverCounters(DatabaseList &lines, const std::vector<std::string> &counterLines);

// "available/total" for the roms setting.
std::string RomsSetting(int goodCount, std::size_t total);

} // namespace kestrune
