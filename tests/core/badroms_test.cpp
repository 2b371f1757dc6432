#include "core/database/badroms.h"
#include "core/database/romaudit.h"
#include "core/options/emulatorfolders.h"
#include "core/settings/preferences.h"
#include "core/settings/settingsstore.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <iostream>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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

// A folder value holding a NUL byte would reach the system cut short, as another folder: in
// mame.ini's rompath (read by the re-initialisation, the move and the options) and in the
// settings' folders it is no folder at all, like an empty piece.
TEST(FolderValues, ANulByteMakesNoFolder)
{
    using namespace std::string_literals;
    TempDir dir;
    const std::string front = dir.path().string();
    writeFile(dir / "mame.ini", "rompath                   \"/srv/a;/srv/\0b;roms\"\r\ninipath /etc/\0mame\r\n"s);
    EXPECT_EQ(ReadBadRomFolders(dir.path()), (std::vector<std::string>{"/srv/a", front + "/roms"}));
    EXPECT_EQ(ReadRomFolders(InitFlow::Reinitialise, dir.path()), (std::vector<std::string>{"/srv/a/", front + "/roms/"}));

    EmulatorFolders folders;
    folders.inipath = "/kept";
    LoadEmulatorFolders({"inipath /etc/\0mame"s, "cfg_directory cfg"}, folders);
    EXPECT_EQ(folders.inipath, "/kept");
    EXPECT_EQ(folders.cfg_directory, "cfg");

    SettingsStore store(dir / "kestrune.ini");
    store.writeText("mame", "snapdir", "/art/\0snap"s);
    store.writeText("mame", "inpdir", "/records");
    Preferences preferences;
    preferences.snapdir = "/kept";
    preferences.read(store);
    EXPECT_EQ(preferences.snapdir, "/kept");
    EXPECT_EQ(preferences.inpdir, "/records");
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

// Killed at any moment (kill -9, a hundred times at random points of the copy), a move across file
// systems leaves the quarantine folder without the archive or with all of it, and the original
// stays in place until the copy is whole. The next move clears what the killed ones left.
TEST(MoveBadRoms, KilledAtAnyMomentLeavesNothingNewOrTheWholeArchive)
{
    std::error_code ec;
    TempDir dir;
    const fs::path shm = "/dev/shm";
    fs::path roms = dir / "roms";
    // A real pair of file systems where there is one; the copy path itself otherwise.
    if (fs::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0)
        roms = shm / ("kestrune-kill-" + dir.path().filename().string());
    const fs::path quarantine = dir / "badroms";
    fs::create_directories(quarantine);
    struct stat a {}, b {};
    const bool crossDevice = ::stat(quarantine.c_str(), &a) == 0 && (fs::create_directories(roms, ec), ::stat(roms.c_str(), &b) == 0) &&
                             a.st_dev != b.st_dev;
    std::string archive(8u << 20, '\0');
    for (std::size_t i = 0; i < archive.size(); ++i)
        archive[i] = static_cast<char>((i * 2654435761u) >> 13);
    const fs::path original = roms / "pong.zip";
    const fs::path moved = quarantine / "pong.zip";

    const auto moveInChild = [&] {
        const pid_t child = ::fork();
        if (child == 0) {
            if (crossDevice)
                MoveBadRoms({"pong.zip"}, {roms.string()}, quarantine);
            else
                (void)MoveFileByCopy(original, moved);
            ::_exit(0);
        }
        return child;
    };
    // How long a whole move takes here, so that the kills fall inside it.
    writeFile(original, archive);
    const auto started = std::chrono::steady_clock::now();
    int status = 0;
    ::waitpid(moveInChild(), &status, 0);
    const auto wholeMove = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    ASSERT_EQ(test::readFile(moved), archive);
    ASSERT_FALSE(fs::exists(original));

    std::mt19937 random(22);
    int untouched = 0, complete = 0, both = 0;
    for (int round = 0; round < 100; ++round) {
        fs::remove(moved, ec);
        if (!fs::exists(original))
            writeFile(original, archive);
        const pid_t child = moveInChild();
        std::this_thread::sleep_for(std::chrono::microseconds(random() % (wholeMove.count() + 1)));
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        const bool inPlace = fs::exists(original);
        const bool inQuarantine = fs::exists(moved);
        ASSERT_TRUE(inPlace || inQuarantine) << "round " << round << ": the archive is gone";
        if (inPlace) {
            ASSERT_EQ(test::readFile(original), archive) << "round " << round;
        }
        if (inQuarantine) {
            ASSERT_EQ(test::readFile(moved), archive) << "round " << round << ": a part of the archive under its name";
        }
        untouched += inPlace && !inQuarantine;
        both += inPlace && inQuarantine;
        complete += !inPlace && inQuarantine;
    }
    std::cout << "100 kills " << (crossDevice ? "across file systems" : "on the copy path") << ": " << untouched
              << " left the archive in place, " << both << " in both folders, " << complete << " moved it whole\n";

    // A move that is let finish removes the copies the killed ones left behind.
    fs::remove(moved, ec);
    if (!fs::exists(original))
        writeFile(original, archive);
    ::waitpid(moveInChild(), &status, 0);
    int files = 0;
    for (const auto &entry : fs::directory_iterator(quarantine)) {
        EXPECT_EQ(entry.path().filename(), "pong.zip");
        ++files;
    }
    EXPECT_EQ(files, 1);
    fs::remove_all(roms, ec);
}

} // namespace
} // namespace kestrune
