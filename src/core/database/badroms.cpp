#include "core/database/badroms.h"

#include "core/options/inilinevalue.h"
#include "core/options/searchlist.h"
#include "core/text/textfile.h"
#include "core/text/textutil.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>
#include <vector>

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
    // An empty piece would make the entry name a path below the file system's root, one with a
    // NUL byte another folder: the search list drops both.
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

// Rename where possible; across file systems copy (see MoveFileByCopy).
std::error_code moveFile(const fs::path &from, const fs::path &to)
{
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec != std::errc::cross_device_link)
        return ec;
    return MoveFileByCopy(from, to);
}

std::error_code lastError(std::errc fallback)
{
    return std::error_code(errno ? errno : static_cast<int>(fallback), std::generic_category());
}

// Copies from into a new file at to, flushed to the disk before it is closed.
std::error_code copyWhole(const fs::path &from, const fs::path &to)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return lastError(std::errc::io_error);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (out < 0) {
        const std::error_code error = lastError(std::errc::io_error);
        ::close(in);
        return error;
    }
    std::error_code error;
    std::vector<char> buffer(1u << 20);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got < 0)
                error = lastError(std::errc::io_error);
            break;
        }
        for (ssize_t done = 0; done < got && !error;) {
            const ssize_t put = ::write(out, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                error = lastError(std::errc::io_error);
            else
                done += put;
        }
        if (error)
            break;
    }
    if (!error && ::fsync(out) != 0)
        error = lastError(std::errc::io_error);
    if (::close(out) != 0 && !error)
        error = lastError(std::errc::io_error);
    ::close(in);
    return error;
}

} // namespace

std::vector<BadRomMove> MoveBadRoms(const std::vector<std::string> &entries, const std::vector<std::string> &folders,
                                    const fs::path &quarantine)
{
    // The quarantine is made with the first archive that goes there: a move that finds nothing
    // leaves no empty folder behind.
    bool quarantineMade = false;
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
                if (!quarantineMade) {
                    std::error_code createError;
                    fs::create_directories(quarantine, createError);
                    quarantineMade = true;
                }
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

std::error_code MoveFileByCopy(const fs::path &from, const fs::path &to)
{
    // Copies that an earlier move left when it was killed go first: they are never whole files
    // of anybody's.
    removeStaleTemporaryFiles(to);
    const fs::path temp = temporaryFileName(to, static_cast<long>(::getpid()));
    std::error_code ec = copyWhole(from, temp);
    std::error_code fromError;
    std::error_code tempError;
    if (!ec && fs::file_size(from, fromError) != fs::file_size(temp, tempError))
        ec = std::make_error_code(std::errc::io_error);
    if (!ec && (fromError || tempError))
        ec = fromError ? fromError : tempError;
    // The copy gets the archive's name only once it is whole, so that the folder never shows a
    // part of one under its name.
    if (!ec)
        fs::rename(temp, to, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return ec;
    }
    // Killed from here on, both folders hold the whole archive: nothing is lost.
    if (!fs::remove(from, ec)) {
        std::error_code ignored;
        fs::remove(to, ignored);
        return ec ? ec : std::make_error_code(std::errc::io_error);
    }
    return {};
}

} // namespace kestrune
