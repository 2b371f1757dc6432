/*
 * Checks how a command line is cut into arguments, how the inipath value is joined from two
 * folders, and which emulator is found in a folder.
 */
#include "core/emulator/commandline.h"

#include "tempdir.h"

#include <gtest/gtest.h>

namespace kestrune {
namespace {

TEST(CommandLine, SplitsAtBlanksAndKeepsQuotedTextTogether)
{
    struct Case
    {
        const char *text;
        std::vector<std::string> args;
    };
    // Empty quotes count as an argument of their own, while blanks alone give none.
    const Case cases[] = {
        {"\"mame\"  pacman", {"mame", "pacman"}}, // two blanks where the extra command line is empty
        {"\"mame\" -nowindow pacman -rec pacman", {"mame", "-nowindow", "pacman", "-rec", "pacman"}},
        {"\"my mame\" -snapname \"a b\" x", {"my mame", "-snapname", "a b", "x"}},
        {"mame \"\" x", {"mame", "", "x"}},
        {"", {}},
        {"   ", {}},
        // A command line with ';' or '&' is no shell: they stay plain characters of an argument.
        {"mame pong;rm -rf x", {"mame", "pong;rm", "-rf", "x"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(splitCommandLine(c.text), c.args) << c.text;
}

TEST(CommandLine, InipathJoinsTheFrontEndAndIniFolders)
{
    // The first folder loses its closing slash before the ';' is put behind it.
    EXPECT_EQ(inipathValue("/home/p/front/", "/home/p/front/ini"), "/home/p/front;/home/p/front/ini");
}

TEST(CommandLine, DetectsTheFirstEmulatorPresentAsLinkOrExecutable)
{
    test::TempDir dir;
    EXPECT_EQ(detectEmulator(dir.path()), "");
    test::writeFile(dir / "mamep", "not executable");
    EXPECT_EQ(detectEmulator(dir.path()), "");
    // The file was there before but could not be run; the owner's execute bit is enough to have it
    // found.
    std::filesystem::permissions(dir / "mamep", std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    EXPECT_EQ(detectEmulator(dir.path()), "mamep");
    // The link's target need not exist where the test runs, its name must be found all the same.
    // mamep is still there, so mame comes before it.
    std::filesystem::create_symlink("/usr/games/mame", dir / "mame");
    EXPECT_EQ(detectEmulator(dir.path()), "mame");
}

} // namespace
} // namespace kestrune
