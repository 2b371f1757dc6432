/*
 * Checks the rules behind launching, moving and picking games, together with the key handling for
 * arcade controllers. One group works on files: it derives the emulator's ini name, reads the ROM
 * folders from that ini and looks for a set's archive in such folders. Another group covers what
 * follows a move, namely the changed database line and the lowered count of good games. The rest
 * are small decision functions, mostly driven by tables that pair an input with its expected
 * answer.
 */
#include "core/emulator/gamefiles.h"
#include "core/gamelist/controllernavigation.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <map>

namespace kestrune {
namespace {

using test::TempDir;
using test::writeFile;
namespace fs = std::filesystem;

TEST(EmulatorIniName, DropsOnlyATrailingExe)
{
    // The suffix is matched without regard to case and only at the very end, so "mame.exe.sh"
    // keeps its inner ".exe". An empty name stays empty and does not become ".ini".
    EXPECT_EQ(EmulatorIniName("mame"), "mame.ini");
    EXPECT_EQ(EmulatorIniName("mamep.exe"), "mamep.ini");
    EXPECT_EQ(EmulatorIniName("MAME64.EXE"), "MAME64.ini");
    EXPECT_EQ(EmulatorIniName("mame.exe.sh"), "mame.exe.sh.ini");
    EXPECT_EQ(EmulatorIniName(""), "");
}

TEST(ReadMoveRomFolders, ReadsTheIniNamedAfterTheEmulator)
{
    TempDir dir;
    const std::string front = dir.path().string();
    // mame.ini names other folders: with mamep as the emulator only mamep.ini counts.
    writeFile(dir / "mame.ini", "rompath /srv/mame-roms\n");
    // mamep.ini does not exist yet, and a missing ini falls back to the roms folder below the
    // given directory.
    EXPECT_EQ(ReadMoveRomFolders(dir.path(), "mamep"), std::vector<std::string>{front + "/roms"});
    EXPECT_EQ(ReadMoveRomFolders(dir.path(), "mame"), std::vector<std::string>{"/srv/mame-roms"});

    struct Case
    {
        const char *mamepIni;
        std::vector<std::string> folders;
    };
    // Quotes and line ends are stripped, empty parts between semicolons are dropped, and a
    // relative folder is joined to the given directory, so "roms" becomes front + "/roms". Only
    // the first rompath line counts, which is why /srv/c does not appear. An ini that exists but
    // names no folder gives an empty list, not the fallback used for a missing file.
    const Case cases[] = {
        {"rompath \"/srv/a;roms\"\r\n", {"/srv/a", front + "/roms"}},
        {"rompath /srv/a;;/srv/b;\nrompath /srv/c\n", {"/srv/a", "/srv/b"}},
        {"rompath \"\n", {}},           // a lone quote: nothing, and no crash
        {"samplepath samples\n", {}},   // no rompath line: an empty folder would mean the root
    };
    // Each case writes the same mamep.ini anew. Passing "mamep.exe" also shows that the suffix is
    // dropped before the ini is looked up.
    for (const Case &c : cases) {
        writeFile(dir / "mamep.ini", c.mamepIni);
        EXPECT_EQ(ReadMoveRomFolders(dir.path(), "mamep.exe"), c.folders) << c.mamepIni;
    }
}

TEST(MarkGameMissing, ChangesFlagAndStatusOfTheFirstMatchingLineOnly)
{
    // The text starts and ends with a separator, so a flag goes in front and the set name and
    // status behind. The empty field at its end is the parent set.
    const std::string fields = "|Pac-Man|Namco|Maze|19801|none|mono|raster|224x288|vertical|joy|60.61|good|good|good|good|"
                               "good|0.36|pacman.cpp|1P|3|00:10:00||";
    // pacmanf comes first to catch a prefix match, and pacman is listed twice to show that the
    // change stops after one line.
    DatabaseList lines{
        "0" + fields + "pacmanf|0",
        "0" + fields + "pacman|0",
        "0" + fields + "pacman|0",
    };
    EXPECT_TRUE(MarkGameMissing(lines, "pacman"));
    EXPECT_EQ(lines[0], "0" + fields + "pacmanf|0");
    // The five-character year would be cut by a parse and format round trip; it stays as it was.
    EXPECT_EQ(lines[1], "1" + fields + "pacman|2");
    EXPECT_EQ(lines[2], "0" + fields + "pacman|0");
    EXPECT_FALSE(MarkGameMissing(lines, "galaga"));
}

TEST(RomArchiveInFolders, LooksForTheSetsArchiveInEachFolder)
{
    TempDir dir;
    writeFile(dir / "b" / "pacman.zip", "archive");
    fs::create_directories(dir / "a" / "galaga.zip"); // a folder of that name is no archive
    // The empty folder and the folder without a usable archive come first, so the search has to
    // carry on to the last entry to find pacman.zip.
    const std::vector<std::string> folders = {"", (dir / "a").string(), (dir / "b").string()};
    EXPECT_TRUE(RomArchiveInFolders(folders, "pacman"));
    EXPECT_FALSE(RomArchiveInFolders(folders, "galaga"));
    EXPECT_FALSE(RomArchiveInFolders(folders, "pong"));
    EXPECT_FALSE(RomArchiveInFolders({}, "pacman"));
    // Joined to folder a, this name would lead to the archive that really exists in b, so only a
    // check of the name itself can make the answer false.
    EXPECT_FALSE(RomArchiveInFolders(folders, "../b/pacman")) << "only set names are joined into a path";
}

TEST(RomsSettingAfterMove, OneGoodGameFewer)
{
    // The number before the slash drops by one for status 0 or 1 and stays for 2 and 5. It does
    // not go below zero, and text that is not two numbers around a slash comes back unchanged.
    const std::map<std::pair<std::string, std::string>, std::string> cases = {
        {{"120/300", "0"}, "119/300"}, {{"120/300", "1"}, "119/300"}, {{"120/300", "2"}, "120/300"},
        {{"120/300", "5"}, "120/300"}, {{"0/300", "0"}, "0/300"},     {{"", "0"}, ""},
        {{"many", "0"}, "many"},       {{"12/x", "0"}, "12/x"},
    };
    for (const auto &[given, expected] : cases)
        EXPECT_EQ(RomsSettingAfterMove(given.first, given.second), expected) << given.first << " " << given.second;
}

TEST(DeleteConfirmPrefix, FollowsTheLanguageIndex)
{
    EXPECT_EQ(DeleteConfirmPrefix(0), "Delete ");
    EXPECT_EQ(DeleteConfirmPrefix(1), "Verwijder ");
    EXPECT_EQ(DeleteConfirmPrefix(2), "Lösche ");
    EXPECT_EQ(DeleteConfirmPrefix(3), "Effacer le ");
    // These languages are only required to have some text; an index outside 0 to 9 falls back to
    // the English prefix.
    for (int index = 4; index <= 9; ++index)
        EXPECT_FALSE(DeleteConfirmPrefix(index).empty());
    EXPECT_EQ(DeleteConfirmPrefix(10), "Delete ");
    EXPECT_EQ(DeleteConfirmPrefix(-1), "Delete ");
}

TEST(MoveRomAllowed, GameMenuAndPopupDifferOnStatusOneAndFour)
{
    // status: {Game menu, pop-up}
    const std::map<std::string, std::pair<bool, bool>> expected{
        {"0", {true, true}},  {"1", {false, true}}, {"2", {false, false}}, {"3", {false, false}},
        {"4", {true, false}}, {"5", {true, true}},  {"6", {true, true}},
    };
    for (const auto &[status, allowed] : expected) {
        EXPECT_EQ(MoveRomAllowedInGameMenu(status), allowed.first) << status;
        EXPECT_EQ(MoveRomAllowedInPopup(status), allowed.second) << status;
    }
}

TEST(ControllerKeyAction, TheTwoLayouts)
{
    namespace K = ControllerKeyCode;
    using A = ControllerAction;
    struct Case
    {
        int key;
        A xarcade;
        A slikstik;
    };
    // The layouts differ only in the number keys: 3 and 4 show the available and favorite games in
    // the first, 5 and 6 in the second. The keys of the other layout must give None, or one press
    // could trigger the wrong list.
    const Case cases[] = {
        {K::Digit1, A::PlaySelected, A::PlaySelected}, {K::Digit2, A::PlayRandom, A::PlayRandom},
        {K::LetterC, A::NextTab, A::NextTab},          {K::Digit3, A::ShowAvailable, A::None},
        {K::Digit4, A::ShowFavorites, A::None},        {K::Digit5, A::None, A::ShowAvailable},
        {K::Digit6, A::None, A::ShowFavorites},        {K::Control, A::PageUp, A::PageUp},
        {K::Shift, A::PageDown, A::PageDown},          {K::Space, A::Home, A::Home},
        {K::LetterX, A::End, A::End},                  {0x0D, A::None, A::None}, // Enter: the list's own key
        {0x41, A::None, A::None},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ControllerKeyAction(ControllerLayout::XArcadeHotRod, c.key), c.xarcade) << c.key;
        EXPECT_EQ(ControllerKeyAction(ControllerLayout::SlikStik, c.key), c.slikstik) << c.key;
    }
    // In these cases the result has as many entries as there are flags set, and the third flag
    // stands for SlikStik.
    EXPECT_TRUE(ControllerLayouts(false, false, false).empty());
    EXPECT_EQ(ControllerLayouts(true, true, false).size(), 2u);
    EXPECT_EQ(ControllerLayouts(false, false, true), std::vector<ControllerLayout>{ControllerLayout::SlikStik});
}

TEST(NextVisiblePage, WrapsAndSkipsHiddenPages)
{
    // Pages 0, 2, 3 and 5 are visible. From 3 the search skips 4 and stops at 5; from 5 it passes
    // 6 and 7 and wraps to 0.
    const std::vector<bool> visible{true, false, true, true, false, true, false, false};
    EXPECT_EQ(NextVisiblePage(visible, 0), 2);
    EXPECT_EQ(NextVisiblePage(visible, 3), 5);
    EXPECT_EQ(NextVisiblePage(visible, 5), 0); // the last visible page goes to the first
    // A single visible page is its own successor, and -1 tells the caller that there is no page to
    // show.
    EXPECT_EQ(NextVisiblePage({false, true, false}, 1), 1);
    EXPECT_EQ(NextVisiblePage({false, false}, 0), -1);
}

TEST(PickRandomPlayable, NeverPicksAnUnplayableRow)
{
    // The fixed seed makes the draws repeat from run to run, so the count check below cannot fail
    // by chance now and then.
    std::mt19937 generator(7);
    const std::vector<std::string_view> statuses{"2", "0", "3", "4", "1", "5", "6", "", "0"};
    std::map<std::size_t, int> picked;
    for (int i = 0; i < 3000; ++i) {
        const std::optional<std::size_t> row = PickRandomPlayable(statuses, generator);
        ASSERT_TRUE(row);
        ASSERT_TRUE(IsPlayableStatus(statuses[*row])) << *row;
        ++picked[*row];
    }
    // Uniform among the three playable rows, none starved.
    EXPECT_EQ(picked.size(), 3u);
    // 3000 draws over three rows give about 1000 each, and the limit of 800 leaves room for normal
    // spread while still catching a biased choice.
    for (const auto &[row, count] : picked)
        EXPECT_GT(count, 800) << row;

    // With no playable row, or no rows at all, the result is empty, so a caller must test it
    // before using the index.
    EXPECT_FALSE(PickRandomPlayable({"2", "3", "6"}, generator));
    EXPECT_FALSE(PickRandomPlayable({}, generator));
}

} // namespace
} // namespace kestrune
