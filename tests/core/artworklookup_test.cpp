#include "core/media/artworkarchives.h"
#include "core/media/artworklookup.h"

#include "support/tempdir.h"
#include "support/zipwriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace kestrune {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::writeFile;
using test::writeZip;
using test::ZipEntry;

std::vector<std::string> relative(const std::vector<fs::path> &paths, const fs::path &base)
{
    std::vector<std::string> out;
    for (const fs::path &p : paths)
        out.push_back(p.lexically_relative(base).generic_string());
    return out;
}

TEST(ArtworkLookup, FolderCandidateChains)
{
    const fs::path dir = "/art";
    struct Case
    {
        ArtworkKind kind;
        const char *romname;
        const char *cloneof;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // The clone's own numbered picture first; the parent's plain picture before its numbered one.
        {ArtworkKind::Snap, "pacmanf", "puckman", {"pacmanf/0000.png", "pacmanf.png", "puckman.png", "puckman/0000.png"}},
        // A parent has no parent: no ".png" or "/0000.png" without a name is tried.
        {ArtworkKind::Snap, "pong", "", {"pong/0000.png", "pong.png"}},
        {ArtworkKind::Flyers, "pacmanf", "puckman", {"pacmanf.png", "puckman.png"}},
        {ArtworkKind::Titles, "pong", "", {"pong.png"}},
        // Names that are not plain set names are never joined into a path.
        {ArtworkKind::Snap, "../etc/passwd", "pong", {"pong.png", "pong/0000.png"}},
        {ArtworkKind::Cabinets, "a b", "x/y", {}},
        {ArtworkKind::Marquees, "", "", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(relative(FolderCandidates(c.kind, dir, c.romname, c.cloneof), dir), c.expected) << c.romname;

    EXPECT_THAT(ArchiveCandidates("pacmanf", "puckman"), testing::ElementsAre("pacmanf.png", "puckman.png"));
    EXPECT_THAT(ArchiveCandidates("pong", ""), testing::ElementsAre("pong.png"));
    EXPECT_THAT(ArchiveCandidates("..", "a.b"), testing::IsEmpty());
    EXPECT_EQ(NumberedSnapshotName(0), "0000.png");
    EXPECT_EQ(NumberedSnapshotName(8), "0008.png");

    // The cycle's snapshot tried first looks at the parent's numbered picture before its plain
    // one; tried at the end only the plain pictures.
    EXPECT_EQ(relative(ScreenCycleCandidates(0, true, dir, "pacmanf", "puckman"), dir),
              (std::vector<std::string>{"pacmanf/0000.png", "pacmanf.png", "puckman/0000.png", "puckman.png"}));
    EXPECT_EQ(relative(ScreenCycleCandidates(0, false, dir, "pacmanf", "puckman"), dir),
              (std::vector<std::string>{"pacmanf.png", "puckman.png"}));
    EXPECT_EQ(relative(ScreenCycleCandidates(3, true, dir, "pacmanf", ""), dir), (std::vector<std::string>{"pacmanf.png"}));
}

TEST(ArtworkLookup, PictureSizeLimit)
{
    EXPECT_TRUE(ArtworkPictureSizeAcceptable(640, 480));
    EXPECT_TRUE(ArtworkPictureSizeAcceptable(4000, 6000));
    EXPECT_FALSE(ArtworkPictureSizeAcceptable(20000, 20000));
    EXPECT_FALSE(ArtworkPictureSizeAcceptable(16385, 10));
    EXPECT_FALSE(ArtworkPictureSizeAcceptable(0, 10));
}

// A snapshot folder with numbered pictures, stepped through as the timer would.
class SnapshotCycle : public testing::Test
{
protected:
    void numbered(const std::string &game, int count)
    {
        fs::create_directories(dir / game);
        for (int i = 0; i < count; ++i)
            writeFile(dir / game / NumberedSnapshotName(i), "png");
    }
    // The pictures shown by n ticks after a selection ("-" for a tick that showed nothing).
    std::vector<std::string> ticks(const std::string &romname, const std::string &cloneof, int n)
    {
        std::vector<std::string> shown;
        for (int i = 0; i < n; ++i) {
            std::string now = "-";
            position = CycleSnapshotsStep(
                position, dir.path(), romname, cloneof, [](const fs::path &p) { return fs::exists(p); },
                [&](const fs::path &p) { now = p.lexically_relative(dir.path()).generic_string(); });
            shown.push_back(now);
        }
        return shown;
    }
    TempDir dir;
    std::uint8_t position = 1; // a selection sets it to 1
};

TEST_F(SnapshotCycle, ThreePicturesGoRoundWithTheFirstShownTwice)
{
    numbered("pong", 3);
    EXPECT_THAT(ticks("pong", "", 9), testing::ElementsAre("pong/0000.png", "pong/0001.png", "pong/0002.png",
                                                           "pong/0000.png", "pong/0000.png", "pong/0001.png",
                                                           "pong/0002.png", "pong/0000.png", "pong/0000.png"));
}

TEST_F(SnapshotCycle, OnlyTheFirstNinePicturesTakePart)
{
    numbered("pong", 12);
    const auto shown = ticks("pong", "", 12);
    EXPECT_EQ(shown[8], "pong/0008.png");
    EXPECT_EQ(shown[9], "pong/0000.png");
    EXPECT_EQ(shown[10], "pong/0000.png");
    EXPECT_EQ(shown[11], "pong/0001.png");
    EXPECT_THAT(shown, testing::Not(testing::Contains("pong/0009.png")));
}

TEST_F(SnapshotCycle, ACloneCyclesItsParentsPictures)
{
    numbered("puckman", 2);
    numbered("pacmanf", 2);
    EXPECT_THAT(ticks("pacmanf", "puckman", 4),
                testing::ElementsAre("puckman/0000.png", "puckman/0001.png", "puckman/0000.png", "puckman/0000.png"));
}

TEST_F(SnapshotCycle, NothingChangesWithoutTheFirstPicture)
{
    // The clone's own pictures exist, its parent's do not: the position stays and nothing shows.
    numbered("pacmanf", 3);
    EXPECT_THAT(ticks("pacmanf", "puckman", 3), testing::ElementsAre("-", "-", "-"));
    EXPECT_EQ(position, 1);
    // A position past 9 (left by "Cycle Screens" or by wrapping) starts again at 0000.
    numbered("pong", 1);
    position = 200;
    EXPECT_THAT(ticks("pong", "", 2), testing::ElementsAre("pong/0000.png", "pong/0000.png"));
}

// "Cycle Screens" over folders of each kind; what a kind holds is given per test.
class ScreenCycle : public testing::Test
{
protected:
    fs::path folder(int screen) { return dir / std::to_string(screen); }
    void put(int screen, const std::string &relativeName)
    {
        fs::create_directories((folder(screen) / relativeName).parent_path());
        writeFile(folder(screen) / relativeName, "png");
    }
    std::vector<std::string> steps(const std::string &romname, int n)
    {
        static const char *names[] = {"snapshot", "cabinet", "controlpanel", "flyer", "marquee", "title"};
        std::vector<std::string> shown;
        for (int i = 0; i < n; ++i) {
            std::string now = "-";
            position = CycleScreensStep(position, [&](int screen, bool first) {
                for (const fs::path &p : ScreenCycleCandidates(screen, first, folder(screen), romname, "")) {
                    if (fs::exists(p)) {
                        now = names[screen];
                        return ScreenTry::Shown;
                    }
                }
                return ScreenTry::Missing;
            });
            shown.push_back(now);
        }
        return shown;
    }
    TempDir dir;
    std::uint8_t position = 1;
};

TEST_F(ScreenCycle, FlyerAndPlainSnapshotAlternate)
{
    put(3, "galaga.png");
    put(0, "galaga.png");
    EXPECT_THAT(steps("galaga", 5), testing::ElementsAre("flyer", "snapshot", "flyer", "snapshot", "flyer"));
}

TEST_F(ScreenCycle, ANumberedSnapshotOnlyShowsAfterAnEmptyStep)
{
    put(3, "galaga.png");
    put(0, "galaga/0000.png");
    EXPECT_THAT(steps("galaga", 6), testing::ElementsAre("flyer", "-", "snapshot", "flyer", "-", "snapshot"));
}

TEST_F(ScreenCycle, AllKindsInOrderAndTheTitleEndsAtZero)
{
    for (int s = 0; s < 6; ++s)
        put(s, "galaga.png");
    EXPECT_THAT(steps("galaga", 7),
                testing::ElementsAre("cabinet", "controlpanel", "flyer", "marquee", "title", "snapshot", "cabinet"));
}

TEST_F(ScreenCycle, NoPictureAtAllPutsThePositionBackToZero)
{
    EXPECT_THAT(steps("galaga", 2), testing::ElementsAre("-", "-"));
    EXPECT_EQ(position, 0);
}

TEST(ScreenCycleStep, AnUndecodableEntryEndsTheStepAtZero)
{
    std::vector<int> tried;
    const std::uint8_t p = CycleScreensStep(2, [&](int screen, bool) {
        tried.push_back(screen);
        return screen == 3 ? ScreenTry::Undecodable : ScreenTry::Missing;
    });
    EXPECT_EQ(p, 0);
    EXPECT_THAT(tried, testing::ElementsAre(2, 3));
    // A position left high by "Cycle Snapshots" tries only the snapshot at the end.
    tried.clear();
    EXPECT_EQ(CycleScreensStep(8, [&](int screen, bool first) {
                  tried.push_back(first ? 100 : screen);
                  return ScreenTry::Shown;
              }),
              1);
    EXPECT_THAT(tried, testing::ElementsAre(0));
}

class PictureArchive : public testing::Test
{
protected:
    void open(const std::vector<ZipEntry> &entries)
    {
        writeZip(dir / "snap.zip", entries);
        archives.open(ArtworkKind::Snap, dir.path());
        ASSERT_TRUE(archives.available(ArtworkKind::Snap));
    }
    std::string found(std::string_view name)
    {
        const std::int64_t index = archives.findPicture(ArtworkKind::Snap, name);
        return index < 0 ? "-" : std::string(archives.archive(ArtworkKind::Snap).nameAt(index));
    }
    TempDir dir;
    ArtworkArchives archives;
};

TEST_F(PictureArchive, NamesMatchWithoutCaseAtTheRootAndOneFolderDown)
{
    open({{"PONG.PNG", "a"},
          {"snap/Galaga.png", "b"},
          {"deep/er/dkong.png", "c"},
          {"snap/", ""},
          {"other/pong.png", "d"},
          {"snap/mspacman.png", "e"},
          {"MsPacman.png", "f"},
          {"x/digdug.png", "g"},
          {"y/DigDug.png", "h"},
          {"z/DIGDUG.png", "i"}});
    struct Case
    {
        const char *wanted;
        const char *expected;
    };
    const Case cases[] = {
        {"pong.png", "PONG.PNG"},             // the root wins over "other/pong.png"
        {"galaga.png", "snap/Galaga.png"},    // one folder down
        {"dkong.png", "-"},                   // two folders down is not looked at
        {"mspacman.png", "MsPacman.png"},     // the root entry listed later still wins
        {"DigDug.png", "y/DigDug.png"},       // same level: the exact letter case
        {"digdug.png", "x/digdug.png"},       // exact case again
        {"DIGDUG.PNG", "x/digdug.png"},       // no exact match: the first listed
        {"snap", "-"},                        // the folder entry is no picture
        {"", "-"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(found(c.wanted), c.expected) << c.wanted;
}

TEST_F(PictureArchive, ExtractionFallsBackToTheParentAndReusesOneBuffer)
{
    open({{"puckman.png", std::string(5000, 'p')}, {"pacmanf.png", "own"}, {"galaxian.png", std::string(100, 'g')}});
    ASSERT_TRUE(archives.extractPicture(ArtworkKind::Snap, ArchiveCandidates("mspacmnf", "puckman")));
    EXPECT_EQ(archives.buffer(), std::string(5000, 'p'));
    const void *memory = archives.buffer().data();
    ASSERT_TRUE(archives.extractPicture(ArtworkKind::Snap, ArchiveCandidates("pacmanf", "puckman")));
    EXPECT_EQ(archives.buffer(), "own");
    ASSERT_TRUE(archives.extractPicture(ArtworkKind::Snap, ArchiveCandidates("galaxian", "")));
    EXPECT_EQ(archives.buffer().size(), 100u);
    EXPECT_EQ(static_cast<const void *>(archives.buffer().data()), memory) << "the buffer keeps its memory";
    EXPECT_FALSE(archives.extractPicture(ArtworkKind::Snap, ArchiveCandidates("dkong", "")));
    EXPECT_TRUE(archives.buffer().empty());
    // The other kinds' archives are not open: nothing is found there.
    EXPECT_EQ(archives.findPicture(ArtworkKind::Flyers, "pacmanf.png"), -1);
}

TEST_F(PictureArchive, AGarbledEntryPassesOnToTheParent)
{
    writeZip(dir / "snap.zip", {{"pacmanf.png", std::string(64, 'c')}, {"puckman.png", "parent"}});
    // Damage the clone's stored bytes: the CRC-32 at the entry's end no longer matches.
    std::string bytes = test::readFile(dir / "snap.zip");
    const std::size_t at = bytes.find(std::string(64, 'c'));
    ASSERT_NE(at, std::string::npos);
    bytes[at + 10] = 'X';
    writeFile(dir / "snap.zip", bytes);
    archives.open(ArtworkKind::Snap, dir.path());
    ASSERT_TRUE(archives.available(ArtworkKind::Snap));
    ASSERT_TRUE(archives.extractPicture(ArtworkKind::Snap, ArchiveCandidates("pacmanf", "puckman")));
    EXPECT_EQ(archives.buffer(), "parent");
}

// An entry the directory lists as empty but with a CRC-32 other than 0 (no empty entry has one)
// lost its bytes: the look-up passes on to the parent as for any unreadable entry, and the
// extraction by name finds nothing either.
TEST_F(PictureArchive, AnEmptyEntryWithAChecksumPassesOnToTheParent)
{
    writeZip(dir / "snap.zip", {{"pacmanf.png", ""}, {"puckman.png", "parent"}, {"empty.png", ""}});
    std::string bytes = test::readFile(dir / "snap.zip");
    // The clone's CRC-32 in its local header (byte 14) and in the central directory (byte 16).
    const auto damage = [&](std::string_view signature, std::size_t offset) {
        std::size_t at = 0;
        while ((at = bytes.find(signature, at)) != std::string::npos) {
            if (bytes.compare(at + (signature[2] == 1 ? 46 : 30), 11, "pacmanf.png") == 0)
                bytes.replace(at + offset, 4, "\x78\x56\x34\x12");
            at += signature.size();
        }
    };
    damage(std::string_view("PK\x03\x04", 4), 14);
    damage(std::string_view("PK\x01\x02", 4), 16);
    writeFile(dir / "snap.zip", bytes);
    archives.open(ArtworkKind::Snap, dir.path());
    ASSERT_TRUE(archives.available(ArtworkKind::Snap));
    ASSERT_TRUE(archives.extractPicture(ArtworkKind::Snap, ArchiveCandidates("pacmanf", "puckman")));
    EXPECT_EQ(archives.buffer(), "parent");
    EXPECT_FALSE(archives.archive(ArtworkKind::Snap).extract("pacmanf.png"));
    // A truly empty entry (CRC 0) reads as empty.
    EXPECT_EQ(archives.archive(ArtworkKind::Snap).extract("empty.png"), std::optional<std::string>(""));
}

TEST_F(PictureArchive, EntriesAboveTheLimitAreNotExtracted)
{
    open({{"big.png", std::string(4096, 'b')}});
    const ZipArchive &zip = archives.archive(ArtworkKind::Snap);
    std::string buffer = "old";
    EXPECT_FALSE(zip.extractInto(0, buffer, 4095));
    EXPECT_TRUE(buffer.empty());
    EXPECT_TRUE(zip.extractInto(0, buffer, 4096));
    EXPECT_FALSE(zip.extractInto(5, buffer, 4096));
    EXPECT_FALSE(zip.extractInto(-1, buffer, 4096));
}

TEST_F(PictureArchive, DamagedArchivesAreNotUsed)
{
    writeZip(dir / "whole.zip", {{"pong.png", std::string(3000, 'x')}});
    const std::string whole = test::readFile(dir / "whole.zip");
    const std::map<std::string, std::string> damaged = {
        {"truncated", whole.substr(0, whole.size() / 2)},
        {"garbage", std::string(4096, '\x5a')},
        {"empty", ""},
        {"directory cut short", whole.substr(0, whole.size() - 10)},
    };
    for (const auto &[what, bytes] : damaged) {
        writeFile(dir / "snap.zip", bytes);
        archives.open(ArtworkKind::Snap, dir.path());
        EXPECT_FALSE(archives.available(ArtworkKind::Snap)) << what;
        EXPECT_FALSE(archives.extractPicture(ArtworkKind::Snap, {"pong.png"})) << what;
    }
}

TEST_F(PictureArchive, AHundredThousandEntriesOpenAndTheLastIsFound)
{
    std::vector<ZipEntry> entries;
    entries.reserve(100'000);
    for (int i = 0; i < 100'000; ++i)
        entries.push_back({"g" + std::to_string(i) + ".png", "x"});
    entries.back().data = "last";
    open(entries);
    ASSERT_TRUE(archives.extractPicture(ArtworkKind::Snap, {"G99999.PNG"}));
    EXPECT_EQ(archives.buffer(), "last");
    archives.closeAll();
    EXPECT_FALSE(archives.available(ArtworkKind::Snap));
    EXPECT_EQ(archives.findPicture(ArtworkKind::Snap, "g1.png"), -1);
}

} // namespace
} // namespace kestrune
