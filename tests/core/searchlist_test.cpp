/*
 * Checks how option values that name several folders are split, expanded, searched and merged, and
 * how the emulator's printed configuration is parsed and compared with its defaults. The folder
 * tests pass their own variable lookup, so the results do not depend on the real environment. The
 * configuration tests feed text to ParseShowConfig, and the last one puts two parsed results into
 * an installation to compare them.
 */
#include "core/options/emulatorconfiguration.h"
#include "core/options/searchlist.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace kestrune {
namespace {

namespace fs = std::filesystem;

// The returned function owns the map, so it stays valid after this call. An unset name gives
// nullopt, while a variable set to nothing gives an empty string.
EnvironmentLookup environment(std::map<std::string, std::string> variables)
{
    return [variables = std::move(variables)](std::string_view name) -> std::optional<std::string> {
        // The map compares with std::string keys, so the view has to be turned into a string
        // first.
        const auto at = variables.find(std::string(name));
        if (at == variables.end())
            return std::nullopt;
        return at->second;
    };
}

TEST(SearchList, TakesTheValueApartAsTheEmulatorDoes)
{
    // EMPTY is set but has no text. Together with the unset name below it shows that a piece which
    // expands to nothing is dropped in both cases.
    const EnvironmentLookup env = environment({{"HOME", "/home/ann"}, {"GAMES", "/srv/games"}, {"EMPTY", ""}});
    struct Case
    {
        std::string value;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"$HOME/.mame;/etc/mame", {"/home/ann/.mame", "/etc/mame"}},
        {"\"/front/roms;${GAMES}/roms\"", {"/front/roms", "/srv/games/roms"}},
        {"/front/ini", {"/front/ini"}},
        {";", {}},
        {"", {}},
        {";;/a;;", {"/a"}},
        // A variable that is not set gives nothing, as in the emulator: the rest of the piece stays.
        {"$UNSET_VARIABLE/roms;/b", {"/roms", "/b"}},
        {"$UNSET_VARIABLE;$EMPTY", {}},
        // '~' is the home folder at the start of each piece, as the emulator reads its ini
        // files; "~user", '$' without a name and an unclosed "${" stay.
        {"~/mame;/cost$;~;~root/x;/x/${HOME;/a~/b", {"/home/ann/mame", "/cost$", "/home/ann", "~root/x", "/x/${HOME", "/a~/b"}},
        {"$HOME_DIR/a", {"/a"}}, // the longest name is taken, not HOME
        {"${HOME}_x", {"/home/ann_x"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SplitSearchList(c.value, env), c.pieces) << c.value;
    // No lookup is passed: a variable or a semicolon in the raw value is enough to make it a list,
    // even if it expands to one folder.
    EXPECT_TRUE(IsSearchList("$HOME/.mame"));
    EXPECT_TRUE(IsSearchList("a;b"));
    EXPECT_FALSE(IsSearchList("/front/ini"));
}

TEST(SearchList, FirstUsableFolderPrefersAnExistingOneThenMakesOne)
{
    test::TempDir dir;
    const std::string existing = (dir.path() / "second").string();
    fs::create_directories(existing);
    // A regular file, so a folder below it cannot be made whatever rights the test runs with.
    const std::string blocked = (dir.path() / "file").string();
    test::writeFile(blocked, "x");
    const EnvironmentLookup env = environment({{"D", dir.path().string()}});

    // The first piece does not exist, the second does: the existing one wins, nothing is made.
    EXPECT_EQ(FirstUsableFolder("$D/first;$D/second", env), existing);
    EXPECT_FALSE(fs::exists(dir.path() / "first"));
    // None exists: the first that can be made is made; a piece under a file cannot be.
    EXPECT_EQ(FirstUsableFolder("$D/file/sub;$D/made", env), (dir.path() / "made").string());
    EXPECT_TRUE(fs::is_directory(dir.path() / "made"));
    // Nothing is returned both when the value has no pieces and when none of its pieces can be
    // made.
    EXPECT_EQ(FirstUsableFolder(";", env), std::nullopt);
    EXPECT_EQ(FirstUsableFolder("$D/file/sub", env), std::nullopt);
}

TEST(SearchList, AppendsOnlyThePiecesNotNamedYet)
{
    // Added pieces keep their variables unexpanded, so $HOME stays as written in the result.
    EXPECT_EQ(AppendMissingPieces("/front/artwork", "$HOME/mame/artwork;/usr/share/games/mame/artwork"),
              "/front/artwork;$HOME/mame/artwork;/usr/share/games/mame/artwork");
    EXPECT_EQ(AppendMissingPieces("/front/artwork;/usr/share/games/mame/artwork", "\"/usr/share/games/mame/artwork\""),
              "/front/artwork;/usr/share/games/mame/artwork");
    // A piece repeated within the added text is taken once, and an empty start gives no leading
    // semicolon.
    EXPECT_EQ(AppendMissingPieces("", "/a;/a"), "/a");
    EXPECT_EQ(AppendMissingPieces("/front/fonts", ""), "/front/fonts");
}

TEST(ShowConfig, ReadsEveryOptionAndRefusesWhatIsNotAConfiguration)
{
    // Covers comment lines, both line endings, a tab as separator, blanks after a value, an option
    // without a value, a line that is no option, and rompath twice. That leaves five entries:
    // readconfig, rompath, plugin, uifont and pluginspath.
    const std::string output = "#\r\n# CORE CONFIGURATION OPTIONS\r\n#\r\nreadconfig                1\n"
                               "rompath                   $HOME/mame/roms;/usr/share/games/mame/roms\n"
                               "plugin                    \n"
                               "uifont                    \"Dejavu Sans\"\n"
                               "pluginspath\t/usr/share/games/mame/plugins   \n"
                               "Not an option line\n"
                               "rompath                   /later\n";
    const EmulatorConfiguration config = ParseShowConfig(output);
    ASSERT_EQ(config.size(), 5u);
    EXPECT_EQ(config.entries()[1].first, "rompath");
    EXPECT_EQ(*config.find("rompath"), "/later"); // the later value, in the first place
    EXPECT_EQ(*config.find("plugin"), "");
    // The parser keeps the quotes, whereas SplitSearchList removes them.
    EXPECT_EQ(*config.find("uifont"), "\"Dejavu Sans\"");
    EXPECT_EQ(*config.find("pluginspath"), "/usr/share/games/mame/plugins");
    EXPECT_FALSE(config.knows("Not"));

    // "hello world" and "rompath x" have the shape of a name and a value and are still refused, so
    // shape alone does not make a configuration.
    for (const std::string &garbage : {std::string(), std::string("Segmentation fault\n"), std::string("\x01\xff\n#\n"),
                                      std::string("hello world\nrompath x\n"), std::string(5000, 'a')})
        EXPECT_TRUE(ParseShowConfig(garbage).empty()) << garbage;
}

TEST(ShowConfig, TheInstallationTellsOwnValuesAndTakenKeys)
{
    EmulatorInstallation installation;
    // With both configurations empty every key would otherwise look unknown.
    EXPECT_TRUE(installation.takes("hwstretch")); // nothing known: nothing is refused
    // Against the defaults below, rompath differs and hashpath is equal, so just the first counts
    // as the installation's own value.
    installation.installed = ParseShowConfig("readconfig 1\nrompath /usr/share/games/mame/roms\nhashpath hash\n"
                                             "joystick_deadzone 0.3\n");
    installation.defaults = ParseShowConfig("readconfig 0\nrompath roms\nhashpath hash\njoystick_deadzone 0.3\n");
    EXPECT_TRUE(installation.takes("hashpath"));
    // The configuration only lists joystick_deadzone, so this key must be accepted under its other
    // name.
    EXPECT_TRUE(installation.takes("joy_deadzone"));
    EXPECT_FALSE(installation.takes("hwstretch"));
    ASSERT_NE(installation.ownValue("rompath"), nullptr);
    EXPECT_EQ(*installation.ownValue("rompath"), "/usr/share/games/mame/roms");
    // A null pointer stands for a value equal to the default as well as for an option that is not
    // known, such as hwstretch.
    EXPECT_EQ(installation.ownValue("hashpath"), nullptr);
    EXPECT_EQ(installation.ownValue("hwstretch"), nullptr);
}

} // namespace
} // namespace kestrune
