/*
 * Checks what the lines of an emulator ini file leave in an OptionSet and an EmulatorFolders. A
 * table of cases goes through ReadEmulatorIniLines, with a new set and new folders for each row.
 * Two more tests cover values that cannot be converted, which throw and leave the earlier lines
 * applied, and the labels whose texts have to be shown again. The rest work on files in the
 * fixture's directory through ReadEmulatorIni, which takes the ini file first and then, for the
 * defaults but not for a game, the BIOS files.
 */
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

// --- reader: one table of lines and what they leave in the set -----------------------------

struct ReadCase
{
    const char *name;
    std::vector<std::string> lines;
    // May be null. A row uses it where the expected value might already be in the new set, since
    // the check would then pass without the line having been read.
    std::function<void(OptionSet &)> before;
    // Gets both results, the set and the folders, and makes its expectations itself, so a row can
    // test as many fields as its lines touch.
    std::function<void(const OptionSet &, const EmulatorFolders &)> check;
    // The decimal separator handed to context(); a row that leaves it out gets the point.
    char sep = '.';
};

// In the rows about video the words of the ini file and the names of the enum do not match: gdi
// and soft give Renderer::opengl, opengl gives Renderer::ddraw, and auto gives Renderer::direct3d.
// Go by the expected values when adding a row, not by the names.
TEST(ReadEmulatorIniLines, TableOfLines)
{
    // The front-end pads names to 24 columns and the emulator's own file to 26, so both widths
    // occur here. A quoted recording path is cut by position, at index 25, behind the 24 columns
    // and the opening quote. In mngwrite, two blanks and "/home/user/videos/clip.mng" that index
    // falls on the e of videos, which leaves eos/clip.mng.
    const std::vector<ReadCase> cases = {
        {"single blank before the value", {"throttle 1"}, [](OptionSet &o) { o.throttle = false; },
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_TRUE(o.throttle); }},
        {"key alone reads Error and switches off", {"throttle"}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_FALSE(o.throttle); }},
        {"capitalised key is not the key", {"Throttle                1"}, [](OptionSet &o) { o.throttle = false; },
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_FALSE(o.throttle); }},
        {"leading blank passes no test", {" throttle               0"}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_TRUE(o.throttle); }},
        {"commented throttle is ignored", {"# throttle              0"}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_TRUE(o.throttle); }},
        {"commented mngwrite switches the recording off",
         {"# mngwrite              <NULL> (not set)"},
         [](OptionSet &o) { o.savemng = true; o.mngfile = "/old.mng"; },
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_FALSE(o.savemng); EXPECT_EQ(o.mngfile, ""); }},
        {"mngwrite as written gives the path back", {"mngwrite                \"/home/me/my clip.mng\""}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_TRUE(o.savemng); EXPECT_EQ(o.mngfile, "/home/me/my clip.mng"); }},
        {"mngwrite with another padding is cut by column", {"mngwrite  \"/home/user/videos/clip.mng\""}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_EQ(o.mngfile, "eos/clip.mng"); }},
        {"mngwrite with empty quotes takes the default name", {"mngwrite                \"\""}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_EQ(o.mngfile, "/F/movieclip.mng"); }},
        {"another line that holds a recording key's name is not that key's line",
         {"snapsize                aviwrite              <NULL> (not set)", "aviwrite                \"/a.avi\"",
          "wavwrite                \"/x/mngwrite.wav\""}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) {
             // The first line has aviwrite in its value and the last has mngwrite in its path.
             // Neither may touch the other key's fields: a search through the whole line would
             // have switched the recording off or taken the wrong path.
             EXPECT_FALSE(o.savemng); EXPECT_TRUE(o.saveavi); EXPECT_EQ(o.avifile, "/a.avi");
             EXPECT_EQ(o.soundfile, "/x/mngwrite.wav");
         }},
        {"aviwrite and wavwrite follow the same rule",
         {"aviwrite                \"/a.avi\"", "wavwrite                \"\""}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) {
             EXPECT_TRUE(o.saveavi); EXPECT_EQ(o.avifile, "/a.avi");
             // Empty quotes still switch the recording on and take the default name in the
             // front-end's folder.
             EXPECT_TRUE(o.savesound); EXPECT_EQ(o.soundfile, "/F/soundclip.wav");
         }},
        {"point under a point format", {"brightness              1.5"}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_EQ(o.brightness, 150); }},
        {"point under a comma format", {"brightness              1.5"}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_EQ(o.brightness, 150); }, ','},
        {"comma under a comma format", {"brightness              1,5"}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_EQ(o.brightness, 150); }, ','},
        {"level above its range takes the top", {"brightness              3"}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_EQ(o.brightness, 200); }},
        {"level below its range takes the bottom", {"joy_deadzone            -0.5", "beam                    0.2"}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_EQ(o.deadzone, 0); EXPECT_EQ(o.beam, 100); }},
        {"flicker is the number itself, halves to even", {"flicker                 50.5"}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_EQ(o.flicker, 50); }},
        {"hundredths halves to even", {"contrast                1.125", "gamma                   1.375"}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_EQ(o.contrast, 112); EXPECT_EQ(o.gamma, 138); }},
        {"full-screen keys are not taken by the short ones",
         {"full_screen_brightness  0.5", "full_screen_contrast    2", "full_screen_gamma       1.2"}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) {
             // These are hundredths as well: 0.5 is 50, 2 is 200 and 1.2 is 120.
             EXPECT_EQ(o.fullbrightness, 50); EXPECT_EQ(o.fullcontrast, 200); EXPECT_EQ(o.fullgamma, 120);
             // The short keys keep their 100. brightness, contrast and gamma are all contained in
             // the long names, so a search inside the line would have changed these too.
             EXPECT_EQ(o.brightness, 100); EXPECT_EQ(o.contrast, 100); EXPECT_EQ(o.gamma, 100);
         }},
        {"volume -12", {"volume                  -12"}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_EQ(o.volume, 20); }},
        {"aspect with two digits", {"aspect                  16:9"}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) {
             // Both values are read by position, one character each: of 16:9 the first is '1' and
             // the third is ':'. A ratio such as 4:3 gives its two digits this way.
             EXPECT_FALSE(o.screen.aspectauto); EXPECT_EQ(o.screen.aspectx, "1"); EXPECT_EQ(o.screen.aspecty, ":");
         }},
        {"a blank second aspect character is none (the written line would lose it)", {"aspect1                 4: 3"}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) {
             // The third character of "4: 3" is the blank, which counts as no value.
             EXPECT_EQ(o.screens[1].aspectx, "4"); EXPECT_EQ(o.screens[1].aspecty, "");
         }},
        {"a CR left inside a line is no part of its value (the writer never writes it back)",
         {"video                   non\re", "rompath                 \"/srv/\rroms\""}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &f) { EXPECT_EQ(o.renderer, Renderer::none); EXPECT_EQ(f.rompath, "/srv/roms"); }},
        {"aspect auto empties the texts", {"aspect2                 auto"},
         [](OptionSet &o) { o.screens[2].aspectauto = false; o.screens[2].aspectx = "5"; o.screens[2].aspecty = "4"; },
         [](const OptionSet &o, const EmulatorFolders &) {
             // The flag and both texts were set to something else before, so each of the three
             // expectations shows a change made by the line.
             EXPECT_TRUE(o.screens[2].aspectauto); EXPECT_EQ(o.screens[2].aspectx, ""); EXPECT_EQ(o.screens[2].aspecty, "");
         }},
        {"screen values", {"screen                  \\\\.\\DISPLAY1", "screen0                 \\\\.\\DISPLAY5", "screen1                 auto"},
         [](OptionSet &o) { o.screens[1].screenshow = 2; },
         [](const OptionSet &o, const EmulatorFolders &) {
             // The number is a place in the list of displays and not the digit in the name:
             // DISPLAY5 gives 2, and auto gives 0.
             EXPECT_EQ(o.screen.screenshow, 1); EXPECT_EQ(o.screens[0].screenshow, 2); EXPECT_EQ(o.screens[1].screenshow, 0);
         }},
        {"resolution found without regard to case, and not found",
         {"resolution3             1280X1024X32@75", "resolution              800x600x16@60"},
         [](OptionSet &o) { o.screen.ressize = 1; },
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_EQ(o.screens[3].ressize, 2); EXPECT_EQ(o.screen.ressize, 0); }},
        {"view and its numbered twins", {"view                    pixel aspect", "view0                   cocktail", "view1                   tilted"},
         [](OptionSet &o) { o.screens[1].view = 2; },
         [](const OptionSet &o, const EmulatorFolders &) {
             // tilted is not among the views, so view1 falls from 2 to 0 and does not keep its
             // earlier choice.
             EXPECT_EQ(o.screen.view, 2); EXPECT_EQ(o.screens[0].view, 3); EXPECT_EQ(o.screens[1].view, 0);
         }},
        {"video gdi after any padding is Use Software",
         {"video                  gdi"}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_EQ(o.renderer, Renderer::opengl); }},
        {"video with one blank", {"video gdi"}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_EQ(o.renderer, Renderer::opengl); }},
        {"video opengl is Use OpenGL", {"video                   opengl"}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_EQ(o.renderer, Renderer::ddraw); }},
        {"d3dversion and filter", {"d3dversion              10", "filter                  2"},
         [](OptionSet &o) { o.ddfilter = false; },
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_EQ(o.directxversion, 1); EXPECT_TRUE(o.ddfilter); }},
        {"rompath in quotes and without", {"rompath                 \"/roms\""}, nullptr,
         [](const OptionSet &, const EmulatorFolders &f) { EXPECT_EQ(f.rompath, "/roms"); }},
        {"rompath of two folders", {"rompath                 /a;/b"}, nullptr,
         [](const OptionSet &, const EmulatorFolders &f) { EXPECT_EQ(f.rompath, "/a;/b"); }},
        {"invalid indexes leave no selection", {"numscreens              9", "frameskip               -1"}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_EQ(o.numscreens, -1); EXPECT_EQ(o.frameskip, -1); }},
        {"short tests take any line beginning with them", {"logfile 1", "windowed 1", "dual_anything 1"}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_TRUE(o.errorlog); EXPECT_TRUE(o.runwin); EXPECT_TRUE(o.dual); }},
        {"blanks inside a test keep longer keys apart", {"cheatpath               \"/c\"", "debugscript", "mouse_device            joystick"},
         [](OptionSet &o) { o.cheats = true; o.debug = true; },
         [](const OptionSet &o, const EmulatorFolders &) {
             // cheatpath and debugscript begin with cheat and debug. A key without a value
             // switches off, so debug would be false here if debugscript were taken for it.
             // mouse_device sets the controller and leaves the mouse itself alone.
             EXPECT_TRUE(o.cheats); EXPECT_TRUE(o.debug); EXPECT_FALSE(o.mouse); EXPECT_EQ(o.mouse_controller, 2);
         }},
        {"commented ctrlr is the keyboard", {"# ctrlr                 <NULL> (not set)"}, [](OptionSet &o) { o.controller = 3; },
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_EQ(o.controller, 0); }},
        {"ctrlr by name", {"ctrlr                   hotrodse"}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_EQ(o.controller, 2); }},
        {"rotate 0 is None, the ror line refines rotate 1",
         {"rotate                  0"}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_EQ(o.rotation, 3); }},
        {"rotate 1 then autorol", {"rotate                  1", "ror                     0", "autorol                 1"},
         [](OptionSet &o) { o.rotation = 3; },
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_EQ(o.rotation, 5); }},
        {"snapshot lines", {"snapname                 %g/%i", "snapview                 standard", "snapsize                 640x480"}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) {
             // Format and view are stored as places in their lists: %g/%i is 4 and standard is 2.
             EXPECT_EQ(o.snapshotformat, 4); EXPECT_EQ(o.snapshotview, 2);
             // A size sets the choice to 1, and its text is kept beside it.
             EXPECT_EQ(o.snapshotresolution, 1); EXPECT_EQ(o.Snapshotcustom, "640x480");
         }},
        {"prescale above 8 is not read", {"prescale                9"}, [](OptionSet &o) { o.prescale = 2; },
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_EQ(o.prescale, 2); }},
        {"joystick map and devices", {"joystick_map            s8.4s8", "paddle_device           lightgun", "dial_device             wheel"},
         [](OptionSet &o) { o.dial_controller = 1; },
         [](const OptionSet &o, const EmulatorFolders &) {
             // As with the snapshot size, a map given as text sets the choice to 1 and is kept
             // word for word.
             EXPECT_EQ(o.joystick_axes, 1); EXPECT_EQ(o.joystick_custom_map, "s8.4s8");
             // wheel is not a known device, so the 1 set before stays. This differs from an
             // unknown view, which falls back to 0.
             EXPECT_EQ(o.paddle_controller, 3); EXPECT_EQ(o.dial_controller, 1);
         }},
        {"seconds_to_run as text", {"seconds_to_run          12"}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_EQ(o.frames, "12"); }},
        // Today's emulator: its own values and its own file's shapes.
        {"sound none mutes", {"sound                     none"}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_FALSE(o.sound); }},
        {"sound 0 as written before mutes", {"sound                   0"}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_FALSE(o.sound); }},
        {"sound auto or a driver name is on", {"sound                     auto"}, [](OptionSet &o) { o.sound = false; },
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_TRUE(o.sound); }},
        {"sound sdl is on", {"sound                     sdl"}, [](OptionSet &o) { o.sound = false; },
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_TRUE(o.sound); }},
        {"video auto stays automatic", {"video                     auto"}, [](OptionSet &o) { o.renderer = Renderer::none; },
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_EQ(o.renderer, Renderer::direct3d); EXPECT_EQ(o.keptVideo, ""); }},
        {"video soft and none", {"video                  soft"}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_EQ(o.renderer, Renderer::opengl); }},
        {"video d3d and ddraw as written before", {"video                   ddraw"}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_EQ(o.renderer, Renderer::ddraw); }},
        {"an unknown renderer is kept, the button left alone", {"video                     bgfx"},
         [](OptionSet &o) { o.renderer = Renderer::ddraw; },
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_EQ(o.keptVideo, "bgfx"); EXPECT_EQ(o.renderer, Renderer::ddraw); }},
        {"a known renderer after a kept one gives it up", {"video                     accel", "video                     none"}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_EQ(o.keptVideo, ""); EXPECT_EQ(o.renderer, Renderer::none); }},
        {"audiodriver is not the latency", {"audio_latency             3", "audiodriver               auto"}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_EQ(o.latency, 3); }},
        {"the emulator's empty recording lines are off",
         {"mngwrite                  ", "aviwrite                  ", "wavwrite                  "},
         [](OptionSet &o) { o.savemng = o.saveavi = o.savesound = true; o.avifile = "/old.avi"; },
         [](const OptionSet &o, const EmulatorFolders &) {
             // Blanks behind the name mean no recording, and an old path is cleared. Empty quotes,
             // in contrast, switch it on with the default name.
             EXPECT_FALSE(o.savemng); EXPECT_FALSE(o.saveavi); EXPECT_FALSE(o.savesound); EXPECT_EQ(o.avifile, "");
         }},
        {"the emulator's unquoted recording name is taken whole", {"wavwrite                  /tmp/out.wav"}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_TRUE(o.savesound); EXPECT_EQ(o.soundfile, "/tmp/out.wav"); }},
        {"the emulator's empty ctrlr is the keyboard", {"ctrlr                     "}, [](OptionSet &o) { o.controller = 3; },
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_EQ(o.controller, 0); }},
        {"the emulator's joystick_deadzone and joystick_saturation",
         {"joystick_deadzone         0.3", "joystick_saturation       0.85", "joystick_map              auto"}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) {
             // joystick_deadzone fills the same field as the older joy_deadzone: 0.3 becomes 30.
             // The map auto is choice 0.
             EXPECT_EQ(o.deadzone, 30); EXPECT_EQ(o.saturation, 85); EXPECT_EQ(o.joystick_axes, 0);
         }},
    };
    for (const auto &c : cases) {
        // The expectations stand in lambdas of the table, so the row's name is added to a failure
        // message to tell which case it was.
        SCOPED_TRACE(c.name);
        // A new set for each row keeps one case from leaning on another. The rows about screens
        // look names up in a list of displays, so an empty set would not do.
        OptionSet options = withDisplays();
        EmulatorFolders folders;
        if (c.before)
            c.before(options);
        ReadEmulatorIniLines(c.lines, options, folders, context(c.sep));
        c.check(options, folders);
    }
}

// A value that cannot be converted ends the reading with an exception; it is neither skipped nor
// replaced by a default.
TEST(ReadEmulatorIniLines, ConversionErrorsStopAtTheirLine)
{
    // A comma fails under a point format, although a point under a comma format is accepted in the
    // table above. priority has blanks alone, which are no number and do not count as 0.
    // numscreens takes whole numbers, so 1.0 fails, and -1e fails because the text has to be a
    // number to its end.
    const std::vector<std::pair<std::vector<std::string>, char>> bad = {
        {{"brightness              1,5"}, '.'},
        {{"frameskip               two"}, '.'},
        {{"priority                "}, '.'},
        {{"numscreens              1.0"}, '.'},
        {{"volume                  -1e"}, '.'},
        {{"audio_latency           x"}, '.'},
        {{"speed                   fast"}, ','},
    };
    for (const auto &[lines, sep] : bad) {
        SCOPED_TRACE(lines[0]);
        OptionSet options;
        EmulatorFolders folders;
        // The bad line goes between one whose effect has to be seen and one whose effect must not
        // be. Together they show that the reading stops there and takes nothing back.
        std::vector<std::string> file = {"throttle                0"};
        file.insert(file.end(), lines.begin(), lines.end());
        file.push_back("sleep                   1");
        EXPECT_THROW(ReadEmulatorIniLines(file, options, folders, context(sep)), ConversionError);
        EXPECT_FALSE(options.throttle) << "lines before the error are applied";
        EXPECT_FALSE(options.sleep) << "lines after the error are not";
    }
}

TEST(ReadEmulatorIniLines, LabelsNamedByTheirRows)
{
    OptionSet options;
    EmulatorFolders folders;
    std::vector<ValueLabel> labels;
    // The labels are collected in the order of the lines, one for each line here. The pointer is
    // optional; the other tests leave it out.
    ReadEmulatorIniLines({"speed                   1.5", "volume                  0", "priority                -3", "audio_latency           2"},
                         options, folders, context(), &labels);
    EXPECT_EQ(labels, (std::vector<ValueLabel>{ValueLabel::speedlabel, ValueLabel::volumescherm,
                                               ValueLabel::prioritylabel, ValueLabel::latencyscherm}));
    // The factor 1.5 is held in hundredths and shown as a percentage.
    EXPECT_EQ(ValueLabelText(ValueLabel::speedlabel, options, '.'), "150%");
    EXPECT_EQ(ValueLabelText(ValueLabel::volumescherm, options, '.'), "0db");
    EXPECT_EQ(ValueLabelText(ValueLabel::prioritylabel, options, '.'), "-3");
    // The text is made from the set at the time of the call, so a value changed after the reading
    // shows at once. The table above reads volume -12 as 20, and 20 is shown as -12db, which
    // agrees with an offset of 32.
    options.volume = 20;
    EXPECT_EQ(ValueLabelText(ValueLabel::volumescherm, options, '.'), "-12db");
    // Held in hundredths and shown as a fraction with the separator passed in, here the comma.
    options.pauzebright = 65;
    EXPECT_EQ(ValueLabelText(ValueLabel::pausscherm, options, ','), "0,65");
}

// --- reader: files -------------------------------------------------------------------------

TEST_F(EmulatorIniFiles, DefaultsReadThenBiosFiles)
{
    writeFile(dir / "mame.ini", "throttle                0\r\n");
    // The name is written with a blank behind it and must still be found, as entry 2.
    writeBios("us ");
    const auto result = ReadEmulatorIni(ctx(), options, folders);
    ASSERT_TRUE(result.ok) << result.error;
    // Presets stay enabled for the defaults; the game test below expects the opposite.
    EXPECT_TRUE(result.presetsEnabled);
    EXPECT_FALSE(options.throttle);
    EXPECT_EQ(options.neogeobios, 2);
}

TEST_F(EmulatorIniFiles, EmptyFileStillReadsBiosFiles)
{
    // An empty file counts as read, unlike a missing one, so the BIOS files still get their turn.
    writeFile(dir / "mame.ini", "");
    writeBios("japan-s1");
    const OptionSet before = options;
    const auto result = ReadEmulatorIni(ctx(), options, folders);
    ASSERT_TRUE(result.ok);
    // Changing one field in a copy and comparing the whole set shows that the empty file altered
    // nothing else.
    OptionSet expected = before;
    expected.neogeobios = 7;
    EXPECT_EQ(options, expected);
}

TEST_F(EmulatorIniFiles, GameFileReadsNoBiosAndDisablesPresets)
{
    writeFile(dir / "ini" / "pong.ini", "video                  none\r\n");
    // This is written so that the last check means something: the BIOS value could have been read
    // and was not.
    writeBios("asia");
    const auto result = ReadEmulatorIni(ctx(OptionsTarget::Game), options, folders);
    ASSERT_TRUE(result.ok);
    EXPECT_FALSE(result.presetsEnabled);
    EXPECT_EQ(options.renderer, Renderer::none);
    EXPECT_EQ(options.neogeobios, 0);
}

TEST_F(EmulatorIniFiles, ConversionErrorLeavesBiosFilesUnread)
{
    // The bad value stands between two good lines, so the file shows where the reading stopped.
    writeFile(dir / "mame.ini", "sleep                   1\r\nframeskip               x\r\nthrottle                0\r\n");
    writeBios("us");
    EXPECT_THROW(ReadEmulatorIni(ctx(), options, folders), ConversionError);
    // sleep comes before the bad line and is applied, while throttle comes after it and keeps its
    // default. The exception also ends the call before the BIOS files.
    EXPECT_TRUE(options.sleep);
    EXPECT_TRUE(options.throttle);
    EXPECT_EQ(options.neogeobios, 0);
    // Nothing is held open: the file can be replaced at once.
    std::filesystem::remove(dir / "mame.ini");
    EXPECT_FALSE(std::filesystem::exists(dir / "mame.ini"));
}

TEST_F(EmulatorIniFiles, MissingFileIsReportedAndReadsNothing)
{
    writeBios("us");
    const auto result = ReadEmulatorIni(ctx(), options, folders);
    // A missing file is told through the result and not by an exception, unlike a value that
    // cannot be converted.
    EXPECT_FALSE(result.ok);
    // Only the file's name is looked for, so the rest of the message may change freely.
    EXPECT_NE(result.error.find("mame.ini"), std::string::npos);
    // The BIOS file was there to be read, so 0 shows that the call ended at the missing ini file.
    EXPECT_EQ(options.neogeobios, 0);
}

TEST_F(EmulatorIniFiles, GameNameThatIsNoFileNameIsRefused)
{
    auto c = ctx(OptionsTarget::Game);
    // Seen from the ini folder, this name leads one level up to the mame.ini written below.
    c.romname = "../mame";
    writeFile(dir / "mame.ini", "throttle                0\r\n");
    EXPECT_FALSE(ReadEmulatorIni(c, options, folders).ok);
    // That mame.ini would have switched throttle off; as it is still on, the name was refused
    // before its lines were applied.
    EXPECT_TRUE(options.throttle);
}

} // namespace
} // namespace kestrune
