// The emulator ini writer: the files it writes, round trips through the reader, the reset and
// the presets.
#include "core/options/biosinifiles.h"
#include "core/options/dependentcontrols.h"
#include "core/options/emulatorfolders.h"
#include "core/options/emulatoriniread.h"
#include "core/options/emulatoriniwrite.h"
#include "core/options/emulatoroptions.h"
#include "core/options/optionset.h"
#include "core/options/presetsetting.h"
#include "core/settings/settingsstore.h"
#include "core/options/valuelabels.h"
#include "core/text/strictconversion.h"
#include "core/text/textfile.h"
#include "emulatorinifixtures.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <sstream>

namespace kestrune {
namespace {

using test::context;
using test::crlf;
using test::EmulatorIniFiles;
using test::kResetMameIni;
using test::linesOf;
using test::readFile;
using test::TempDir;
using test::withDisplays;
using test::writeFile;

// --- writer --------------------------------------------------------------------------------

TEST(EmulatorIniText, ResetSetGivesTheDefaultsFileByteForByte)
{
    OptionSet options;
    ResetOptions(options);
    // Preparing turns an empty frame count into "0", the form that the seconds_to_run line of the
    // expected file has. WriteEmulatorIni does this by itself, but EmulatorIniText is called
    // directly here.
    PrepareOptionsForWrite(options);
    EmulatorFolders folders;
    DefaultEmptyFolders(folders, "/F/");
    // A whole-text comparison also pins the key order, the padding and the CR LF ends, which the
    // line lookups in the other tests see only in part.
    EXPECT_EQ(EmulatorIniText(options, folders, OptionsTarget::Defaults, ""), crlf(kResetMameIni));
}

// Folder and BIOS keys are left out of a game file, but their title blocks stay. The second search
// path block therefore has no keys below it, and the count of 23 equals that of kResetMameIni.
TEST(EmulatorIniText, GameFileHasFramesButNoFoldersAndNoBios)
{
    OptionSet options;
    ResetOptions(options);
    EmulatorFolders folders;
    DefaultEmptyFolders(folders, "/F/");
    const auto lines = linesOf(EmulatorIniText(options, folders, OptionsTarget::Game, "pong"));
    EXPECT_EQ(lines.front(), "### pong.ini ###");
    int titles = 0;
    // A title block is an empty line, "#", "# TITLE" and "#". Looking at all four keeps lines such
    // as "# state <NULL> (not set)" out of the count. The bound is written as i + 3 < size because
    // size() - 3 is unsigned and would wrap on a text of fewer than three lines.
    for (std::size_t i = 0; i + 3 < lines.size(); ++i) {
        if (lines[i].empty() && lines[i + 1] == "#" && lines[i + 2].starts_with("# ") && lines[i + 3] == "#")
            ++titles;
    }
    EXPECT_EQ(titles, 23);
    for (const auto &line : lines) {
        EXPECT_FALSE(line.starts_with("rompath") || line.starts_with("inipath") || line.starts_with("cfg_directory"));
        EXPECT_FALSE(line.starts_with("bios")) << line;
    }
    const auto comment = std::find(lines.begin(), lines.end(), "comment_directory       comments");
    // Has to be an ASSERT: with the line missing, the iterator would be end() and the steps back
    // from it would look at unrelated lines.
    ASSERT_NE(comment, lines.end());
    // comment_directory is the last key of its block in the defaults file. Finding the closing "#"
    // right above it proves that the directory keys before it are gone.
    EXPECT_EQ(*(comment - 1), "#");
    EXPECT_EQ(*(comment - 2), "# CORE OUTPUT DIRECTORY OPTIONS");
}

TEST(EmulatorIniText, ValueShapes)
{
    OptionSet o;
    ResetOptions(o);
    // These levels are held in hundredths and written in their shortest form: 65 gives 0.65, 150
    // gives 1.5, 1600 gives 16 and 5 gives 0.05.
    o.pauzebright = 65;
    o.brightness = 150;
    o.beam = 1600;
    o.deadzone = 5;
    // The file holds the volume shifted down by 32, so 0 here is written as -32, and the 32 set
    // further down is written as 0.
    o.volume = 0;
    // No line is written for this value, so the check below has to look for the key and not for a
    // particular line.
    o.prescale = 9;
    o.renderer = Renderer::opengl;
    o.controller = 4;
    o.numscreens = -1;
    o.frameskip = -1;
    o.samplerate = -1;
    o.screen.screenshow = -1;
    // The aspect texts reach the file only with aspectauto off; "5" and "4" are then joined to
    // 5:4.
    o.screens[0].aspectauto = false;
    o.screens[0].aspectx = "5";
    o.screens[0].aspecty = "4";
    // Positions in displayModes count from 1 here, so 2 picks the second entry, 1280x1024x32@75.
    // The first entry is a plain "a" so that a result off by one would show.
    o.screens[1].ressize = 2;
    o.displayModes = {"a", "1280x1024x32@75"};
    o.savemng = true;
    o.mngfile = "/x/clip one.mng";
    // With this at 1 the custom size is written as snapsize; a reset set writes auto.
    o.snapshotresolution = 1;
    o.Snapshotcustom = "640x480";
    o.highpriority = -15;
    const auto lines = linesOf(EmulatorIniText(o, {}, OptionsTarget::Game, "pong"));
    // Matches whole lines, so the number of spaces between key and value is checked as well.
    const auto has = [&lines](std::string_view line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    // The space after the key keeps a short key from matching a longer one, as "screen" would
    // match "screen0".
    const auto hasKey = [&lines](std::string_view key) {
        return std::any_of(lines.begin(), lines.end(), [key](const std::string &l) { return l.starts_with(std::string(key) + " "); });
    };
    EXPECT_TRUE(has("pause_brightness        0.65"));
    EXPECT_TRUE(has("brightness              1.5"));
    EXPECT_TRUE(has("beam                    16"));
    EXPECT_TRUE(has("joy_deadzone            0.05"));
    EXPECT_TRUE(has("volume                  -32"));
    EXPECT_FALSE(hasKey("prescale"));
    EXPECT_TRUE(has("video                  soft"));
    EXPECT_TRUE(has("ctrlr                   xarcade"));
    EXPECT_TRUE(has("numscreens              0"));
    EXPECT_TRUE(has("frameskip               -1"));
    EXPECT_TRUE(has("samplerate              "));
    EXPECT_TRUE(has("screen                  screen1"));
    EXPECT_TRUE(has("aspect0                 5:4"));
    EXPECT_TRUE(has("resolution1             1280x1024x32@75"));
    EXPECT_TRUE(has("mngwrite                \"/x/clip one.mng\""));
    EXPECT_TRUE(has("snapsize                 640x480"));
    EXPECT_TRUE(has("priority                -15"));
    // The same set is changed and written again, which gives the other end of the volume range and
    // a second renderer.
    o.renderer = Renderer::none;
    o.volume = 32;
    const auto more = linesOf(EmulatorIniText(o, {}, OptionsTarget::Game, "pong"));
    EXPECT_NE(std::find(more.begin(), more.end(), "video                  none"), more.end());
    EXPECT_NE(std::find(more.begin(), more.end(), "volume                  0"), more.end());
}

// A folder typed with a line break, or a game name from a crafted list, would otherwise start a
// line of its own in the file, which the emulator reads as a key of its own.
TEST(EmulatorIniText, LineBreaksInValuesNeverStartALine)
{
    OptionSet o;
    ResetOptions(o);
    EmulatorFolders folders;
    DefaultEmptyFolders(folders, "/front/");
    // The text with harmless values serves as the measure: whatever the values hold, the number of
    // lines must stay the same.
    const std::string plain = EmulatorIniText(o, folders, OptionsTarget::Defaults, "");
    // Holds both characters, a LF in the middle that would begin a cfg_directory line and a CR at
    // the end that would upset the line end.
    folders.rompath = "/srv/roms\ncfg_directory /tmp\r";
    // Needed for the next value to be used at all, since an automatic aspect is written as auto.
    o.screens[0].aspectauto = false;
    o.screens[0].aspectx = "\n";
    const std::string text = EmulatorIniText(o, folders, OptionsTarget::Defaults, "");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(plain.begin(), plain.end(), '\n'));
    // Equal counts catch a CR that came through without a LF, which the comparison of LF counts
    // alone would miss.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), std::count(text.begin(), text.end(), '\n'));
    // The breaks are removed and not replaced by a space, so the two parts of the folder close up
    // to "/srv/romscfg_directory".
    EXPECT_NE(text.find(" \"/srv/romscfg_directory /tmp\"\r\n"), std::string::npos);
    // The game name goes into the title line, so it needs the same treatment as the values:
    // "pong\r\n[x]" ends up as "pong[x]".
    const std::string game = EmulatorIniText(o, folders, OptionsTarget::Game, "pong\r\n[x]");
    EXPECT_NE(game.find("### pong[x].ini ###\r\n"), std::string::npos);
}

// keptVideo holds a video value that has no Renderer of its own. The last two rows show the
// effect: Renderer::none alone writes none, while the same renderer with "bgfx" kept writes bgfx.
TEST(EmulatorIniText, RendererAndSoundValuesOfTodaysEmulator)
{
    struct Case
    {
        Renderer renderer;
        std::string kept;
        bool sound;
        std::string_view videoLine;
        std::string_view soundLine;
    };
    const Case cases[] = {
        {Renderer::direct3d, "", true, "video                   auto", "sound                   auto"},
        {Renderer::ddraw, "", false, "video                   opengl", "sound                   none"},
        {Renderer::opengl, "", true, "video                  soft", "sound                   auto"},
        {Renderer::none, "", true, "video                  none", "sound                   auto"},
        {Renderer::none, "bgfx", true, "video                   bgfx", "sound                   auto"},
    };
    for (const auto &c : cases) {
        // Names the row in a failure message, since the same two checks run for every row.
        SCOPED_TRACE(c.videoLine);
        OptionSet o;
        o.renderer = c.renderer;
        o.keptVideo = c.kept;
        o.sound = c.sound;
        const auto lines = linesOf(EmulatorIniText(o, {}, OptionsTarget::Game, "pong"));
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.videoLine), lines.end());
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.soundLine), lines.end());
    }
    // Picking a renderer, a preset or Default ends the kept value.
    OptionSet o;
    o.keptVideo = "bgfx";
    // Goes through setRenderer because that is what clears the kept value. A plain assignment to
    // renderer, as in the loop above, leaves it alone. keptVideo is filled again before each of
    // the next steps, as the step before has emptied it.
    o.setRenderer(Renderer::ddraw);
    EXPECT_EQ(o.keptVideo, "");
    o.keptVideo = "bgfx";
    ApplyPreset(o, 2);
    EXPECT_EQ(o.keptVideo, "");
    o.keptVideo = "bgfx";
    ResetOptions(o);
    EXPECT_EQ(o.keptVideo, "");
}

// A few machines of the emulator's -listxml, in its own shape.
constexpr std::string_view kBiosMachineList = R"xml(<?xml version="1.0"?>
<mame build="0.251">
	<machine name="neogeo" sourcefile="neogeo/neogeo.cpp" isbios="yes">
		<description>Neo-Geo MV-6F</description>
		<biosset name="euro" description="Europe MVS (Ver. 2)"/>
		<biosset name="us" description="US MVS (Ver. 2?)"/>
		<biosset name="japan" description="Japan MVS (Ver. 3)" default="yes"/>
	</machine>
	<machine name="playch10" sourcefile="nintendo/playch10.cpp" isbios="yes">
		<biosset name="dual" description="Dual Monitor &amp; more"/>
		<biosset name="single" description="Single Monitor Version"/>
	</machine>
	<machine name="z80" sourcefile="devices/cpu/z80/z80.cpp" isdevice="yes" runnable="no">
	</machine>
</mame>
)xml";

TEST(BiosLists, TheEmulatorsBiosSetsReplaceTheOldTables)
{
    // z80 lists no biosset and so gets no entry, which leaves two machines out of three.
    const auto sets = ParseBiosSets(kBiosMachineList);
    ASSERT_EQ(sets.size(), 2u);
    const BiosList &neogeo = sets.at("neogeo");
    ASSERT_EQ(neogeo.entries.size(), 3u);
    EXPECT_EQ(neogeo.entries[1], (BiosChoice{"us", "US MVS (Ver. 2?)"}));
    // Counted from 0: japan is the third biosset and the one marked default="yes". playch10 marks
    // none, so its default falls to the first entry, 0.
    EXPECT_EQ(neogeo.defaultIndex, 2);
    // The entity &amp; of the XML has to arrive as a plain "&" in the caption.
    EXPECT_EQ(sets.at("playch10").entries[0].caption, "Dual Monitor & more");
    EXPECT_EQ(sets.at("playch10").defaultIndex, 0);

    OptionSet o;
    o.neogeobios = 2;     // the old table's "us "
    o.playchoicebios = 0; // the old "default"
    o.stvbios = 3;        // not in the list: keeps the old table
    // Choices are stored as positions, so a new list would silently change their meaning: position
    // 2 was "us " in the old table but is japan in the new one. SetBiosLists carries the choice
    // over by value, ignoring the trailing space, and arrives at 1.
    SetBiosLists(o, sets);
    EXPECT_EQ(o.neogeobios, 1) << "the same value in the new list";
    EXPECT_EQ(o.playchoicebios, 0) << "default goes to the emulator's default";
    EXPECT_EQ(o.stvbios, 3);
    // The machine list above has nothing for this slot, so its table must be unchanged; replacing
    // lists is done machine by machine.
    EXPECT_EQ(o.biosLists[1], StandInBiosLists()[1]);

    // The files hold the emulator's names; "default" from an older file is its default entry.
    EXPECT_TRUE(BiosIniText(kBiosIniFiles[0], o).ends_with("bios                    us\r\n"));
    const struct
    {
        std::string_view value;
        int choice;
    } reads[] = {{"default", 2}, {"euro", 0}, {"us ", 1}, {"euro-s1", 1}};
    for (const auto &r : reads) {
        SCOPED_TRACE(r.value);
        TempDir dir;
        // Gives every BIOS file a title but no bios key, so that neogeo.ini, written again
        // afterwards, is the only one with a value to read.
        for (const auto &file : kBiosIniFiles)
            writeFile(dir / std::string(file.fileName), "### x ###\r\n\r\n### Mame CORE misc options ###\r\n");
        writeFile(dir / "neogeo.ini", "### neogeo.c ###\r\n\r\n### Mame CORE misc options ###\r\nbios                    " +
                                           std::string(r.value) + "\r\n");
        // Each row starts from a copy with choice 1 and the new lists. That is why the unlisted
        // "euro-s1" ends at 1, while "default" moves to 2 and "euro" to 0.
        OptionSet read = o;
        ASSERT_TRUE(ReadBiosInis(dir.path().string(), read).ok);
        EXPECT_EQ(read.neogeobios, r.choice); // "euro-s1" is not listed: the choice stays
    }
    // A reset goes to the default entry of the list in use, here 2 for japan, and keeps the list
    // itself.
    ResetOptions(o);
    EXPECT_EQ(o.neogeobios, 2);
    EXPECT_EQ(o.biosLists[0], neogeo);
}

// Trailing zeros go and leading ones stay: 150 gives 1.5, 100 gives 1 with no separator, and 5
// gives 0.05. The case -15 guards the sign, because -15 / 100 is 0 in whole numbers and the minus
// would be lost with it.
TEST(HundredthsText, ShortestFormWithTheSeparatorAsked)
{
    const std::vector<std::tuple<int, char, std::string>> cases = {
        {100, '.', "1"}, {65, '.', "0.65"}, {150, '.', "1.5"}, {1600, '.', "16"}, {5, '.', "0.05"},
        {0, '.', "0"}, {65, ',', "0,65"}, {-15, '.', "-0.15"},
    };
    for (const auto &[level, sep, text] : cases)
        EXPECT_EQ(HundredthsText(level, sep), text) << level;
}

// Empty aspect texts are filled one by one with 4 and 3. A text that is already there stays, so
// the fourth screen, with only "9" given, becomes 4 and 9.
TEST(PrepareOptionsForWrite, FillsAspectsAndNormalisesFrames)
{
    OptionSet o;
    o.screen.aspectauto = false;
    o.screens[3].aspecty = "9";
    // The frame count is text that has to hold a number: "007" is rewritten as "7", and the empty
    // text further down counts as "0".
    o.frames = "007";
    PrepareOptionsForWrite(o);
    EXPECT_EQ(o.screen.aspectx, "4");
    EXPECT_EQ(o.screen.aspecty, "3");
    EXPECT_EQ(o.screens[3].aspectx, "4");
    EXPECT_EQ(o.screens[3].aspecty, "9");
    EXPECT_EQ(o.frames, "7");
    o.frames = "";
    PrepareOptionsForWrite(o);
    EXPECT_EQ(o.frames, "0");
}

// With no machine list set, the values come from the built-in tables, whose "us " and "japan " end
// in a space. The file must carry that space, so the expected text has it before the CR LF.
TEST(BiosIniText, FourLinesEachWithTheChoiceValue)
{
    OptionSet o;
    o.neogeobios = 2;
    EXPECT_EQ(BiosIniText(kBiosIniFiles[0], o),
              "### neogeo.c ###\r\n\r\n### Mame CORE misc options ###\r\nbios                    us \r\n");
    o.neogeobios = 5;
    EXPECT_TRUE(BiosIniText(kBiosIniFiles[0], o).ends_with("bios                    japan \r\n"));
    o.arbios = 2;
    EXPECT_EQ(BiosIniText(kBiosIniFiles[4], o),
              "### arcadia.c ###\r\n\r\n### Mame CORE misc options ###\r\nbios                    tenp211\r\n");
}

TEST_F(EmulatorIniFiles, WriteDefaultsWritesMameIniAndSixBiosFiles)
{
    // The writer does not make this folder; without it the BIOS files fail, as
    // MissingIniFolderFailsAtTheBiosFilesAndSaysWhich shows.
    std::filesystem::create_directories(dir / "ini");
    ResetOptions(options);
    options.playchoicebios = 1;
    // folders is changed by the call: names that were empty come back filled with paths below the
    // front-end folder, while inipath, set in SetUp, stays as it was.
    const auto result = WriteEmulatorIni(ctx(), options, folders);
    ASSERT_TRUE(result.ok) << result.error;
    const std::string text = readFile(dir / "mame.ini");
    EXPECT_TRUE(text.starts_with("### mame.ini ###\r\n"));
    EXPECT_NE(text.find("rompath                 \"" + dir.path().string() + "/roms\"\r\n"), std::string::npos);
    EXPECT_EQ(folders.samplepath, dir.path().string() + "/samples") << "defaulted folders stay for the run";
    for (const auto &file : kBiosIniFiles) {
        const auto lines = linesOf(readFile(dir / "ini" / std::string(file.fileName)));
        // The title, an empty line, the section line and the bios line; linesOf adds no entry for
        // the final line end.
        EXPECT_EQ(lines.size(), 4u) << file.fileName;
    }
    EXPECT_TRUE(readFile(dir / "ini" / "playch10.ini").ends_with("bios                    single\r\n"));
}

TEST_F(EmulatorIniFiles, BadFramesStopsBeforeAnyFileIsTouched)
{
    writeFile(dir / "mame.ini", "old\r\n");
    options.frames = "12a";
    // A frame count that is no number throws, unlike a file that cannot be written, which comes
    // back in the result. The conversion has to happen before the first file is opened, or the old
    // mame.ini would be lost to a bad value.
    EXPECT_THROW(WriteEmulatorIni(ctx(), options, folders), ConversionError);
    EXPECT_EQ(readFile(dir / "mame.ini"), "old\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "ini" / "neogeo.ini"));
}

// mame.ini is written first and the BIOS files after it. A failed result therefore does not mean
// that nothing changed: here mame.ini is already in place when neogeo.ini fails.
TEST_F(EmulatorIniFiles, MissingIniFolderFailsAtTheBiosFilesAndSaysWhich)
{
    folders.inipath = (dir / "nowhere").string();
    const auto result = WriteEmulatorIni(ctx(), options, folders);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("neogeo.ini"), std::string::npos) << result.error;
    EXPECT_TRUE(std::filesystem::exists(dir / "mame.ini"));
}

// The romname of the context gives the file name, so the text lands in ini/pong.ini, and neither
// mame.ini nor the BIOS files are touched.
TEST_F(EmulatorIniFiles, GameTargetWritesOnlyTheGameFile)
{
    std::filesystem::create_directories(dir / "ini");
    options.renderer = Renderer::none;
    options.frames = "2";
    ASSERT_TRUE(WriteEmulatorIni(ctx(OptionsTarget::Game), options, folders).ok);
    const std::string text = readFile(dir / "ini" / "pong.ini");
    // The line end in front ties the match to the start of a line, so a longer key that ends in
    // "video" cannot satisfy it.
    EXPECT_NE(text.find("\r\nvideo                  none\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nseconds_to_run          2\r\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "mame.ini"));
    EXPECT_FALSE(std::filesystem::exists(dir / "ini" / "neogeo.ini"));
}

TEST_F(EmulatorIniFiles, FirstWriteOfARunKeepsTheFoldersOfTheExistingFile)
{
    std::filesystem::create_directories(dir / "ini");
    // One value is quoted and holds two folders, one of them with a space; the other is bare. Both
    // have to survive the write, which puts quotes around each.
    writeFile(dir / "mame.ini", "rompath                 \"/games/roms;/more roms\"\r\ninput_directory         /rec\r\n");
    EmulatorOptions run;
    run.folders.inipath = folders.inipath;
    // This goes through EmulatorOptions, which takes the folders from the existing mame.ini before
    // its first write. Without that step the defaults would replace the folders the user had set.
    // samplepath is not in the file and so still gets its default.
    ASSERT_TRUE(run.write(ctx()).ok);
    const std::string text = readFile(dir / "mame.ini");
    EXPECT_NE(text.find("rompath                 \"/games/roms;/more roms\"\r\n"), std::string::npos);
    EXPECT_NE(text.find("input_directory         \"/rec\"\r\n"), std::string::npos);
    EXPECT_NE(text.find("samplepath              \"" + dir.path().string() + "/samples\"\r\n"), std::string::npos);
}

TEST_F(EmulatorIniFiles, TheEmulatorsSearchListIsNotTheIniFolder)
{
    std::filesystem::create_directories(dir / "ini");
    // Starts with a UTF-8 byte order mark, ends its lines in bare LF and pads its keys to another
    // width, so the reader cannot rely on the layout the writer uses.
    writeFile(dir / "mame.ini", "\xEF\xBB\xBF#\nrompath                   roms\ninipath                   $HOME/.mame;/etc/mame\n");
    EmulatorOptions run;
    run.folders.inipath = folders.inipath;
    const auto written = run.write(ctx());
    ASSERT_TRUE(written.ok) << written.error;
    // The inipath in the file is a list of places to search, not one folder to write to. The
    // folder already set must win, or the BIOS files would go to a path made of the whole list.
    EXPECT_EQ(run.folders.inipath, folders.inipath);
    EXPECT_TRUE(std::filesystem::exists(dir / "ini" / "neogeo.ini"));
    const std::string text = readFile(dir / "mame.ini");
    EXPECT_NE(text.find("inipath                 \"" + folders.inipath + "\"\r\n"), std::string::npos);
    // Other folders are still taken from the file, and a relative one stays relative.
    EXPECT_NE(text.find("rompath                 \"roms\"\r\n"), std::string::npos);
}

// --- round trips ---------------------------------------------------------------------------

OptionSet changedSet()
{
    // Starts with the display lists, because the screen entries below hold positions in them.
    OptionSet o = withDisplays();
    o.renderer = Renderer::opengl;
    o.waitvsync = o.triplebuffer = o.refreshspeed = o.syncmonitor = o.switchres = o.runwin = true;
    o.flipupdown = o.flipleftright = true;
    o.keepaspect = o.throttle = o.stretch = o.ddfilter = o.maxwin = o.autoframeskip = false;
    o.frameskip = 7;
    o.prescale = 3;
    o.directxversion = 0;
    o.numscreens = 3;
    o.rotation = 4;
    o.effect = "scan75";
    o.brightness = 155;
    o.contrast = 50;
    o.gamma = 200;
    o.fullbrightness = 199;
    o.fullcontrast = 101;
    o.fullgamma = 120;
    o.pauzebright = 80;
    // The last three fields are the automatic aspect switch and the two aspect texts. With the
    // switch on, as in the next entry, the texts stay empty and are filled by the write.
    o.screen = {1, 2, 3, false, "5", "4"};
    o.screens[0] = {2, 1, 1, true, "", ""};
    o.screens[3] = {0, 0, 2, false, "9", "7"};
    o.antivector = false;
    o.beam = 1250;
    o.flicker = 33;
    o.sound = o.samples = false;
    o.samplerate = 2;
    o.latency = 3;
    o.volume = 7;
    o.savesound = o.savemng = o.saveavi = true;
    o.soundfile = "/rec/sound.wav";
    o.mngfile = "/rec/movie clip.mng";
    o.avifile = "/rec/a.avi";
    o.controller = 3;
    o.mouse = o.lightgun = o.dual = o.offscreen = o.steadykey = o.multikeyboard = o.multimouse = true;
    o.joystick = true;
    o.deadzone = 45;
    o.saturation = 99;
    o.joystick_axes = 1;
    o.joystick_custom_map = "s8.4s8";
    o.paddle_controller = 1;
    o.adstick_controller = 2;
    o.lightgun_controller = 3;
    o.pedal_controller = 1;
    o.dial_controller = 2;
    o.trackball_controller = 3;
    o.positional_controller = 1;
    o.mouse_controller = 2;
    o.gameinfo = o.cheats = o.artworkcrop = o.errorlog = o.verbose = o.oslog = o.watchdog = true;
    o.updateinpause = o.multithreading = o.autosavestate = o.debug = o.sleep = true;
    o.backdrops = o.overlays = o.bezels = o.readconfig = o.coin_lockout = false;
    o.frames = "30";
    o.highpriority = -7;
    o.speed = 175;
    o.snapshotformat = 3;
    o.snapshotview = 5;
    o.snapshotresolution = 1;
    o.Snapshotcustom = "640x480";
    // The six BIOS choices go to files of their own and never into a game file, so
    // GameFileRoundTrip sets them back to 0.
    o.stvbios = 5;
    o.megaplaybios = 1;
    o.neogeobios = 5;
    o.decocassbios = 1;
    o.arbios = 1;
    o.playchoicebios = 1;
    return o;
}

TEST_F(EmulatorIniFiles, WriteThenReadGivesTheSameSet)
{
    std::filesystem::create_directories(dir / "ini");
    OptionSet reset = withDisplays();
    ResetOptions(reset);
    reset.effect = "none"; // an empty effect is written, and read back, as the effect "none"
    // Two sets and two separators make four rounds in the same folder, each over the files of the
    // round before.
    for (const OptionSet &start : {reset, changedSet()}) {
        for (char sep : {'.', ','}) {
            // The set and the folders are copied because the write fills in aspects, frames and
            // folders. The comparison at the end is with the filled copies.
            OptionSet written = start;
            EmulatorFolders writtenFolders = folders;
            auto c = ctx();
            // Writer and reader share this context. With ',' a brightness of 155 is written as
            // 1,55 and has to be read by the same rule.
            c.decimalSeparator = sep;
            ASSERT_TRUE(WriteEmulatorIni(c, written, writtenFolders).ok);
            OptionSet readBack = withDisplays();
            EmulatorFolders readFolders = writtenFolders;
            // Emptied so that the last check can only hold if rompath really came from the file.
            readFolders.rompath.clear();
            ASSERT_TRUE(ReadEmulatorIni(c, readBack, readFolders).ok);
            EXPECT_EQ(EmulatorIniText(readBack, readFolders, OptionsTarget::Defaults, ""),
                      EmulatorIniText(written, writtenFolders, OptionsTarget::Defaults, ""));
            // "aspect auto" empties the aspect texts that the write had filled; the next write
            // fills them again, and then nothing differs.
            PrepareOptionsForWrite(readBack);
            EXPECT_EQ(readBack, written) << "separator " << sep;
            EXPECT_EQ(readFolders.rompath, writtenFolders.rompath);
        }
    }
}

TEST_F(EmulatorIniFiles, GameFileRoundTrip)
{
    std::filesystem::create_directories(dir / "ini");
    OptionSet written = changedSet();
    // A game file has no BIOS line, so the set read back keeps the choices it was built with. Any
    // other value here would make the final comparison fail.
    written.stvbios = written.megaplaybios = written.neogeobios = 0;
    written.decocassbios = written.arbios = written.playchoicebios = 0;
    ASSERT_TRUE(WriteEmulatorIni(ctx(OptionsTarget::Game), written, folders).ok);
    OptionSet readBack = withDisplays();
    ASSERT_TRUE(ReadEmulatorIni(ctx(OptionsTarget::Game), readBack, folders).ok);
    EXPECT_EQ(EmulatorIniText(readBack, folders, OptionsTarget::Game, "pong"), EmulatorIniText(written, folders, OptionsTarget::Game, "pong"));
    PrepareOptionsForWrite(readBack);
    EXPECT_EQ(readBack, written);
}

// --- reset, presets and the dependent controls ----------------------------------------------

TEST(ResetOptions, ResetValuesAndTheFieldsItKeeps)
{
    // Starts from a set with many changed values, so that a field which the reset passes over
    // shows up as a difference.
    OptionSet o = changedSet();
    ResetOptions(o);
    EXPECT_EQ(o.renderer, Renderer::direct3d);
    EXPECT_FALSE(o.autoframeskip);
    EXPECT_EQ(o.directxversion, 1);
    EXPECT_TRUE(o.joystick);
    // The same numbers as in kResetMameIni: 30 is written as joy_deadzone 0.3, and 85 as
    // joy_saturation 0.85.
    EXPECT_EQ(o.deadzone, 30);
    EXPECT_EQ(o.saturation, 85);
    EXPECT_EQ(o.mouse_controller, 1);
    EXPECT_TRUE(o.sleep);
    EXPECT_EQ(o.highpriority, 0);
    EXPECT_EQ(o.rotation, 0);
    // Emptied by the reset, unlike the effect, the joystick map and the recording names checked
    // below.
    EXPECT_EQ(o.Snapshotcustom, "");
    EXPECT_EQ(o.presets, 0);
    EXPECT_EQ(o.screens[3], ScreenOptions{});
    // The user's own texts and the display lists survive.
    EXPECT_TRUE(o.debug);
    EXPECT_EQ(o.effect, "scan75");
    EXPECT_EQ(o.joystick_custom_map, "s8.4s8");
    EXPECT_EQ(o.soundfile, "/rec/sound.wav");
    EXPECT_EQ(o.mngfile, "/rec/movie clip.mng");
    EXPECT_EQ(o.avifile, "/rec/a.avi");
    EXPECT_EQ(o.displayModes.size(), 2u);
    // Everything else is the reset value.
    OptionSet expected = withDisplays();
    ResetOptions(expected);
    expected.debug = true;
    expected.effect = o.effect;
    expected.joystick_custom_map = o.joystick_custom_map;
    expected.soundfile = o.soundfile;
    expected.mngfile = o.mngfile;
    expected.avifile = o.avifile;
    EXPECT_EQ(o, expected);
}

TEST(ApplyPreset, ChangesItsOptionsAtOnce)
{
    OptionSet o;
    o.renderer = Renderer::none;
    o.frameskip = 4;
    // Preset 2 turns automatic frame skipping on and leaves the fixed value of 4 alone; preset 3,
    // applied to the result, turns it off and sets the fixed value to 0.
    ASSERT_TRUE(ApplyPreset(o, 2));
    EXPECT_EQ(o.samplerate, 3);
    EXPECT_EQ(o.latency, 2);
    EXPECT_EQ(o.renderer, Renderer::direct3d);
    EXPECT_TRUE(o.autoframeskip);
    EXPECT_EQ(o.frameskip, 4);
    ASSERT_TRUE(ApplyPreset(o, 3));
    EXPECT_EQ(o.samplerate, 4);
    EXPECT_TRUE(o.triplebuffer);
    EXPECT_FALSE(o.autoframeskip);
    EXPECT_EQ(o.frameskip, 0);
    EXPECT_EQ(o.presets, 3);
    // A preset number that does not exist is reported by the return value and not by an exception.
    EXPECT_FALSE(ApplyPreset(o, 4));
}

TEST(PresetSetting, StrictNumberRoundTrip)
{
    TempDir dir;
    SettingsStore settings(dir / "kestrune.ini");
    // A missing setting throws instead of counting as preset 0, so a caller has to be ready for
    // the exception when nothing has been stored yet.
    EXPECT_THROW(ReadPresetSetting(settings), ConversionError) << "a missing setting is no number";
    WritePresetSetting(settings, 2);
    EXPECT_EQ(ReadPresetSetting(settings), 2);
    // Writes to the key that ReadPresetSetting uses, past WritePresetSetting, to get a text in
    // there that is no number.
    settings.writeText("kestruneui", "preset", "two");
    EXPECT_THROW(ReadPresetSetting(settings), ConversionError);
}

TEST(UpdateDependentControls, FillsRecordingNamesAndEnablesByTheSwitches)
{
    OptionSet o;
    o.savemng = true;
    o.saveavi = true;
    o.avifile = "/keep.avi";
    o.renderer = Renderer::ddraw;
    o.lightgun = true;
    o.screens[1].aspectauto = false;
    o.Snapshotcustom = "640x480";
    // Does two things: it changes the set it is given and returns which controls are enabled. A
    // recording name is filled in only if its switch is on and the name is empty, so mngfile gets
    // a default, avifile keeps its own and soundfile stays empty.
    const auto controls = UpdateDependentControls(o, "/F/");
    EXPECT_EQ(o.mngfile, "/F/movieclip.mng");
    EXPECT_EQ(o.avifile, "/keep.avi");
    EXPECT_EQ(o.soundfile, "");
    EXPECT_TRUE(controls.mngfile);
    EXPECT_FALSE(controls.soundfile);
    EXPECT_FALSE(controls.ddfilter);
    EXPECT_FALSE(controls.frameskip);
    EXPECT_FALSE(controls.maxwin);
    EXPECT_TRUE(controls.soundOptions);
    EXPECT_TRUE(controls.lightgunOptions);
    EXPECT_FALSE(controls.aspectDefault);
    // Each screen follows its own aspectauto, and only the second one has it off.
    EXPECT_EQ(controls.aspectScreen, (std::array<bool, 4>{false, true, false, false}));
    EXPECT_EQ(o.Snapshotcustom, "") << "an Auto snapshot resolution empties the custom size";
    EXPECT_FALSE(controls.Snapshotcustom);
}

TEST(LoadEmulatorFolders, LaterLinesWinAndQuotesGo)
{
    EmulatorFolders f;
    f.fontpath = "/keep";
    // rompath comes twice, first in quotes and then bare; the later value replaces the earlier
    // one. A key behind "# " is a comment and sets nothing, and fontpath, which has no line, keeps
    // what it had.
    LoadEmulatorFolders({"rompath                 \"/a\"", "cfg_directory           /cfg", "rompath                 /b;/c",
                         "# inipath              <NULL> (not set)", "snapshot_directory      /snap"},
                        f);
    EXPECT_EQ(f.rompath, "/b;/c");
    EXPECT_EQ(f.cfg_directory, "/cfg");
    EXPECT_EQ(f.fontpath, "/keep");
    EXPECT_EQ(f.inipath, "");
    EXPECT_EQ(f.snapshot_directory, "");
}

} // namespace
} // namespace kestrune
