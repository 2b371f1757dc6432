#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// What a Movie tab candidate holds: a video the multimedia back-end plays (MP4, WebM, Matroska,
// AVI) or an MNG movie the picture decoder plays.
enum class MovieFileKind { Video, Mng };

struct MovieCandidate
{
    std::filesystem::path file;
    MovieFileKind kind;
    bool operator==(const MovieCandidate &) const = default;
};

// The extensions of the videos looked for, in the order they are tried.
const std::vector<std::string_view> &VideoExtensions();

// The files the Movie tab tries for a game, in order; the first that plays is shown, and when
// none plays the still picture is. For the game, then for its parent: its video in the video
// folder, then its video in the movie folder, then its MNG in the movie folder (left out when
// withMng is false: the combined pane shows videos only). Folder and name are joined with '/'
// as the MNG look-up always did; an empty video or movie folder gives no videos. Names that are not set names are left out, and a file that the
// two folders give twice (the same folder named twice) is tried once.
std::vector<MovieCandidate> MovieCandidates(const std::filesystem::path &videoFolder,
                                            const std::filesystem::path &movieFolder, std::string_view romname,
                                            std::string_view cloneof, bool withMng = true);

// Whether a candidate is worth handing to a decoder: a regular file (a link is followed) that
// is not empty. A folder, a device such as /dev/zero behind a link, a missing or empty file are
// passed over at once instead of keeping a decoder busy.
bool MovieFileWorthTrying(const std::filesystem::path &file);

} // namespace kestrune
