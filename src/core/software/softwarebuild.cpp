/*
 * Turns the emulator's hash files into the front-end's software database, from finding the hash
 * path to writing the result. HashPathValue() picks the path, HashFolders() splits it, and
 * HashFiles() reduces the folders to one file per list. WriteSoftwareFiles() takes such folders,
 * has BuildSoftwareLines() read and audit the files in parallel, and then writes the lines
 * together with the machines' lists. Each hash file has a result slot of its own, and joining the
 * slots in index order keeps the output independent of which file finishes first.
 */
#include "core/software/softwarebuild.h"

#include "core/database/workparts.h"
#include "core/options/inilinevalue.h"
#include "core/options/searchlist.h"
#include "core/software/hashfile.h"
#include "core/software/softwareaudit.h"
#include "core/software/softwaredatabase.h"
#include "core/text/textfile.h"
#include "core/text/textutil.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <system_error>

namespace kestrune {

namespace {

constexpr std::string_view kInstalledHashFolder = "/usr/share/games/mame/hash";

} // namespace

std::optional<std::string> FrontEndHashPath(const std::filesystem::path &frontDir)
{
    std::vector<std::string> lines;
    if (!readTextLines(frontDir / "mame.ini", lines))
        return std::nullopt;
    for (const std::string &line : lines) {
        const std::string_view text = trimBlanks(line);
        // The character after the key must be a blank or a control character, so a longer key that
        // merely begins with hashpath is passed over. The cast keeps bytes above 127 from being
        // negative and passing as blanks where char is signed.
        if (text.starts_with("hashpath") && text.size() > 8 && static_cast<unsigned char>(text[8]) <= ' ') {
            std::string value = IniLineValue(line);
            // A line with an empty value does not end the search; a later hashpath line can still
            // supply one.
            if (!trimBlanks(value).empty())
                return value;
        }
    }
    return std::nullopt;
}

std::string HashPathValue(const std::filesystem::path &frontDir, std::string_view installedValue)
{
    if (std::optional<std::string> own = FrontEndHashPath(frontDir))
        return *own;
    if (!trimBlanks(installedValue).empty())
        return std::string(trimBlanks(installedValue));
    return std::string(kInstalledHashFolder);
}

std::vector<std::filesystem::path> HashFolders(std::string_view hashpathValue, const std::filesystem::path &frontDir)
{
    std::vector<std::filesystem::path> folders;
    for (const std::string &piece : SplitSearchList(hashpathValue)) {
        // An empty piece would count as a relative path and add the front-end folder itself to the
        // search.
        if (trimBlanks(piece).empty())
            continue;
        std::filesystem::path folder(piece);
        // With the front-end folder /srv/front, "hash" becomes /srv/front/hash, while /opt/hash
        // stays as it is.
        folders.push_back(folder.is_relative() ? frontDir / folder : folder);
    }
    return folders;
}

std::vector<std::filesystem::path> HashFiles(const std::vector<std::filesystem::path> &hashFolders)
{
    std::map<std::string, std::filesystem::path> byList;
    for (const std::filesystem::path &folder : hashFolders) {
        std::error_code ec;
        // With an error code instead of exceptions, a folder that cannot be opened simply adds no
        // files, and the remaining folders are still searched.
        std::filesystem::directory_iterator it(folder, ec), end;
        std::map<std::string, std::filesystem::path> here;
        for (; !ec && it != end; it.increment(ec)) {
            const std::filesystem::path &path = it->path();
            if (path.extension() != ".xml")
                continue;
            std::error_code typeError;
            if (!std::filesystem::is_regular_file(path, typeError))
                continue;
            here.emplace(path.stem().string(), path);
        }
        for (auto &[list, path] : here)
            byList.emplace(list, path);
    }
    std::vector<std::filesystem::path> files;
    for (auto &[list, path] : byList)
        files.push_back(path);
    return files;
}

SoftwareBuild BuildSoftwareLines(const std::vector<std::filesystem::path> &hashFiles,
                                 const std::vector<std::string> &romFolders,
                                 const std::function<void(std::size_t done, std::size_t total)> &filesDone)
{
    const SoftwareAuditor auditor(romFolders);
    // What one hash file yields. The seven counters match the status codes 0 to 6, so a code can
    // be used directly as an index; any code added to the audit needs the arrays enlarged.
    struct FileResult
    {
        std::vector<std::string> lines;
        std::array<std::size_t, 7> counts{};
        std::string fault;
    };
    // Sized in full before the work starts: each call writes only to its own element, so the slots
    // need no lock, and the vector must not grow meanwhile. The auditor is shared, which its const
    // status() allows.
    std::vector<FileResult> results(hashFiles.size());
    std::atomic<std::size_t> done{0};
    // The largest lists first would balance better, but the files are read in name order so
    // that the lines come out in it without a second pass; there are many more files than cores.
    RunEachOnEveryCore(hashFiles.size(), [&](std::size_t i) {
        FileResult &out = results[i];
        const std::string stem = hashFiles[i].stem().string();
        const HashFileResult read = ReadHashFile(
            hashFiles[i],
            [&](SoftwareItem &&item) {
                const int status = auditor.status(item);
                ++out.counts[static_cast<std::size_t>(status)];
                out.lines.push_back(FormatSoftwareLine(item, status));
            },
            stem);
        // A fault does not discard the items already handed over; their lines and counts stay in
        // the result beside the message.
        if (!read.ok)
            out.fault = hashFiles[i].string() + ": " + read.error;
        done.fetch_add(1);
    });
    if (filesDone)
        filesDone(done.load(), hashFiles.size());

    SoftwareBuild build;
    build.lists = hashFiles.size();
    std::size_t total = 0;
    for (const FileResult &r : results)
        total += r.lines.size();
    build.lines.reserve(total);
    build.items = total;
    // Goes by index, not by order of completion, so the lines follow the order of hashFiles. The
    // strings are moved out, leaving the slots' lines empty.
    for (FileResult &r : results) {
        for (std::string &line : r.lines)
            build.lines.push_back(std::move(line));
        for (std::size_t s = 0; s < 7; ++s)
            build.statusCounts[s] += r.counts[s];
        if (!r.fault.empty())
            build.faults.push_back(std::move(r.fault));
    }
    return build;
}

SoftwareFilesResult WriteSoftwareFiles(const std::filesystem::path &frontDir,
                                       const std::vector<std::filesystem::path> &hashFolders,
                                       const std::vector<std::string> &romFolders,
                                       const std::vector<std::string> &machineListLines,
                                       const std::function<void(std::size_t done, std::size_t total)> &filesDone)
{
    SoftwareFilesResult result;
    const std::vector<std::filesystem::path> files = HashFiles(hashFolders);
    // Returns before anything is built or written, so a wrong hash path cannot replace an existing
    // database with an empty one.
    if (files.empty()) {
        std::string names;
        for (const std::filesystem::path &folder : hashFolders)
            names += (names.empty() ? "" : ";") + folder.string();
        result.error = "No software lists (hash files) in " + (names.empty() ? std::string("the hash path") : names)
            + "; the software lists were not changed.";
        return result;
    }
    result.build = BuildSoftwareLines(files, romFolders, filesDone);
    std::error_code ec;
    std::filesystem::create_directories(frontDir / "ini", ec);
    std::size_t size = 0;
    for (const std::string &line : result.build.lines)
        size += line.size() + 2;
    std::string content;
    content.reserve(size);
    for (std::string &line : result.build.lines) {
        content.append(line).append("\r\n");
        // Swapping with a temporary releases the line's memory at once, where clear() may keep its
        // capacity. The text thus grows while the lines shrink; build.items still holds their
        // number.
        std::string().swap(line);
    }
    result.build.lines.clear();
    // The second file is attempted only after the first is written; written becomes true only when
    // both have succeeded.
    if (!writeFileAtomically(SoftwareDatabasePath(frontDir), content, &result.error))
        return result;
    if (!writeFileAtomically(MachineSoftwareListsPath(frontDir), joinCrLf(machineListLines), &result.error))
        return result;
    result.written = true;
    return result;
}

} // namespace kestrune
