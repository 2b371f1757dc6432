/*
 * Lists the movie files to try for a game, in order of preference, and tells which of them deserve
 * a decoder. The list is built from names without testing that the files exist;
 * MovieFileWorthTrying makes that test on the disk, one file at a time.
 */
#include "core/media/movielookup.h"

#include "core/media/artworklookup.h"

#include <algorithm>
#include <system_error>

namespace kestrune {

namespace {

// The extension is appended as text, so a dot inside name stays, where replace_extension would cut
// the name there.
std::filesystem::path joined(const std::filesystem::path &folder, std::string_view name, std::string_view extension)
{
    std::string text = folder.string();
    text += '/';
    text += name;
    text += extension;
    return std::filesystem::path(text);
}

// Paths are compared as text after normalising, so a/./x and a/x are one file, while a link to the
// same folder counts as another. The earlier candidate keeps its place.
void add(std::vector<MovieCandidate> &out, MovieCandidate candidate)
{
    const bool known = std::any_of(out.begin(), out.end(), [&](const MovieCandidate &c) {
        return c.file.lexically_normal() == candidate.file.lexically_normal();
    });
    if (!known)
        out.push_back(std::move(candidate));
}

} // namespace

const std::vector<std::string_view> &VideoExtensions()
{
    static const std::vector<std::string_view> extensions = {".mp4", ".webm", ".mkv", ".avi"};
    return extensions;
}

std::vector<MovieCandidate> MovieCandidates(const std::filesystem::path &videoFolder,
                                            const std::filesystem::path &movieFolder, std::string_view romname,
                                            std::string_view cloneof, bool withMng)
{
    std::vector<MovieCandidate> out;
    for (const std::string_view name : {romname, cloneof}) {
        if (!isArtworkSetName(name))
            continue;
        for (const std::filesystem::path *folder : {&videoFolder, &movieFolder}) {
            // An empty folder setting names no folder: its videos are not looked for at the root.
            if (folder->empty())
                continue;
            for (const std::string_view extension : VideoExtensions())
                add(out, {joined(*folder, name, extension), MovieFileKind::Video});
        }
        if (withMng)
            add(out, {joined(movieFolder, name, ".mng"), MovieFileKind::Mng});
    }
    return out;
}

bool MovieFileWorthTrying(const std::filesystem::path &file)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return false;
    // On failure file_size gives the largest value of its type, so ec has to be tested before the
    // size means anything.
    const auto size = std::filesystem::file_size(file, ec);
    return !ec && size > 0;
}

} // namespace kestrune
