#include "core/database/badroms.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace kestrune {
namespace {

using test::TempDir;
using test::writeFile;
namespace fs = std::filesystem;

TEST(ReadBadRomFolders, TakesTheFirstRompathLine)
{
    TempDir dir;
    const std::string front = dir.path().string();
    struct Case
    {
        const char *mameIni; // nullptr: no mame.ini
        std::vector<std::string> folders;
    };
    const Case cases[] = {
        {nullptr, {front + "/roms"}},
        {"rompath                   \"/srv/a;roms\"\r\n", {"/srv/a", front + "/roms"}},
        {"rompath /srv/a;/srv/b\nrompath /srv/c\n", {"/srv/a", "/srv/b"}},
        {"romstuff x\nsamplepath samples\n", {}}, // no rompath line: nothing to search
        {"rompath \"\n", {}},
        {"rompath \"/srv/a\n", {"/srv/a"}},
    };
    for (const Case &c : cases) {
        fs::remove(dir / "mame.ini");
        if (c.mameIni)
            writeFile(dir / "mame.ini", c.mameIni);
        EXPECT_EQ(ReadBadRomFolders(dir.path()), c.folders) << (c.mameIni ? c.mameIni : "(no mame.ini)");
    }
}

// The entries come from the list's set names: one that is no set name is never joined into a
// path, even when a file of that name is there.
TEST(MoveBadRoms, EntriesThatAreNoSetArchivesAreNotMoved)
{
    TempDir dir;
    for (const char *name : {"a b.zip", "-x.zip", "ok.zip", "ok"})
        writeFile(dir / "roms" / name, "archive");
    const std::vector<BadRomMove> moves =
        MoveBadRoms({"a b.zip", "-x.zip", "ok", "ok.zip"}, {(dir / "roms").string()}, dir / "badroms");
    ASSERT_EQ(moves.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(moves[i].outcome, BadRomMove::Outcome::NotFound) << moves[i].entry;
    EXPECT_EQ(moves[3].outcome, BadRomMove::Outcome::Moved);
    for (const char *kept : {"a b.zip", "-x.zip", "ok"})
        EXPECT_TRUE(fs::exists(dir / "roms" / kept)) << kept;
}

TEST(MoveBadRoms, MakesTheQuarantineOnlyForAnArchiveThatGoesThere)
{
    TempDir dir;
    writeFile(dir / "roms" / "other.zip", "archive");
    const auto nothing = MoveBadRoms({"pong.zip"}, {(dir / "roms").string()}, dir / "badroms");
    ASSERT_EQ(nothing.size(), 1u);
    EXPECT_EQ(nothing[0].outcome, BadRomMove::Outcome::NotFound);
    EXPECT_FALSE(fs::exists(dir / "badroms")) << "no empty folder for nothing";
    const auto one = MoveBadRoms({"pong.zip", "other.zip"}, {(dir / "roms").string()}, dir / "badroms" / "deeper");
    EXPECT_EQ(one[1].outcome, BadRomMove::Outcome::Moved);
    EXPECT_TRUE(fs::exists(dir / "badroms" / "deeper" / "other.zip"));
}

TEST(MoveBadRoms, MovesEveryCopyWithoutReplacingAnother)
{
    TempDir dir;
    writeFile(dir / "a" / "bad.zip", "first");
    writeFile(dir / "b" / "bad.zip", "second");
    const std::vector<BadRomMove> moves =
        MoveBadRoms({"bad.zip", "merged.zip"}, {(dir / "a").string(), (dir / "b").string()}, dir / "badroms");

    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0].outcome, BadRomMove::Outcome::Moved);
    EXPECT_EQ(moves[1].outcome, BadRomMove::Outcome::Moved);
    EXPECT_EQ(moves[2].outcome, BadRomMove::Outcome::NotFound);
    EXPECT_EQ(moves[2].entry, "merged.zip");
    EXPECT_FALSE(fs::exists(dir / "a" / "bad.zip"));
    EXPECT_FALSE(fs::exists(dir / "b" / "bad.zip"));
    EXPECT_EQ(test::readFile(dir / "badroms" / "bad.zip"), "first");
    EXPECT_EQ(test::readFile(dir / "badroms" / "bad (2).zip"), "second");
}

TEST(MoveBadRoms, ReportsAMoveThatFailedAndKeepsTheArchive)
{
    TempDir dir;
    writeFile(dir / "roms" / "bad.zip", "data");
    writeFile(dir / "badroms", "a file where the quarantine folder should be");
    const std::vector<BadRomMove> moves = MoveBadRoms({"bad.zip"}, {(dir / "roms").string()}, dir / "badroms");

    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].outcome, BadRomMove::Outcome::Failed);
    EXPECT_FALSE(moves[0].error.empty());
    EXPECT_EQ(test::readFile(dir / "roms" / "bad.zip"), "data");
}

TEST(MoveBadRoms, MovesAcrossFileSystems)
{
    // /dev/shm is a memory file system: a rename from there into the temporary folder fails with
    // a cross-device error, so the move copies, checks and removes.
    std::error_code ec;
    const fs::path shm = "/dev/shm";
    TempDir dir;
    if (!fs::is_directory(shm, ec) || fs::status(shm).permissions() == fs::perms::none)
        GTEST_SKIP() << "no /dev/shm";
    const fs::path roms = shm / ("kestrune-move-" + dir.path().filename().string());
    writeFile(roms / "bad.zip", std::string(100000, 'z'));
    writeFile(dir / "badroms" / "bad.zip", "an older quarantined copy");

    const std::vector<BadRomMove> moves = MoveBadRoms({"bad.zip"}, {roms.string()}, dir / "badroms");
    fs::remove_all(roms, ec);

    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].outcome, BadRomMove::Outcome::Moved) << moves[0].error;
    EXPECT_EQ(test::readFile(dir / "badroms" / "bad (2).zip"), std::string(100000, 'z'));
    EXPECT_EQ(test::readFile(dir / "badroms" / "bad.zip"), "an older quarantined copy");
}

} // namespace
} // namespace kestrune
