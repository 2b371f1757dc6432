#include "core/database/badroms.h"

#include "core/options/inilinevalue.h"
#include "core/options/searchlist.h"
#include "core/text/textfile.h"
#include "core/text/textutil.h"

#include <system_error>

namespace kestrune {

namespace fs = std::filesystem;

fs::path BadRomsFolder(const fs::path &frontDir)
{
    return frontDir / "badroms";
}

std::vector<std::string> ReadRomFolders(const fs::path &frontDir, const std::string &iniName)
{
    const fs::path ini = frontDir / iniName;
    std::error_code ec;
    if (iniName.empty() || !isPlainFileName(iniName) || !fs::exists(ini, ec))
        return {(frontDir / "roms").string()};

    std::vector<std::string> lines;
    readTextLines(ini, lines);
    std::string value;
    for (const std::string &line : lines) {
        if (line.compare(0, 7, "rompath") == 0) {
            value = IniLineValue(line);
            break;
        }
    }

    std::vector<std::string> folders;
    // An empty piece would make the entry name a path below the file system's root; the
    // search list drops it.
    for (const std::string &piece : SplitSearchList(value)) {
        const fs::path folder{piece};
        folders.push_back(folder.is_relative() ? (frontDir / folder).string() : piece);
    }
    return folders;
}

std::vector<std::string> ReadBadRomFolders(const fs::path &frontDir)
{
    return ReadRomFolders(frontDir, "mame.ini");
}

namespace {

fs::path freeDestination(const fs::path &quarantine, const std::string &entry)
{
    fs::path destination = quarantine / entry;
    std::error_code ec;
    const fs::path stem = fs::path(entry).stem();
    const fs::path extension = fs::path(entry).extension();
    for (int n = 2; fs::symlink_status(destination, ec).type() != fs::file_type::not_found; ++n)
        destination = quarantine / (stem.string() + " (" + std::to_string(n) + ")" + extension.string());
    return destination;
}

// Rename where possible; across file systems copy, check the copy's size, then remove the
// original, and take the copy back when the original cannot be removed, so that a failure never
// leaves two archives or none.
std::error_code moveFile(const fs::path &from, const fs::path &to)
{
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec != std::errc::cross_device_link)
        return ec;
    ec.clear();
    if (!fs::copy_file(from, to, fs::copy_options::none, ec))
        return ec ? ec : std::make_error_code(std::errc::io_error);
    // The original goes only once the copy is known to be whole.
    std::error_code fromError;
    std::error_code toError;
    if (fs::file_size(from, fromError) != fs::file_size(to, toError) || fromError || toError) {
        std::error_code ignored;
        fs::remove(to, ignored);
        return std::make_error_code(std::errc::io_error);
    }
    if (!fs::remove(from, ec)) {
        std::error_code ignored;
        fs::remove(to, ignored);
        return ec ? ec : std::make_error_code(std::errc::io_error);
    }
    return {};
}

} // namespace

std::vector<BadRomMove> MoveBadRoms(const std::vector<std::string> &entries, const std::vector<std::string> &folders,
                                    const fs::path &quarantine)
{
    std::error_code createError;
    fs::create_directories(quarantine, createError);

    std::vector<BadRomMove> outcomes;
    for (const std::string &entry : entries) {
        bool found = false;
        // An entry is a set's archive: the set name (letters, digits, '_') and ".zip". Anything
        // else, whatever a crafted list made of it, is never joined into a path.
        const bool archiveOfASet = entry.size() > 4 && entry.ends_with(".zip") && isSetName(std::string_view(entry).substr(0, entry.size() - 4));
        if (archiveOfASet) {
            for (const std::string &folder : folders) {
                const fs::path source = fs::path(folder) / entry;
                std::error_code ec;
                if (!fs::is_regular_file(source, ec))
                    continue;
                // Files already in quarantine are where they belong.
                if (fs::equivalent(folder, quarantine, ec))
                    continue;
                found = true;
                BadRomMove move{entry, BadRomMove::Outcome::Moved, folder, {}, {}};
                move.destination = freeDestination(quarantine, entry);
                if (const std::error_code error = moveFile(source, move.destination)) {
                    move.outcome = BadRomMove::Outcome::Failed;
                    move.error = error.message();
                    move.destination.clear();
                }
                outcomes.push_back(std::move(move));
            }
        }
        if (!found)
            outcomes.push_back(BadRomMove{entry, BadRomMove::Outcome::NotFound, {}, {}, {}});
    }
    return outcomes;
}

} // namespace kestrune
