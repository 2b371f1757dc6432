/*
 * Checks which movie files are tried for a game and in what order, then which files are worth
 * opening. MovieCandidates is tested on names alone: those tests create no files and compare its
 * list as text through names(). MovieFileWorthTrying looks at the disk, so its test sets up files,
 * links and a folder in a temporary directory.
 */
#include "core/media/movielookup.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kestrune {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::writeFile;

// The prefix carries the kind, so one comparison covers kind, path and order; generic_string keeps
// the slashes forward on any platform.
std::vector<std::string> names(const std::vector<MovieCandidate> &candidates)
{
    std::vector<std::string> out;
    for (const MovieCandidate &c : candidates)
        out.push_back((c.kind == MovieFileKind::Mng ? "mng:" : "video:") + c.file.generic_string());
    return out;
}

TEST(MovieLookup, OrderForGameAndParent)
{
    struct Case
    {
        const char *romname;
        const char *cloneof;
        bool withMng;
        std::vector<std::string> expected;
    };
    // The first folder comes before the second, within a folder the order is mp4, webm, mkv, avi,
    // and the MNG is last, looked for in the second folder alone.
    const std::vector<std::string> pong = {
        "video:v/pong.mp4", "video:v/pong.webm", "video:v/pong.mkv", "video:v/pong.avi",
        "video:m/pong.mp4", "video:m/pong.webm", "video:m/pong.mkv", "video:m/pong.avi",
        "mng:m/pong.mng",
    };
    std::vector<std::string> clone = {
        "video:v/pacmanf.mp4", "video:v/pacmanf.webm", "video:v/pacmanf.mkv", "video:v/pacmanf.avi",
        "video:m/pacmanf.mp4", "video:m/pacmanf.webm", "video:m/pacmanf.mkv", "video:m/pacmanf.avi",
        "mng:m/pacmanf.mng",
        "video:v/puckman.mp4", "video:v/puckman.webm", "video:v/puckman.mkv", "video:v/puckman.avi",
        "video:m/puckman.mp4", "video:m/puckman.webm", "video:m/puckman.mkv", "video:m/puckman.avi",
        "mng:m/puckman.mng",
    };
    // Without MNG the list is the same one with those entries taken out, so it is filtered from
    // the full list; rfind at position 0 tests the prefix.
    std::vector<std::string> videosOnly;
    for (const std::string &c : clone)
        if (c.rfind("video:", 0) == 0)
            videosOnly.push_back(c);
    const Case cases[] = {
        {"pong", "", true, pong},
        // The clone's own video, in either folder, and its own MNG come before anything of its parent.
        {"pacmanf", "puckman", true, clone},
        {"pacmanf", "puckman", false, videosOnly},
        // Names that are not set names never become paths; the parent still counts.
        {"../../etc/passwd", "pong", true, pong},
        {"a b", "x/y", true, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(names(MovieCandidates("v", "m", c.romname, c.cloneof, c.withMng)), c.expected) << c.romname;
}

TEST(MovieLookup, OneFolderNamedTwiceIsTriedOnce)
{
    EXPECT_EQ(names(MovieCandidates("", "m", "pong", "")),
              (std::vector<std::string>{"video:m/pong.mp4", "video:m/pong.webm", "video:m/pong.mkv",
                                        "video:m/pong.avi", "mng:m/pong.mng"}));
    // The trailing slash does not make "art/" another folder than "art", so the four videos appear
    // once.
    const auto candidates = MovieCandidates("art/", "art", "pong", "");
    EXPECT_EQ(names(candidates), (std::vector<std::string>{"video:art/pong.mp4", "video:art/pong.webm",
                                                           "video:art/pong.mkv", "video:art/pong.avi",
                                                           "mng:art/pong.mng"}));
}

TEST(MovieLookup, OnlyNonEmptyRegularFilesAreWorthTrying)
{
    TempDir dir;
    writeFile(dir / "pong.mp4", "not really a video, but a file");
    writeFile(dir / "empty.mp4", "");
    fs::create_directory(dir / "folder.mp4");
    // Links are followed, and this one ends at a device, which is refused: reading /dev/zero never
    // reaches an end.
    fs::create_symlink("/dev/zero", dir / "zero.mp4");
    fs::create_symlink(dir / "pong.mp4", dir / "link.mp4");
    fs::create_symlink(dir / "gone.mp4", dir / "dangling.mp4");
    {
        // A 4 GB file that holds nothing: it is a regular file, so a decoder gets it.
        std::ofstream sparse(dir / "sparse.mp4", std::ios::binary);
        // One byte at offset 4 GiB - 1 makes the size exactly 4,294,967,296. Kept in 32 bits that
        // would be 0 and pass for an empty file. LL is needed since 4 << 30 does not fit a 32-bit
        // int.
        sparse.seekp((4LL << 30) - 1);
        sparse.put('\0');
    }
    const std::pair<const char *, bool> cases[] = {
        {"pong.mp4", true},    {"link.mp4", true},       {"sparse.mp4", true},  {"empty.mp4", false},
        {"folder.mp4", false}, {"zero.mp4", false},      {"missing.mp4", false}, {"dangling.mp4", false},
    };
    for (const auto &[name, worth] : cases)
        EXPECT_EQ(MovieFileWorthTrying(dir / name), worth) << name;
}

} // namespace
} // namespace kestrune
