/*
 * Rebuilds the game database from the emulator's machine list. The run first checks that the
 * existing database can be read, that the list is complete and that the ROM folders are known; a
 * failure there returns before settings or database are touched. It then audits the archives,
 * builds new lines from the statuses, carries the old counters over in a re-initialisation, saves,
 * and finally writes the software files. StartArchivePrefetch can be called while the list is
 * still streaming in, and the audit takes up its work through the request's prefetch pointer.
 */
#include "core/database/rominitialisation.h"

#include "core/database/catalogueimport.h"
#include "core/database/inilookup.h"
#include "core/database/streamedmachinelist.h"
#include "core/database/romaudit.h"
#include "core/settings/settingsdefaults.h"
#include "core/settings/settingsstore.h"
#include "core/software/softwarebuild.h"
#include "core/software/softwaredatabase.h"

#include <system_error>

namespace kestrune {

namespace {

bool fileExists(const std::filesystem::path &path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Looks at the path itself without following a link, so a dangling link counts as existing. So
// does a path whose status cannot be determined: the run then tries to load such a database
// instead of taking it for absent.
bool pathExists(const std::filesystem::path &path)
{
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

// Removes the work file when the run is over, whichever way it ends.
class WorkFile
{
public:
    WorkFile(std::filesystem::path path, bool remove)
        : m_path(std::move(path))
        , m_remove(remove)
    {
    }
    ~WorkFile()
    {
        // The error_code form keeps the destructor from throwing; a file that is already gone is
        // no error.
        if (m_remove) {
            std::error_code ec;
            std::filesystem::remove(m_path, ec);
        }
    }
    // A copy would delete the file when it went out of scope, while the run may still need it.
    WorkFile(const WorkFile &) = delete;
    WorkFile &operator=(const WorkFile &) = delete;

private:
    std::filesystem::path m_path;
    bool m_remove;
};

} // namespace

// Gives the first unused name, so an earlier backup is not overwritten. With mame.ini.bak and
// mame.ini.bak.1 present the result is mame.ini.bak.2.
std::filesystem::path FreeBackupPath(const std::filesystem::path &frontDir, const std::string &fileName)
{
    std::filesystem::path backup = frontDir / (fileName + ".bak");
    for (int n = 1; pathExists(backup); ++n)
        backup = frontDir / (fileName + ".bak." + std::to_string(n));
    return backup;
}

// Hooks a prefetch to the list so that archives are read while the emulator is still printing.
// Returns null when no ROM folders are known; the list then gets no handlers from here.
std::unique_ptr<ArchivePrefetch> StartArchivePrefetch(InitFlow flow, const std::filesystem::path &frontDir,
                                                      std::string_view rompathValue, StreamedMachineList &list)
{
    std::vector<std::string> folders = ReadRomFolders(flow, frontDir, rompathValue);
    if (folders.empty())
        return nullptr;
    auto prefetch = std::make_unique<ArchivePrefetch>(std::move(folders));
    // Both handlers hold a plain pointer, and the caller owns the object. It has to outlive the
    // last moment at which the list can call them.
    list.setSetNameHandler([target = prefetch.get()](std::string_view set) { target->offer(set); });
    list.setLinesHandler([target = prefetch.get()](const std::vector<std::string_view> &lines) { target->follow(lines); });
    return prefetch;
}

// A set the audit left without a status gets 2.
int LookupStatus(const AuditResult &audit, std::string_view set)
{
    return audit.status(set).value_or(2);
}

InitialisationResult RunRomInitialisation(const InitialisationRequest &request, SettingsStore &settings,
                                          DatabaseList &database, const InitialisationCallbacks &callbacks)
{
    const bool wizard = request.flow == InitFlow::Wizard;
    const auto say = [&](const std::string &text) {
        if (callbacks.instruction)
            callbacks.instruction(text);
        if (callbacks.letEventsThrough)
            callbacks.letEventsThrough();
    };
    InitialisationResult result;
    // Declared ahead of the checks so that the early returns below remove the file too, if the
    // request asks for it.
    const WorkFile machineListFile(request.machineList, request.deleteMachineList);

    // A database that cannot be read holds play counters we cannot carry over: writing a new
    // one would lose them all.
    const std::filesystem::path databasePath = DatabasePath(request.frontDir);
    if (request.databaseUnreadable) {
        result.error = "The game database " + databasePath.string()
            + " could not be read when Kestrune started. Its play counters would be lost, so the game database was not "
              "changed. Restart Kestrune once the file can be read.";
        return result;
    }
    // A missing database is fine, as on a first run. An existing one is loaded purely as a test
    // and dropped again; the counters are later taken from the caller's database.
    if (pathExists(databasePath)) {
        DatabaseList current;
        std::string readError;
        if (!LoadDatabase(databasePath, current, &readError)) {
            result.error = "The game database cannot be read (" + readError
                + "). Its play counters would be lost, so the game database was not changed.";
            return result;
        }
    }

    // The list read while the emulator printed it, or else the file its run left.
    StreamedMachineList readHere;
    // With a list already read, the file on disk is not looked at, so it need not exist.
    const StreamedMachineList *list = request.readList;
    if (!list) {
        if (!fileExists(request.machineList)) {
            result.error = "The emulator left no machine list (" + request.machineList.string()
                + "). The game database was not changed.";
            return result;
        }
        if (!readHere.readFile(request.machineList, &result.error))
            return result;
        list = &readHere;
    }
    // An emulator that crashed or was killed half way leaves a list without its closing tag;
    // building from it would drop every game it did not get to, counters and all.
    if (!list->endsWithRootClose()) {
        result.error = "The emulator's machine list is incomplete (" + request.machineList.string()
            + "). The game database was not changed.";
        return result;
    }

    say("Preparing data...");
    const std::vector<std::string> romFolders =
        ReadRomFolders(request.flow, request.frontDir, request.rompathValue);
    if (romFolders.empty()) {
        result.error = "The ROM folders could not be read from " + (request.frontDir / "mame.ini").string()
            + ". The game database was not changed.";
        return result;
    }

    // No return on failure follows from here on, and the settings are written for the first time
    // below.
    const MachineListHead head = ScanMachineList(list->lines());
    std::string shortVersion;
    // Without a build in the list's head the wizard reports the version text already stored, while
    // the re-initialisation reports an unknown version and leaves the stored one alone.
    if (wizard) {
        result.versionText = settings.readText(kUiSection, "mameversion");
        if (head.build) {
            result.versionText = VersionText(*head.build, request.scanDate);
            settings.writeText(kUiSection, "mameversion", result.versionText);
        }
    } else {
        std::string version = UnknownVersionText(request.scanDate);
        if (head.build) {
            version = VersionText(*head.build, request.scanDate);
            settings.writeText(kUiSection, "mameversion", version);
        }
        shortVersion = ShortVersionText(version);
        result.versionText = shortVersion;
    }

    say(wizard ? "Scanning roms..." : "Verifying roms...");
    if (callbacks.progress)
        callbacks.progress(0);
    const auto scanStep = [&](const ArchiveScanStep &step) {
        if (callbacks.content) {
            std::vector<std::string> lines;
            if (!wizard)
                lines.push_back(shortVersion);
            lines.push_back("Scanning " + step.archive);
            lines.push_back((wizard ? "Roms found      : " : "Roms found     : ") + std::to_string(step.found));
            lines.push_back("Roms checked : " + std::to_string(step.checked));
            callbacks.content(lines);
        }
        if (callbacks.letEventsThrough)
            callbacks.letEventsThrough();
    };
    const AuditResult audit = RunRomAudit(list->lines(), romFolders, request.flow, callbacks.progress, scanStep, request.prefetch);

    // First run: the emulator's options are written fresh from our defaults when the main
    // window is first activated. The user's own file is kept beside them, not thrown away.
    if (wizard) {
        // A rename that fails does not stop the run; the file then stays where it is.
        const std::filesystem::path mameIni = request.frontDir / "mame.ini";
        if (fileExists(mameIni)) {
            std::error_code ec;
            std::filesystem::rename(mameIni, FreeBackupPath(request.frontDir, "mame.ini"), ec);
        }
    }

    // The audit reports the share checked before each archive: with four found sets that is 0, 25,
    // 50 and 75. The end of the scan is therefore reported here.
    if (!wizard && callbacks.progress)
        callbacks.progress(100);
    say("Building database...");

    IniLookup catver, nplayers;
    // A file that exists but fails to load counts as absent, and the build gets a null pointer for
    // it.
    result.catverPresent = fileExists(request.frontDir / "catver.ini")
        && catver.load(request.frontDir / "catver.ini", {"category", "veradded"});
    result.nplayersPresent = fileExists(request.frontDir / "nplayers.ini")
        && nplayers.load(request.frontDir / "nplayers.ini", {"nplayers"});

    // A value of 1 discards the counters; with any other value they are carried over. They must be
    // collected before the caller's database is replaced further down.
    const bool resetCounters = ReadIntSetting(settings, kUiSection, "keepcounters") == 1;
    std::vector<std::string> counterLines;
    if (!wizard && !resetCounters)
        counterLines = CollectCounterLines(database);

    BuildResult built = BuildDatabase(
        list->lines(), head.biosMap, [&audit](std::string_view set) { return LookupStatus(audit, set); },
        result.catverPresent ? &catver : nullptr, result.nplayersPresent ? &nplayers : nullptr,
        callbacks.letEventsThrough);

    if (!wizard) {
        if (!resetCounters) {
            say("Updating data...");
            CarryOverCounters(built.lines, counterLines);
            result.countersCarriedOver = true;
        }
        if (ReadIntSetting(settings, kUiSection, "keepfav") == 1) {
            settings.eraseSection(kFavoritesSection);
            settings.writeText(kFavoritesSection, "count", "0");
            result.favoritesReset = true;
        }
    }

    // Must come before the move in the next statement, which takes the lines away and with them
    // the count.
    settings.writeText(kUiSection, "roms", RomsSetting(built.goodCount, built.lines.size()));
    // The caller's list is replaced before saving, so it holds the new games even when the file
    // cannot be written.
    database = std::move(built.lines);
    result.badRoms = std::move(built.badRoms);
    result.goodCount = built.goodCount;
    result.statusCounts = built.statusCounts;

    // Written at once in both flows: a database file emptied before the build and rewritten only
    // at the next close would be lost, counters and all, if the program stopped in between.
    std::error_code ec;
    // An error here is not reported by itself; the outcome that counts is that of the save below.
    std::filesystem::create_directories(DatabasePath(request.frontDir).parent_path(), ec);
    result.databaseSaved = SaveDatabase(DatabasePath(request.frontDir), database, &result.saveError);

    say("Reading software lists...");
    std::vector<std::string> machineListLines;
    ReadMachineSoftwareLists(list->lines(), &machineListLines);
    const std::vector<std::filesystem::path> hashFolders =
        HashFolders(HashPathValue(request.frontDir, request.installedHashPath), request.frontDir);
    // Runs after the database is saved, so a failure here is recorded in the result and leaves the
    // new database in place.
    SoftwareFilesResult software = WriteSoftwareFiles(request.frontDir, hashFolders, romFolders, machineListLines);
    result.softwareWritten = software.written;
    result.softwareError = std::move(software.error);
    result.softwareFaults = std::move(software.build.faults);
    result.softwareItems = software.build.items;
    result.softwareCounts = software.build.statusCounts;

    say("Done!");
    // Means the run got to its end. Whether the files were written is told separately by
    // databaseSaved and softwareWritten.
    result.ok = true;
    return result;
}

} // namespace kestrune
