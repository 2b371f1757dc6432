// kestrune-audit: rebuilds a front-end folder's game database from the command line, the same
// way Setup > "Initialize Roms" does, for players who update the emulator from a script.

#include "listrun.h"

#include "core/database/gamedatabase.h"
#include "core/database/gameinfo.h"
#include "core/database/romaudit.h"
#include "core/database/rominitialisation.h"
#include "core/database/streamedmachinelist.h"
#include "core/emulator/commandline.h"
#include "core/settings/settingsdefaults.h"
#include "core/settings/settingsstore.h"
#include "core/options/emulatorconfiguration.h"
#include "core/software/softwarebuild.h"
#include "core/text/strictconversion.h"
#include "core/text/textutil.h"

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace kestrune;

namespace {

// Printed as it stands, to standard output for --help and to standard error when the folder is
// missing. The figures in it, such as the 300 seconds and the exit codes, have to be kept in step
// with main.
constexpr const char *kUsage = R"(Usage: kestrune-audit [--list FILE] [--timeout SECONDS] FOLDER

Rebuilds the game database of the Kestrune front-end folder FOLDER, the same way the menu
entry Setup > "Initialize Roms" does:

  1. runs the emulator found in FOLDER (the setting mamefile of ini/kestrune.ini, else the
     first of mame, mamep, ... present there) with -listxml, its output going to
     FOLDER/roms.dat, which is read as it grows and deleted afterwards;
  2. audits the ROM archives in the folders named by the rompath line of FOLDER/mame.ini;
  3. writes FOLDER/ini/kestrune.dat, one line per game. Games that have been played keep
     their play count, play time and the rest of their previous line, unless "Reset counters
     after re-initializing" is set (keepcounters=1). The favourites are erased when "Reset
     Favorites after re-initializing" is set (keepfav=1);
  4. stores mameversion and roms (and an erased favourites section) in ini/kestrune.ini,
     when that file exists;
  5. reads the software lists in the folders of the emulator's hashpath (mame.ini's line,
     else what the emulator's -showconfig says, else /usr/share/games/mame/hash), audits
     their items in the same ROM folders and writes ini/software.dat, and the software lists
     of every machine to ini/softwarelists.dat (both left as they were when no list is found).

Progress goes to standard error; a summary (games and software items per status code) to
standard output.
Do not run it while Kestrune itself has the folder open: Kestrune writes its database and
settings back when it closes.

Options:
  --list FILE   read a machine list saved earlier (mame -listxml > FILE) instead of running
                the emulator; FILE is left in place
  --timeout SECONDS
                stop the emulator when it writes nothing to its list for SECONDS seconds
                (default 300; 0 waits for ever); the database is then not changed
  -h, --help    show this text
  --version     show the version

Environment:
  LC_ALL, LC_TIME, LANG
                the form of the scan date stored with the database
  TZ            the time zone of the archives' dates (the system's when unset)

Exit status: 0 when the database was written, 1 when the folder cannot be used or the build
failed, 2 for wrong arguments, 128 + the signal's number when SIGINT, SIGTERM or SIGHUP stopped
it (the emulator it started is stopped too, its work files removed, the database unchanged).
)";

// %x follows LC_TIME, so main must have called setlocale before. When strftime returns 0 the
// buffer's content is undefined, hence the empty string.
std::string shortDate()
{
    char text[64];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    if (std::strftime(text, sizeof text, "%x", &local) == 0)
        return {};
    return text;
}

// The error_code form does not throw: a path that is missing or cannot be examined is simply no
// file. Symbolic links are followed, so an emulator linked into the folder counts.
bool isFile(const fs::path &path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

} // namespace

int main(int argc, char **argv)
{
    // A program starts in the "C" locale; without this call the scan date would ignore LC_ALL,
    // LC_TIME and LANG.
    std::setlocale(LC_ALL, "");
    // The zone the C library would read anyway, named once: without TZ it looks at
    // /etc/localtime again for every time it converts, and the audit converts the date of
    // every entry of every archive.
    ::setenv("TZ", ":/etc/localtime", 0);
    std::string listFile;
    // A full list arrives in well under a minute; five quiet minutes mean the emulator hangs.
    int quietSeconds = 300;
    std::string folderArg;
    // Arguments are taken from left to right and the first one that decides ends the run: --help
    // after an unknown option is not reached. Nothing in the folder has been touched yet.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--version") {
            std::cout << "kestrune-audit " << KESTRUNE_VERSION << '\n';
            return 0;
        }
        if (arg == "--timeout") {
            // A value that is absent ends as nullopt just like one that is no number, so one
            // message serves both. The upper bound, one day, also makes the cast to int below
            // lossless.
            const std::optional<long long> seconds = i + 1 < argc ? parseDecimal(argv[i + 1]) : std::nullopt;
            if (!seconds || *seconds < 0 || *seconds > 86400) {
                std::cerr << "kestrune-audit: --timeout needs a number of seconds from 0 to 86400\n";
                return 2;
            }
            quietSeconds = static_cast<int>(*seconds);
            ++i;
            continue;
        }
        if (arg == "--list") {
            if (i + 1 >= argc) {
                std::cerr << "kestrune-audit: --list needs a file name\n";
                return 2;
            }
            // Takes the next argument whatever it looks like, so a file name beginning with a dash
            // works here. A folder with such a name has to be written as ./-name.
            listFile = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            std::cerr << "kestrune-audit: unknown option " << arg << " (see --help)\n";
            return 2;
        } else if (folderArg.empty()) {
            folderArg = arg;
        } else {
            std::cerr << "kestrune-audit: one front-end folder only (see --help)\n";
            return 2;
        }
    }
    // An empty argument lands here too, since folderArg then stays empty.
    if (folderArg.empty()) {
        std::cerr << kUsage;
        return 2;
    }

    // Up to here a signal ends the program in the default way, with nothing to clean up. From now
    // on it is only noted, and ReadListXml and letEventsThrough act on it.
    CatchStopSignals();
    std::error_code ec;
    // Has to be absolute: the emulator's child process changes into this folder before exec, and a
    // relative path would then be resolved a second time from inside it.
    const fs::path frontDir = fs::absolute(folderArg, ec);
    if (ec || !fs::is_directory(frontDir, ec)) {
        std::cerr << "kestrune-audit: " << folderArg << " is not a folder\n";
        return 1;
    }

    SettingsStore settings(frontDir / "ini" / "kestrune.ini");
    // Noted before the build and asked again at the end, where it decides whether the settings are
    // flushed.
    const bool settingsExisted = isFile(settings.path());
    std::string error;
    if (!settings.load(&error)) {
        std::cerr << "kestrune-audit: " << error << '\n';
        return 1;
    }

    // The ROM folders come from mame.ini, as in "Initialize Roms"; without it there is nothing
    // to say where the archives are.
    if (!isFile(frontDir / "mame.ini")) {
        std::cerr << "kestrune-audit: no mame.ini in " << frontDir.string()
                  << ": the ROM folders are read from its rompath line. Start Kestrune once, or write one.\n";
        return 1;
    }

    // Read before anything runs: a database that cannot be read holds counters a new one would
    // lose, and a refusal then leaves no work file behind.
    DatabaseList database;
    // A folder without a database is no error and goes on with an empty list; only one that exists
    // and cannot be loaded stops the run.
    if (fs::exists(DatabasePath(frontDir), ec) && !LoadDatabase(DatabasePath(frontDir), database, &error)) {
        std::cerr << "kestrune-audit: " << error << "; the game database was not changed\n";
        return 1;
    }

    fs::path machineList = frontDir / "roms.dat";
    bool deleteList = true;
    // The prefetch below is given this object, so it is declared later and destroyed earlier. Keep
    // that order.
    StreamedMachineList streamed;
    // Stays null with --list; the build then has only the path of the saved file to go by.
    const StreamedMachineList *readList = nullptr;
    std::unique_ptr<ArchivePrefetch> prefetch;
    std::string mameFile;
    if (!listFile.empty()) {
        machineList = fs::absolute(listFile, ec);
        // The player's own file: neither the build nor a stop during the audit may delete it.
        deleteList = false;
        if (!isFile(machineList)) {
            std::cerr << "kestrune-audit: no machine list " << listFile << '\n';
            return 1;
        }
    } else {
        mameFile = settings.readText(kUiSection, "mamefile");
        // The stored name counts only when it is a plain file name and that file is in the folder;
        // otherwise the known names are tried, so an outdated setting does not stop the run.
        if (mameFile.empty() || !isPlainFileName(mameFile) || !isFile(frontDir / mameFile))
            mameFile = detectEmulator(frontDir);
        if (mameFile.empty()) {
            std::cerr << "kestrune-audit: no emulator in " << frontDir.string() << " (looked for";
            for (const std::string &name : emulatorCandidateNames())
                std::cerr << ' ' << name;
            std::cerr << "); link the installed one there, or give a saved list with --list\n";
            return 1;
        }
        std::cerr << "Getting info from Mame...\n";
        // Started before ReadListXml, because that call returns only after the emulator has ended;
        // started later, the prefetch could not use that time.
        prefetch = StartArchivePrefetch(InitFlow::Reinitialise, frontDir, {}, streamed);
        if (!ReadListXml(frontDir / mameFile, frontDir, machineList, streamed, error, quietSeconds)) {
            // What was printed before the failure is still in the work file, so it goes before the
            // message. The exit code tells a stop from a fault: SIGTERM, number 15, gives 143.
            fs::remove(machineList, ec);
            std::cerr << "kestrune-audit: " << error << "; the game database was not changed\n";
            return StopSignal() != 0 ? 128 + StopSignal() : 1;
        }
        readList = &streamed;
    }

    // Asks about standard error, where the progress goes, so sending the summary to a file does
    // not change how the percentages are shown.
    const bool interactive = ::isatty(STDERR_FILENO);
    // -1 means that no percentage has been shown since the last text line; instruction uses this
    // to decide whether a line has to be ended first.
    int lastPercent = -1;
    InitialisationCallbacks callbacks;
    // A stop during the audit ends the run at the next item, before the database is written;
    // once the build says "Done!" the database has been written whole, and the run finishes.
    bool written = false;
    // Does nothing until a signal has come. _Exit runs no destructors and no exit handlers, so the
    // work file is removed by hand before it.
    callbacks.letEventsThrough = [&] {
        if (StopSignal() == 0 || written)
            return;
        if (deleteList)
            fs::remove(machineList, ec);
        std::cerr << "\nkestrune-audit: stopped by " << StopSignalName()
                  << "; the game database was not changed\n";
        std::_Exit(128 + StopSignal());
    };
    callbacks.instruction = [&](const std::string &text) {
        // Compared letter for letter with the build's message: if that text changes, this has to
        // change with it, or a stop after the save would claim the database is unchanged. Once
        // true it stays true.
        written = written || text == "Done!";
        if (interactive && lastPercent >= 0)
            std::cerr << '\n';
        // Lets the next stage show its first percentage even if it equals the last one of the
        // stage before.
        lastPercent = -1;
        std::cerr << text << '\n';
    };
    callbacks.progress = [&](int percent) {
        // Repeated values are dropped: 41, 41, 42 on a terminal rewrites the line twice, not three
        // times. Elsewhere only full tens get a line, so 40 and 50 appear and 41 does not.
        if (percent == lastPercent)
            return;
        lastPercent = percent;
        if (interactive)
            std::cerr << '\r' << percent << " %" << std::flush;
        else if (percent % 10 == 0)
            std::cerr << percent << " %\n";
    };

    InitialisationRequest request;
    request.frontDir = frontDir;
    request.flow = InitFlow::Reinitialise;
    request.machineList = machineList;
    request.deleteMachineList = deleteList;
    request.readList = readList;
    // Only lent: main keeps the prefetch alive until after the build. Null with --list, where none
    // was started.
    request.prefetch = prefetch.get();
    request.scanDate = shortDate();
    // The emulator is started a second time only when its answer is needed: FrontEndHashPath gave
    // nothing and there is an emulator to ask, which is not so with --list. If the answer names no
    // hashpath, the request keeps its default.
    if (!mameFile.empty() && !FrontEndHashPath(frontDir)) {
        const EmulatorConfiguration installed = ParseShowConfig(ReadShowConfig(frontDir / mameFile, frontDir));
        if (const std::string *hashpath = installed.find("hashpath"))
            request.installedHashPath = *hashpath;
    }
    const InitialisationResult result = RunRomInitialisation(request, settings, database, callbacks);
    if (!result.ok) {
        std::cerr << "kestrune-audit: " << result.error << '\n';
        return 1;
    }
    // The build can succeed and the saving still fail. Returning here, before the flush, keeps the
    // new version text and ROM count from being flushed beside a database that was not saved.
    if (!result.databaseSaved) {
        std::cerr << "kestrune-audit: the database could not be written: " << result.saveError << '\n';
        return 1;
    }
    if (settingsExisted) {
        // The database is already saved at this point, so exit status 1 from here does not mean
        // that it is unchanged.
        if (!settings.flush(&error)) {
            std::cerr << "kestrune-audit: the settings could not be written: " << error << '\n';
            return 1;
        }
    } else {
        std::cerr << "No ini/kestrune.ini yet: the settings were not written (Kestrune's first start writes them).\n";
    }

    std::cout << result.versionText << '\n';
    std::cout << "Games: " << database.size() << '\n';
    // All seven codes are printed, zeros included, so the lines of this part are the same in
    // number for every run; statusCounts needs an entry for each of 0 to 6.
    for (int code = 0; code <= 6; ++code) {
        std::cout << code << ' ' << StatusText(std::to_string(code)) << ": "
                  << result.statusCounts[static_cast<std::size_t>(code)] << '\n';
    }
    // Read from the store in memory, so it does not depend on an ini file having been written.
    std::cout << "Roms: " << settings.readText(kUiSection, "roms") << '\n';
    if (result.softwareWritten) {
        std::cout << "Software items: " << result.softwareItems << '\n';
        for (int code = 0; code <= 6; ++code) {
            // Unlike the games above, codes without items are left out.
            if (const std::size_t n = result.softwareCounts[static_cast<std::size_t>(code)])
                std::cout << "Software " << code << ' ' << StatusText(std::to_string(code)) << ": " << n << '\n';
        }
    } else {
        // Not a failure of the run: the game database is written by now, so the reason goes to
        // standard error and the exit status stays 0.
        std::cerr << "kestrune-audit: " << result.softwareError << '\n';
    }
    for (const std::string &fault : result.softwareFaults)
        std::cerr << "kestrune-audit: software list " << fault << '\n';
    // The count alone is printed here, not the entries themselves.
    std::cout << "Bad roms: " << result.badRoms.size() << '\n';
    if (result.countersCarriedOver)
        std::cout << "Play counters carried over\n";
    if (result.favoritesReset)
        std::cout << "Favourites reset\n";
    return 0;
}
