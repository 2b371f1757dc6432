/*
 * Checks what the front-end takes from an installed emulator: the option fields it does not know,
 * the cache of its printed configuration, and the folders named in its search lists. The first two
 * tests share debianInstallation, which parses two saved configuration texts from the source tree,
 * so no emulator has to run. The folder tests build small trees in a TempDir and set an
 * environment variable before the call that expands it, then unset it at the end.
 */
#include "core/database/romaudit.h"
#include "core/options/emulatorconfiguration.h"
#include "core/options/installationcache.h"
#include "core/options/optionkeys.h"
#include "core/settings/preferencerules.h"
#include "core/text/textfile.h"
#include "support/tempdir.h"
#include "support/zipwriter.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kestrune {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::writeFile;

// What Debian's emulator prints: the real keys, so that a renamed or dropped key shows here.
EmulatorInstallation debianInstallation()
{
    // The installed text goes first and the defaults second. Both parse to the same type, so a
    // swap would still compile.
    const std::string installed = test::readFile(fs::path(KESTRUNE_SOURCE_DIR) / "fuzz/corpus/showconfig/debian-installed.txt");
    const std::string defaults = test::readFile(fs::path(KESTRUNE_SOURCE_DIR) / "fuzz/corpus/showconfig/builtin-defaults.txt");
    return {ParseShowConfig(installed), ParseShowConfig(defaults)};
}

TEST(OptionKeys, TheControlsTodaysEmulatorDoesNotTake)
{
    const EmulatorInstallation installation = debianInstallation();
    ASSERT_TRUE(installation.known());
    // Vectors compare element by element, so the order of the names counts as well as the set. A
    // key that gets renamed or dropped in the saved text makes its field turn up here.
    const std::vector<std::string_view> expected{"triplebuffer", "stretch", "directxversion", "fullbrightness",
                                                 "fullcontrast", "fullgamma", "antivector", "dual", "multithreading",
                                                 "backdrops", "overlays", "bezels", "highpriority"};
    EXPECT_EQ(FieldsNotTaken(installation), expected);
    EXPECT_TRUE(FieldsNotTaken(EmulatorInstallation{}).empty()) << "nothing known, nothing disabled";
    EXPECT_EQ(IniKeyOfField("syncmonitor"), "syncrefresh");
    // A field without a key of its own in the ini file gives empty text, not its own name.
    EXPECT_EQ(IniKeyOfField("presets"), "");
}

TEST(InstallationCache, SpeaksOnlyOfTheFileItWasWrittenFor)
{
    TempDir dir;
    writeFile(dir / "mame", "#!/bin/sh\n");
    const auto identity = IdentifyEmulatorFile(dir / "mame");
    ASSERT_TRUE(identity.has_value());
    fs::create_symlink(dir / "mame", dir / "link");
    EXPECT_EQ(IdentifyEmulatorFile(dir / "link"), identity) << "a link is the file it leads to";
    EXPECT_EQ(IdentifyEmulatorFile(dir / "missing"), std::nullopt);

    const EmulatorInstallation installation = debianInstallation();
    const std::string text = InstallationCacheText(*identity, installation);
    const auto read = ParseInstallationCache(text, *identity);
    ASSERT_TRUE(read.has_value());
    // Both halves are compared, since a cache that lost or mixed up one of them would still parse.
    EXPECT_EQ(read->installed.entries(), installation.installed.entries());
    EXPECT_EQ(read->defaults.entries(), installation.defaults.entries());

    // Another version of the emulator (another size), a cut file, a file of something else.
    EmulatorFileIdentity other = *identity;
    // Only the size differs here, while path and text stay the same, so a single mismatch in the
    // identity is enough to reject the cache.
    other.size += 1;
    EXPECT_EQ(ParseInstallationCache(text, other), std::nullopt);
    // Half the position of the marker lies well before it, so the cut loses the end of the first
    // part and all of the defaults. If the marker were missing, npos / 2 would keep the whole text
    // and nothing would be cut.
    EXPECT_EQ(ParseInstallationCache(text.substr(0, text.find("[defaults]") / 2), *identity), std::nullopt);
    EXPECT_EQ(ParseInstallationCache("readconfig 1\nrompath roms\n", *identity), std::nullopt);
    // A path with a line break cannot forge the lines after it.
    EmulatorFileIdentity odd = *identity;
    // Written out raw, this path would put a false "size 1" line into the cache. The text must
    // still read back for the very same identity.
    odd.path = "/x\nsize 1";
    EXPECT_TRUE(ParseInstallationCache(InstallationCacheText(odd, installation), odd).has_value());
}

TEST(WizardRomFolders, TheEmulatorsOwnFoldersWhenOursHoldsNoArchive)
{
    TempDir dir;
    const fs::path front = dir / "front";
    fs::create_directories(front / "roms");
    fs::create_directories(dir / "own" / "empty");
    writeFile(dir / "own" / "readme.txt", "not an archive");
    fs::create_directories(dir / "full");
    test::writeZipWithCrcs(dir / "full" / "pacman.zip", {"12345678"});
    fs::create_directories(dir / "seven");
    // The content is no real archive and the extension is in capitals: the name alone, in either
    // case, makes the folder count.
    writeFile(dir / "seven" / "GALAGA.7Z", "7z");
    const std::string own = front.string() + "/roms/";
    ::setenv("KESTRUNE_TEST_ROMS", (dir / "full").c_str(), 1);

    // Of the four entries, "own" holds only a text file and "roms" leads to nothing with an
    // archive, so both drop out. The variable expands to "full", and "full" and "seven" stay in
    // list order.
    const std::string installed = (dir / "own").string() + ";$KESTRUNE_TEST_ROMS;roms;" + (dir / "seven").string();
    EXPECT_EQ(WizardRomFolders(front, installed),
              (std::vector<std::string>{(dir / "full").string() + "/", (dir / "seven").string() + "/"}));
    // The way back to a rompath takes off the closing slashes and joins the folders with
    // semicolons.
    EXPECT_EQ(RompathOfFolders(WizardRomFolders(front, installed)), (dir / "full").string() + ";" + (dir / "seven").string());
    EXPECT_EQ(WizardRomFolders(front, (dir / "own").string()), std::vector<std::string>{own}) << "no archive anywhere";
    EXPECT_EQ(WizardRomFolders(front, ""), std::vector<std::string>{own});
    // One archive in the front-end's own folder is enough to win alone, although "full" and
    // "seven" still hold theirs.
    test::writeZipWithCrcs(front / "roms" / "pong.zip", {"12345678"});
    EXPECT_EQ(WizardRomFolders(front, installed), std::vector<std::string>{own}) << "ours holds archives";
    ::unsetenv("KESTRUNE_TEST_ROMS");
}

TEST(SearchListFolders, ThePreferencesAndTheAuditReadTheEmulatorsOwnFile)
{
    TempDir dir;
    // The closing slash matters, because the expected paths below are made by plain joining, such
    // as front + "ini".
    const std::string front = dir.path().string() + "/";
    ::setenv("KESTRUNE_TEST_HOME", dir.path().c_str(), 1);
    // Only "second" is created, so the inipath list has to pass over "first", which does not
    // exist.
    fs::create_directories(dir / "second");
    // As the emulator writes it itself, with the variables of its own file.
    writeFile(dir / "mame.ini", "inipath                   $KESTRUNE_TEST_HOME/first;$KESTRUNE_TEST_HOME/second\n"
                                "input_directory           \"${KESTRUNE_TEST_HOME}/inp\"\n"
                                "rompath                   $KESTRUNE_TEST_HOME/roms;;$UNSET_KESTRUNE_VARIABLE/x;relative\n");
    const EmulatorFolders shown = ReadShownEmulatorFolders(dir / "mame.ini", front, {});
    EXPECT_EQ(shown.inipath, (dir / "second").string()) << "the first that exists";
    EXPECT_EQ(shown.input_directory, (dir / "inp").string());
    // The rompath has four parts. The first expands and is kept though no such folder exists, the
    // empty one between the two semicolons is dropped, the unset variable becomes nothing and
    // leaves "/x/", and "relative" is put under the front-end folder.
    EXPECT_EQ(ReadRomFolders(InitFlow::Reinitialise, dir.path()),
              (std::vector<std::string>{(dir / "roms").string() + "/", "/x/", front + "relative/"}));

    // A list of nothing but separators names no folder: the front-end's own stands in.
    writeFile(dir / "mame.ini", "inipath ;\ninput_directory ;;\n");
    const EmulatorFolders empty = ReadShownEmulatorFolders(dir / "mame.ini", front, {});
    EXPECT_EQ(empty.inipath, front + "ini");
    EXPECT_EQ(empty.input_directory, front + "inp");
    ::unsetenv("KESTRUNE_TEST_HOME");
}

} // namespace
} // namespace kestrune
