/*
 * Checks that settings of the emulator's own, which the front-end's ini format does not write,
 * survive when an ini file is written anew. Two configuration dumps are parsed into an
 * EmulatorInstallation, CarriedOptions picks the lines to keep from a file and that installation,
 * and EmulatorIniExtras hands them to EmulatorIniText, which puts them in a section of their own.
 * The last test takes the same route through EmulatorOptions::write and a file on disk. The
 * helpers build new values on each call, so the tests share nothing but the constant dumps.
 */
#include "core/options/emulatorconfiguration.h"
#include "core/options/emulatoriniread.h"
#include "core/options/emulatoriniwrite.h"
#include "core/options/emulatoroptions.h"
#include "core/options/optionset.h"
#include "core/text/textfile.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kestrune {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

// A slice of what Debian's emulator prints, with and without its own ini files.
constexpr std::string_view kInstalled = "readconfig 1\n"
                                        "rompath $HOME/mame/roms;/usr/share/games/mame/roms\n"
                                        "hashpath /usr/share/games/mame/hash\n"
                                        "artpath $HOME/mame/artwork;/usr/share/games/mame/artwork\n"
                                        "ctrlrpath /usr/share/games/mame/ctrlr\n"
                                        "fontpath /usr/share/games/mame/fonts\n"
                                        "inipath $HOME/.mame;/etc/mame\n"
                                        "pluginspath /usr/share/games/mame/plugins\n"
                                        "input_directory $HOME/.mame/inp\n"
                                        "beam_width_min 1.0\nbeam_width_max 1.0\nbeam_dot_size 1.0\n"
                                        "joystick_deadzone 0.3\n"
                                        "uimodekey INSERT\n"
                                        "plugin \n"
                                        "video opengl\n"
                                        "throttle 1\n";
// The same keys as in the dump above and in the same order, so the two differ in values alone.
// hashpath, pluginspath and uimodekey differ, while plugin and joystick_deadzone are equal; the
// expected lists below rest on that.
constexpr std::string_view kBuiltIn = "readconfig 0\nrompath roms\nhashpath hash\nartpath artwork\nctrlrpath ctrlr\n"
                                      "fontpath .\ninipath /etc/mame\npluginspath plugins\ninput_directory inp\n"
                                      "beam_width_min 1.0\nbeam_width_max 1.0\nbeam_dot_size 1.0\n"
                                      "joystick_deadzone 0.3\nuimodekey auto\nplugin \nvideo auto\nthrottle 1\n";

EmulatorInstallation debian()
{
    // The installed values come first, the built-in ones second. The tests expect values such as
    // /usr/share/games/mame/hash, so the order of the two matters.
    return {ParseShowConfig(kInstalled), ParseShowConfig(kBuiltIn)};
}

OptionSet resetSet()
{
    OptionSet o;
    // The reset comes first, since the preparation has to work on the defaults and not on an
    // untouched set.
    ResetOptions(o);
    PrepareOptionsForWrite(o);
    return o;
}

EmulatorFolders folders()
{
    EmulatorFolders f;
    // The empty folders are filled below /F/: the tests count on /F/roms, /F/ini and, for
    // fontpath, /F/font.
    DefaultEmptyFolders(f, "/F/");
    return f;
}

std::vector<std::string> lineList(const std::string &text) { return splitTextLines(text); }

// The lines after the carried section's title and its closing '#', up to the final empty line.
std::vector<std::string> carriedLines(const std::string &text)
{
    const std::vector<std::string> lines = lineList(text);
    // The title is searched as a whole line with "# " before it, so a title with other blanks
    // around it is not found.
    const auto title = std::find(lines.begin(), lines.end(), "# " + std::string(kCarriedSectionTitle));
    // No section and a section without lines both come out as an empty list; a test that expects
    // emptiness accepts either.
    if (title == lines.end())
        return {};
    // Two lines are skipped, so the '#' line has to follow the title directly.
    std::vector<std::string> result(title + 2, lines.end());
    while (!result.empty() && result.back().empty())
        result.pop_back();
    return result;
}

// A key that comes twice keeps its first place and takes its last value: pluginspath stays second
// in the result but holds /later/plugins.
TEST(CarriedOptions, KeepsEveryKeyTheFormatDoesNotWriteOnceInFileOrder)
{
    const std::string longKey(2000, 'k');
    // The first three bytes are the UTF-8 byte order mark. The expected key is plain homepath, so
    // the mark has to go before the key is cut from the line.
    const std::vector<std::string> file{
        "\xEF\xBB\xBFhomepath                  .",
        "#",
        "# CORE SEARCH PATH OPTIONS", // our heading written twice is a comment, not an option
        "# CORE SEARCH PATH OPTIONS",
        "rompath                   /roms",
        "pluginspath               /usr/share/games/mame/plugins",
        "joystick_deadzone         0.5", // the current name of joy_deadzone: the format's
        "uimodekey                 INSERT",
        "   plugin                 hiscore",
        longKey + " 1",
        "pluginspath               /later/plugins",
        "",
    };
    // rompath and joystick_deadzone are absent because the format writes these itself. plugin is
    // kept although its line begins with blanks, and the key of 2000 characters comes through
    // uncut.
    const std::vector<CarriedOption> expected{
        {"homepath", "."}, {"pluginspath", "/later/plugins"}, {"uimodekey", "INSERT"}, {"plugin", "hiscore"}, {longKey, "1"}};
    EXPECT_EQ(CarriedOptions(file, nullptr), expected);

    // The installed emulator adds its own values for what the file lacks, never the format's keys.
    const EmulatorInstallation installation = debian();
    std::vector<CarriedOption> withInstalled = expected;
    // pluginspath and uimodekey differ from the built-in values too, but the file already has them
    // and its values win; hashpath alone is new and goes to the end.
    withInstalled.push_back({"hashpath", "/usr/share/games/mame/hash"});
    EXPECT_EQ(CarriedOptions(file, &installation), withInstalled);
    // Without file lines the order is that of the installed dump. plugin is empty in both dumps,
    // so there is no value of the installation's to keep.
    const std::vector<CarriedOption> firstRun{
        {"hashpath", "/usr/share/games/mame/hash"}, {"pluginspath", "/usr/share/games/mame/plugins"}, {"uimodekey", "INSERT"}};
    EXPECT_EQ(CarriedOptions({}, &installation), firstRun);
}

TEST(CarriedOptions, FollowTheFormatsSectionsWhichStayByteForByte)
{
    const OptionSet o = resetSet();
    const std::string plain = EmulatorIniText(o, folders(), OptionsTarget::Defaults, "");
    EmulatorIniExtras extras;
    // The second value holds a line break followed by what looks like a rompath line. Written as
    // it is, it would set the ROM folder; the break is taken out and the rest stays on one line as
    // INSERTrompath /evil.
    extras.carried = {{"pluginspath", "/usr/share/games/mame/plugins"}, {"uimodekey", "INSERT\r\nrompath /evil"}};
    // The comparison below leaves out the last two characters of the plain text, its closing CR
    // LF, because the section is put before that empty line and not behind it.
    const std::string text = EmulatorIniText(o, folders(), OptionsTarget::Defaults, "", extras);
    // Everything up to the final empty line is the plain file; the section follows it.
    ASSERT_TRUE(text.starts_with(plain.substr(0, plain.size() - 2)));
    // Names are padded to 24 columns as in the rest of the file: pluginspath has 11 letters and
    // gets 13 blanks.
    EXPECT_EQ(carriedLines(text), (std::vector<std::string>{"pluginspath             /usr/share/games/mame/plugins",
                                                            "uimodekey               INSERTrompath /evil"}));
    EXPECT_TRUE(text.ends_with("INSERTrompath /evil\r\n\r\n"));

    // Read back, the carried lines are no options of the dialog's: a reading stops at them.
    OptionSet read;
    ResetOptions(read);
    EmulatorFolders readFolders;
    std::vector<std::string> lines = lineList(text);
    lines.push_back("beam_dot_size           3");
    lines.push_back("throttle                0"); // one of ours, added there by hand, still counts
    ReadEmulatorIniLines(lines, read, readFolders, OptionsContext{});
    // beam_dot_size begins with the same four letters as beam; taken for it, the 3 would have
    // changed this value.
    EXPECT_EQ(read.beam, o.beam);
    EXPECT_FALSE(read.throttle);
    EXPECT_EQ(readFolders.rompath, "/F/roms");

    // An emulator whose configuration is all built-in defaults adds nothing.
    EmulatorInstallation plainEmulator{ParseShowConfig(kBuiltIn), ParseShowConfig(kBuiltIn)};
    extras = {};
    // Both halves hold the same dump, so no key differs and the carried list is empty. The text
    // must then equal the plain one to the byte, without even a section title.
    extras.installation = &plainEmulator;
    extras.carried = CarriedOptions({}, &plainEmulator);
    EXPECT_EQ(EmulatorIniText(o, folders(), OptionsTarget::Defaults, "", extras), plain);
}

TEST(CarriedOptions, InstalledFoldersFollowOursAndRenamedSettingsTakeTodaysNames)
{
    const EmulatorInstallation installation = debian();
    OptionSet o = resetSet();
    // The set holds hundredths, so 250 is written as 2.5.
    o.beam = 250;
    o.triplebuffer = true;
    EmulatorIniExtras extras;
    extras.installation = &installation;
    const std::vector<std::string> lines = lineList(EmulatorIniText(o, folders(), OptionsTarget::Defaults, "", extras));
    // Compares whole lines, so padding and quotes count as well as the value.
    const auto has = [&lines](std::string_view line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    // The front-end's folder comes first and the installed ones follow in their own order, parted
    // by ';' inside one pair of quotes. $HOME stays as it is and is not expanded.
    EXPECT_TRUE(has("artpath                 \"/F/artwork;$HOME/mame/artwork;/usr/share/games/mame/artwork\""));
    EXPECT_TRUE(has("ctrlrpath               \"/F/ctrlr;/usr/share/games/mame/ctrlr\""));
    EXPECT_TRUE(has("fontpath                \"/F/font;/usr/share/games/mame/fonts\""));
    // The ROM, ini and recording folders are the front-end's alone.
    EXPECT_TRUE(has("rompath                 \"/F/roms\""));
    EXPECT_TRUE(has("inipath                 \"/F/ini\""));
    EXPECT_TRUE(has("input_directory         \"/F/inp\""));
    // mame.ini keeps the format's keys, known or not; the beam width follows under today's names.
    EXPECT_TRUE(has("beam                    2.5"));
    EXPECT_TRUE(has("triplebuffer            1"));
    // extras.carried is empty here, so both lines come from the beam value of the set. hashpath
    // and pluginspath are missing for the same reason: the installation alone does not add them,
    // CarriedOptions has to be called for that.
    EXPECT_EQ(carriedLines(EmulatorIniText(o, folders(), OptionsTarget::Defaults, "", extras)),
              (std::vector<std::string>{"beam_width_min          2.5", "beam_width_max          2.5"}));

    // A game's file holds only what the emulator takes.
    const std::vector<std::string> game = lineList(EmulatorIniText(o, folders(), OptionsTarget::Game, "pong", extras));
    // The blank behind the key makes the match exact; without it "beam" would be found in
    // beam_width_min.
    const auto gameHas = [&game](std::string_view key) {
        return std::any_of(game.begin(), game.end(), [key](const std::string &l) { return l.starts_with(std::string(key) + " "); });
    };
    EXPECT_TRUE(gameHas("throttle"));
    EXPECT_TRUE(gameHas("joy_deadzone")); // an older spelling the emulator still takes
    EXPECT_TRUE(gameHas("beam_width_min"));
    // None of these keys is in the installed dump. triplebuffer was switched on above and is still
    // left out, so the key decides and not its value.
    for (const char *unknown : {"beam", "triplebuffer", "hwstretch", "d3dversion", "antialias", "priority", "multithreading",
                                "use_backdrops", "full_screen_gamma", "dual_lightgun"})
        EXPECT_FALSE(gameHas(unknown)) << unknown;
    // beam_width_min was found in the game's text above, so there it stands outside a section with
    // this title.
    EXPECT_TRUE(carriedLines(EmulatorIniText(o, folders(), OptionsTarget::Game, "pong", extras)).empty());
}

TEST(CarriedOptions, EverySaveOfMameIniKeepsWhatTheFileHeld)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "ini");
    // As the emulator writes it itself: the format's keys among its own.
    writeFile(dir / "mame.ini", "#\r\n# CORE CONFIGURATION OPTIONS\r\n#\r\nreadconfig                1\r\nwriteconfig               0\r\n"
                                "inipath                   $HOME/.mame;/etc/mame\r\npluginspath /usr/share/games/mame/plugins\r\n"
                                "input_directory           $HOME/.mame/inp\r\nplugin                    hiscore\r\n"
                                "uimodekey                 INSERT\r\n");
    EmulatorOptions run;
    // The folders lie in the temporary directory, so the expected input_directory line further
    // down is built from the same path.
    run.folders.inipath = (dir / "ini").string();
    run.folders.input_directory = (dir / "inp").string();
    OptionsContext context;
    context.frontDir = dir.path().string() + "/";
    context.installation = std::make_shared<EmulatorInstallation>(debian());
    ResetOptions(run.options);
    ASSERT_TRUE(run.write(context).ok);
    const std::string first = readFile(dir / "mame.ini");
    // The first four lines are the file's, in its order, and hashpath follows from the
    // installation. inipath and input_directory are missing because the format writes them itself.
    EXPECT_EQ(carriedLines(first), (std::vector<std::string>{"writeconfig             0",
                                                             "pluginspath             /usr/share/games/mame/plugins",
                                                             "plugin                  hiscore", "uimodekey               INSERT",
                                                             "hashpath                /usr/share/games/mame/hash"}));
    // The emulator's own $HOME/.mame/inp has given way to the folder set in the front-end.
    EXPECT_NE(first.find("input_directory         \"" + (dir / "inp").string() + "\"\r\n"), std::string::npos);
    // Saving again changes nothing: the section is read back as the file's own keys.
    ASSERT_TRUE(run.write(context).ok);
    // The whole text is compared, so a second section or hashpath added once more would show.
    EXPECT_EQ(readFile(dir / "mame.ini"), first);
}

} // namespace
} // namespace kestrune
