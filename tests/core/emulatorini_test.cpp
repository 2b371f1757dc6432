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
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <sstream>

namespace kestrune {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

// The defaults file a freshly reset option set gives with every folder defaulted below "/F/".
// Kept as the user would read it; the line ends are CR LF in the file.
constexpr std::string_view kResetMameIni = R"(### mame.ini ###

#
# CORE SEARCH PATH OPTIONS
#
readconfig              1

#
# CORE SEARCH PATH OPTIONS
#
rompath                 "/F/roms"
samplepath              "/F/samples"
artpath                 "/F/artwork"
ctrlrpath               "/F/ctrlr"
inipath                 "/F/ini"
fontpath                "/F/font"
cheatpath               "/F/cheat"

#
# CORE OUTPUT DIRECTORY OPTIONS
#
cfg_directory           "/F/cfg"
nvram_directory         "/F/nvram"
memcard_directory       "/F/memcard"
input_directory         "/F/inp"
state_directory         "/F/sta"
snapshot_directory      "/F/snap"
diff_directory          "/F/diff"
comment_directory       comments

#
# CORE STATE/PLAYBACK OPTIONS
#
# state                 <NULL> (not set)
autosave                0
# playback              <NULL> (not set)
# record                <NULL> (not set)
# mngwrite              <NULL> (not set)
# aviwrite              <NULL> (not set)
# wavwrite              <NULL> (not set)
snapname                 %g%i
snapview                 internal
snapsize                 auto

#
# CORE PERFORMANCE OPTIONS
#
autoframeskip           0
frameskip               0
seconds_to_run          0
throttle                1
sleep                   1
speed                   1
refreshspeed            0

#
# CORE ROTATION OPTIONS
#
rotate                  1
ror                     0
rol                     0
autoror                 0
autorol                 0
flipx                   0
flipy                   0

#
# CORE ARTWORK OPTIONS
#
artwork_crop            0
use_backdrops           1
use_overlays            1
use_bezels              1

#
# CORE SCREEN OPTIONS
#
brightness              1
contrast                1
gamma                   1
pause_brightness        0.65

#
# CORE VECTOR OPTIONS
#
antialias               1
beam                    1
flicker                 0

#
# CORE SOUND OPTIONS
#
sound                   auto
samplerate              48000
samples                 1
volume                  0

#
# CORE INPUT OPTIONS
#
coin_lockout            1
# ctrlr                 <NULL> (not set)
mouse                   0
joystick                1
lightgun                0
multikeyboard           0
multimouse              0
offscreen_reload        0
steadykey               0
joystick_map            auto
joy_deadzone            0.3
joy_saturation          0.85

#
# CORE INPUT AUTOMATIC ENABLE OPTIONS
#
paddle_device           keyboard
adstick_device          keyboard
pedal_device            keyboard
dial_device             keyboard
trackball_device        keyboard
lightgun_device         keyboard
positional_device       keyboard
mouse_device            mouse

#
# CORE DEBUGGING OPTIONS
#
log                     0
verbose                 0
update_in_pause         0
debug                   0
debugscript

#
# CORE MISC OPTIONS
#
bios                    default
cheat                   0
skip_gameinfo           0

#
# WINDOWS DEBUGGING OPTIONS
#
oslog                   0
watchdog                0

#
# WINDOWS PERFORMANCE OPTIONS
#
priority                0
multithreading          0

#
# WINDOWS VIDEO OPTIONS
#
video                   auto
numscreens              1
window                  0
maximize                1
keepaspect              1
prescale                1
effect                  none
waitvsync               0
syncrefresh             0

#
# DIRECTDRAW-SPECIFIC OPTIONS
#
hwstretch               1

#
# DIRECT3D-SPECIFIC OPTIONS
#
d3dversion              9
filter                  1

#
# PER-WINDOW VIDEO OPTIONS
#
screen                  auto
aspect                  auto
resolution              auto
view                    auto
screen0                 auto
aspect0                 auto
resolution0             auto
view0                   auto
screen1                 auto
aspect1                 auto
resolution1             auto
view1                   auto
screen2                 auto
aspect2                 auto
resolution2             auto
view2                   auto
screen3                 auto
aspect3                 auto
resolution3             auto
view3                   auto

#
# FULL SCREEN OPTIONS
#
triplebuffer            0
switchres               0
full_screen_brightness  1
full_screen_contrast    1
full_screen_gamma       1

#
# WINDOWS SOUND OPTIONS
#
audio_latency           1

#
# INPUT DEVICE OPTIONS
#
dual_lightgun           0

)";

std::string crlf(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

std::vector<std::string> linesOf(std::string_view text)
{
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in{std::string(text)};
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

OptionSet withDisplays()
{
    OptionSet options;
    options.screenAdapters = {"Primary", "Secondary"};
    options.displayModes = {"1920x1080x32@60", "1280x1024x32@75"};
    return options;
}

OptionsContext context(char sep = '.', OptionsTarget target = OptionsTarget::Defaults)
{
    OptionsContext c;
    c.target = target;
    c.frontDir = "/F/";
    c.romname = "pong";
    c.decimalSeparator = sep;
    return c;
}

// --- reader: one table of lines and what they leave in the set -----------------------------

struct ReadCase
{
    const char *name;
    std::vector<std::string> lines;
    std::function<void(OptionSet &)> before;
    std::function<void(const OptionSet &, const EmulatorFolders &)> check;
    char sep = '.';
};

TEST(ReadEmulatorIniLines, TableOfLines)
{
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
             EXPECT_FALSE(o.savemng); EXPECT_TRUE(o.saveavi); EXPECT_EQ(o.avifile, "/a.avi");
             EXPECT_EQ(o.soundfile, "/x/mngwrite.wav");
         }},
        {"aviwrite and wavwrite follow the same rule",
         {"aviwrite                \"/a.avi\"", "wavwrite                \"\""}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) {
             EXPECT_TRUE(o.saveavi); EXPECT_EQ(o.avifile, "/a.avi");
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
             EXPECT_EQ(o.fullbrightness, 50); EXPECT_EQ(o.fullcontrast, 200); EXPECT_EQ(o.fullgamma, 120);
             EXPECT_EQ(o.brightness, 100); EXPECT_EQ(o.contrast, 100); EXPECT_EQ(o.gamma, 100);
         }},
        {"volume -12", {"volume                  -12"}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_EQ(o.volume, 20); }},
        {"aspect with two digits", {"aspect                  16:9"}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) {
             EXPECT_FALSE(o.screen.aspectauto); EXPECT_EQ(o.screen.aspectx, "1"); EXPECT_EQ(o.screen.aspecty, ":");
         }},
        {"a blank second aspect character is none (the written line would lose it)", {"aspect1                 4: 3"}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) {
             EXPECT_EQ(o.screens[1].aspectx, "4"); EXPECT_EQ(o.screens[1].aspecty, "");
         }},
        {"a CR left inside a line is no part of its value (the writer never writes it back)",
         {"video                   non\re", "rompath                 \"/srv/\rroms\""}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &f) { EXPECT_EQ(o.renderer, Renderer::none); EXPECT_EQ(f.rompath, "/srv/roms"); }},
        {"aspect auto empties the texts", {"aspect2                 auto"},
         [](OptionSet &o) { o.screens[2].aspectauto = false; o.screens[2].aspectx = "5"; o.screens[2].aspecty = "4"; },
         [](const OptionSet &o, const EmulatorFolders &) {
             EXPECT_TRUE(o.screens[2].aspectauto); EXPECT_EQ(o.screens[2].aspectx, ""); EXPECT_EQ(o.screens[2].aspecty, "");
         }},
        {"screen values", {"screen                  \\\\.\\DISPLAY1", "screen0                 \\\\.\\DISPLAY5", "screen1                 auto"},
         [](OptionSet &o) { o.screens[1].screenshow = 2; },
         [](const OptionSet &o, const EmulatorFolders &) {
             EXPECT_EQ(o.screen.screenshow, 1); EXPECT_EQ(o.screens[0].screenshow, 2); EXPECT_EQ(o.screens[1].screenshow, 0);
         }},
        {"resolution found without regard to case, and not found",
         {"resolution3             1280X1024X32@75", "resolution              800x600x16@60"},
         [](OptionSet &o) { o.screen.ressize = 1; },
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_EQ(o.screens[3].ressize, 2); EXPECT_EQ(o.screen.ressize, 0); }},
        {"view and its numbered twins", {"view                    pixel aspect", "view0                   cocktail", "view1                   tilted"},
         [](OptionSet &o) { o.screens[1].view = 2; },
         [](const OptionSet &o, const EmulatorFolders &) {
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
             EXPECT_EQ(o.snapshotformat, 4); EXPECT_EQ(o.snapshotview, 2);
             EXPECT_EQ(o.snapshotresolution, 1); EXPECT_EQ(o.Snapshotcustom, "640x480");
         }},
        {"prescale above 8 is not read", {"prescale                9"}, [](OptionSet &o) { o.prescale = 2; },
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_EQ(o.prescale, 2); }},
        {"joystick map and devices", {"joystick_map            s8.4s8", "paddle_device           lightgun", "dial_device             wheel"},
         [](OptionSet &o) { o.dial_controller = 1; },
         [](const OptionSet &o, const EmulatorFolders &) {
             EXPECT_EQ(o.joystick_axes, 1); EXPECT_EQ(o.joystick_custom_map, "s8.4s8");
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
             EXPECT_FALSE(o.savemng); EXPECT_FALSE(o.saveavi); EXPECT_FALSE(o.savesound); EXPECT_EQ(o.avifile, "");
         }},
        {"the emulator's unquoted recording name is taken whole", {"wavwrite                  /tmp/out.wav"}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_TRUE(o.savesound); EXPECT_EQ(o.soundfile, "/tmp/out.wav"); }},
        {"the emulator's empty ctrlr is the keyboard", {"ctrlr                     "}, [](OptionSet &o) { o.controller = 3; },
         [](const OptionSet &o, const EmulatorFolders &) { EXPECT_EQ(o.controller, 0); }},
        {"the emulator's joystick_deadzone and joystick_saturation",
         {"joystick_deadzone         0.3", "joystick_saturation       0.85", "joystick_map              auto"}, nullptr,
         [](const OptionSet &o, const EmulatorFolders &) {
             EXPECT_EQ(o.deadzone, 30); EXPECT_EQ(o.saturation, 85); EXPECT_EQ(o.joystick_axes, 0);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OptionSet options = withDisplays();
        EmulatorFolders folders;
        if (c.before)
            c.before(options);
        ReadEmulatorIniLines(c.lines, options, folders, context(c.sep));
        c.check(options, folders);
    }
}

TEST(ReadEmulatorIniLines, ConversionErrorsStopAtTheirLine)
{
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
    ReadEmulatorIniLines({"speed                   1.5", "volume                  0", "priority                -3", "audio_latency           2"},
                         options, folders, context(), &labels);
    EXPECT_EQ(labels, (std::vector<ValueLabel>{ValueLabel::speedlabel, ValueLabel::volumescherm,
                                               ValueLabel::prioritylabel, ValueLabel::latencyscherm}));
    EXPECT_EQ(ValueLabelText(ValueLabel::speedlabel, options, '.'), "150%");
    EXPECT_EQ(ValueLabelText(ValueLabel::volumescherm, options, '.'), "0db");
    EXPECT_EQ(ValueLabelText(ValueLabel::prioritylabel, options, '.'), "-3");
    options.volume = 20;
    EXPECT_EQ(ValueLabelText(ValueLabel::volumescherm, options, '.'), "-12db");
    options.pauzebright = 65;
    EXPECT_EQ(ValueLabelText(ValueLabel::pausscherm, options, ','), "0,65");
}

// --- reader: files -------------------------------------------------------------------------

class EmulatorIniFiles : public ::testing::Test
{
protected:
    OptionsContext ctx(OptionsTarget target = OptionsTarget::Defaults) const
    {
        OptionsContext c;
        c.target = target;
        c.frontDir = dir.path().string() + "/";
        c.romname = "pong";
        return c;
    }
    void writeBios(std::string_view neogeoValue)
    {
        for (const auto &file : kBiosIniFiles)
            writeFile(dir / "ini" / std::string(file.fileName), "### x ###\r\n\r\n### Mame CORE misc options ###\r\nbios                    default\r\n");
        writeFile(dir / "ini" / "neogeo.ini", "### neogeo.c ###\r\n\r\n### Mame CORE misc options ###\r\nbios                    " + std::string(neogeoValue) + "\r\n");
    }

    TempDir dir;
    EmulatorFolders folders;
    OptionSet options;

    void SetUp() override { folders.inipath = (dir / "ini").string(); }
};

TEST_F(EmulatorIniFiles, DefaultsReadThenBiosFiles)
{
    writeFile(dir / "mame.ini", "throttle                0\r\n");
    writeBios("us ");
    const auto result = ReadEmulatorIni(ctx(), options, folders);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.presetsEnabled);
    EXPECT_FALSE(options.throttle);
    EXPECT_EQ(options.neogeobios, 2);
}

TEST_F(EmulatorIniFiles, EmptyFileStillReadsBiosFiles)
{
    writeFile(dir / "mame.ini", "");
    writeBios("japan-s1");
    const OptionSet before = options;
    const auto result = ReadEmulatorIni(ctx(), options, folders);
    ASSERT_TRUE(result.ok);
    OptionSet expected = before;
    expected.neogeobios = 7;
    EXPECT_EQ(options, expected);
}

TEST_F(EmulatorIniFiles, GameFileReadsNoBiosAndDisablesPresets)
{
    writeFile(dir / "ini" / "pong.ini", "video                  none\r\n");
    writeBios("asia");
    const auto result = ReadEmulatorIni(ctx(OptionsTarget::Game), options, folders);
    ASSERT_TRUE(result.ok);
    EXPECT_FALSE(result.presetsEnabled);
    EXPECT_EQ(options.renderer, Renderer::none);
    EXPECT_EQ(options.neogeobios, 0);
}

TEST_F(EmulatorIniFiles, ConversionErrorLeavesBiosFilesUnread)
{
    writeFile(dir / "mame.ini", "sleep                   1\r\nframeskip               x\r\nthrottle                0\r\n");
    writeBios("us");
    EXPECT_THROW(ReadEmulatorIni(ctx(), options, folders), ConversionError);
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
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("mame.ini"), std::string::npos);
    EXPECT_EQ(options.neogeobios, 0);
}

TEST_F(EmulatorIniFiles, GameNameThatIsNoFileNameIsRefused)
{
    auto c = ctx(OptionsTarget::Game);
    c.romname = "../mame";
    writeFile(dir / "mame.ini", "throttle                0\r\n");
    EXPECT_FALSE(ReadEmulatorIni(c, options, folders).ok);
    EXPECT_TRUE(options.throttle);
}

// --- writer --------------------------------------------------------------------------------

TEST(EmulatorIniText, ResetSetGivesTheDefaultsFileByteForByte)
{
    OptionSet options;
    ResetOptions(options);
    PrepareOptionsForWrite(options);
    EmulatorFolders folders;
    DefaultEmptyFolders(folders, "/F/");
    EXPECT_EQ(EmulatorIniText(options, folders, OptionsTarget::Defaults, ""), crlf(kResetMameIni));
}

TEST(EmulatorIniText, GameFileHasFramesButNoFoldersAndNoBios)
{
    OptionSet options;
    ResetOptions(options);
    EmulatorFolders folders;
    DefaultEmptyFolders(folders, "/F/");
    const auto lines = linesOf(EmulatorIniText(options, folders, OptionsTarget::Game, "pong"));
    EXPECT_EQ(lines.front(), "### pong.ini ###");
    int titles = 0;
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
    ASSERT_NE(comment, lines.end());
    EXPECT_EQ(*(comment - 1), "#");
    EXPECT_EQ(*(comment - 2), "# CORE OUTPUT DIRECTORY OPTIONS");
}

TEST(EmulatorIniText, ValueShapes)
{
    OptionSet o;
    ResetOptions(o);
    o.pauzebright = 65;
    o.brightness = 150;
    o.beam = 1600;
    o.deadzone = 5;
    o.volume = 0;
    o.prescale = 9;
    o.renderer = Renderer::opengl;
    o.controller = 4;
    o.numscreens = -1;
    o.frameskip = -1;
    o.samplerate = -1;
    o.screen.screenshow = -1;
    o.screens[0].aspectauto = false;
    o.screens[0].aspectx = "5";
    o.screens[0].aspecty = "4";
    o.screens[1].ressize = 2;
    o.displayModes = {"a", "1280x1024x32@75"};
    o.savemng = true;
    o.mngfile = "/x/clip one.mng";
    o.snapshotresolution = 1;
    o.Snapshotcustom = "640x480";
    o.highpriority = -15;
    const auto lines = linesOf(EmulatorIniText(o, {}, OptionsTarget::Game, "pong"));
    const auto has = [&lines](std::string_view line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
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
    const std::string plain = EmulatorIniText(o, folders, OptionsTarget::Defaults, "");
    folders.rompath = "/srv/roms\ncfg_directory /tmp\r";
    o.screens[0].aspectauto = false;
    o.screens[0].aspectx = "\n";
    const std::string text = EmulatorIniText(o, folders, OptionsTarget::Defaults, "");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(plain.begin(), plain.end(), '\n'));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), std::count(text.begin(), text.end(), '\n'));
    EXPECT_NE(text.find(" \"/srv/romscfg_directory /tmp\"\r\n"), std::string::npos);
    const std::string game = EmulatorIniText(o, folders, OptionsTarget::Game, "pong\r\n[x]");
    EXPECT_NE(game.find("### pong[x].ini ###\r\n"), std::string::npos);
}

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
    const auto sets = ParseBiosSets(kBiosMachineList);
    ASSERT_EQ(sets.size(), 2u);
    const BiosList &neogeo = sets.at("neogeo");
    ASSERT_EQ(neogeo.entries.size(), 3u);
    EXPECT_EQ(neogeo.entries[1], (BiosChoice{"us", "US MVS (Ver. 2?)"}));
    EXPECT_EQ(neogeo.defaultIndex, 2);
    EXPECT_EQ(sets.at("playch10").entries[0].caption, "Dual Monitor & more");
    EXPECT_EQ(sets.at("playch10").defaultIndex, 0);

    OptionSet o;
    o.neogeobios = 2;     // the old table's "us "
    o.playchoicebios = 0; // the old "default"
    o.stvbios = 3;        // not in the list: keeps the old table
    SetBiosLists(o, sets);
    EXPECT_EQ(o.neogeobios, 1) << "the same value in the new list";
    EXPECT_EQ(o.playchoicebios, 0) << "default goes to the emulator's default";
    EXPECT_EQ(o.stvbios, 3);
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
        for (const auto &file : kBiosIniFiles)
            writeFile(dir / std::string(file.fileName), "### x ###\r\n\r\n### Mame CORE misc options ###\r\n");
        writeFile(dir / "neogeo.ini", "### neogeo.c ###\r\n\r\n### Mame CORE misc options ###\r\nbios                    " +
                                           std::string(r.value) + "\r\n");
        OptionSet read = o;
        ASSERT_TRUE(ReadBiosInis(dir.path().string(), read).ok);
        EXPECT_EQ(read.neogeobios, r.choice); // "euro-s1" is not listed: the choice stays
    }
    ResetOptions(o);
    EXPECT_EQ(o.neogeobios, 2);
    EXPECT_EQ(o.biosLists[0], neogeo);
}

TEST(HundredthsText, ShortestFormWithTheSeparatorAsked)
{
    const std::vector<std::tuple<int, char, std::string>> cases = {
        {100, '.', "1"}, {65, '.', "0.65"}, {150, '.', "1.5"}, {1600, '.', "16"}, {5, '.', "0.05"},
        {0, '.', "0"}, {65, ',', "0,65"}, {-15, '.', "-0.15"},
    };
    for (const auto &[level, sep, text] : cases)
        EXPECT_EQ(HundredthsText(level, sep), text) << level;
}

TEST(PrepareOptionsForWrite, FillsAspectsAndNormalisesFrames)
{
    OptionSet o;
    o.screen.aspectauto = false;
    o.screens[3].aspecty = "9";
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
    std::filesystem::create_directories(dir / "ini");
    ResetOptions(options);
    options.playchoicebios = 1;
    const auto result = WriteEmulatorIni(ctx(), options, folders);
    ASSERT_TRUE(result.ok) << result.error;
    const std::string text = readFile(dir / "mame.ini");
    EXPECT_TRUE(text.starts_with("### mame.ini ###\r\n"));
    EXPECT_NE(text.find("rompath                 \"" + dir.path().string() + "/roms\"\r\n"), std::string::npos);
    EXPECT_EQ(folders.samplepath, dir.path().string() + "/samples") << "defaulted folders stay for the run";
    for (const auto &file : kBiosIniFiles) {
        const auto lines = linesOf(readFile(dir / "ini" / std::string(file.fileName)));
        EXPECT_EQ(lines.size(), 4u) << file.fileName;
    }
    EXPECT_TRUE(readFile(dir / "ini" / "playch10.ini").ends_with("bios                    single\r\n"));
}

TEST_F(EmulatorIniFiles, BadFramesStopsBeforeAnyFileIsTouched)
{
    writeFile(dir / "mame.ini", "old\r\n");
    options.frames = "12a";
    EXPECT_THROW(WriteEmulatorIni(ctx(), options, folders), ConversionError);
    EXPECT_EQ(readFile(dir / "mame.ini"), "old\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "ini" / "neogeo.ini"));
}

TEST_F(EmulatorIniFiles, MissingIniFolderFailsAtTheBiosFilesAndSaysWhich)
{
    folders.inipath = (dir / "nowhere").string();
    const auto result = WriteEmulatorIni(ctx(), options, folders);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("neogeo.ini"), std::string::npos) << result.error;
    EXPECT_TRUE(std::filesystem::exists(dir / "mame.ini"));
}

TEST_F(EmulatorIniFiles, GameTargetWritesOnlyTheGameFile)
{
    std::filesystem::create_directories(dir / "ini");
    options.renderer = Renderer::none;
    options.frames = "2";
    ASSERT_TRUE(WriteEmulatorIni(ctx(OptionsTarget::Game), options, folders).ok);
    const std::string text = readFile(dir / "ini" / "pong.ini");
    EXPECT_NE(text.find("\r\nvideo                  none\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nseconds_to_run          2\r\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "mame.ini"));
    EXPECT_FALSE(std::filesystem::exists(dir / "ini" / "neogeo.ini"));
}

TEST_F(EmulatorIniFiles, FirstWriteOfARunKeepsTheFoldersOfTheExistingFile)
{
    std::filesystem::create_directories(dir / "ini");
    writeFile(dir / "mame.ini", "rompath                 \"/games/roms;/more roms\"\r\ninput_directory         /rec\r\n");
    EmulatorOptions run;
    run.folders.inipath = folders.inipath;
    ASSERT_TRUE(run.write(ctx()).ok);
    const std::string text = readFile(dir / "mame.ini");
    EXPECT_NE(text.find("rompath                 \"/games/roms;/more roms\"\r\n"), std::string::npos);
    EXPECT_NE(text.find("input_directory         \"/rec\"\r\n"), std::string::npos);
    EXPECT_NE(text.find("samplepath              \"" + dir.path().string() + "/samples\"\r\n"), std::string::npos);
}

TEST_F(EmulatorIniFiles, TheEmulatorsSearchListIsNotTheIniFolder)
{
    std::filesystem::create_directories(dir / "ini");
    writeFile(dir / "mame.ini", "\xEF\xBB\xBF#\nrompath                   roms\ninipath                   $HOME/.mame;/etc/mame\n");
    EmulatorOptions run;
    run.folders.inipath = folders.inipath;
    const auto written = run.write(ctx());
    ASSERT_TRUE(written.ok) << written.error;
    EXPECT_EQ(run.folders.inipath, folders.inipath);
    EXPECT_TRUE(std::filesystem::exists(dir / "ini" / "neogeo.ini"));
    const std::string text = readFile(dir / "mame.ini");
    EXPECT_NE(text.find("inipath                 \"" + folders.inipath + "\"\r\n"), std::string::npos);
    EXPECT_NE(text.find("rompath                 \"roms\"\r\n"), std::string::npos);
}

// --- round trips ---------------------------------------------------------------------------

OptionSet changedSet()
{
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
    for (const OptionSet &start : {reset, changedSet()}) {
        for (char sep : {'.', ','}) {
            OptionSet written = start;
            EmulatorFolders writtenFolders = folders;
            auto c = ctx();
            c.decimalSeparator = sep;
            ASSERT_TRUE(WriteEmulatorIni(c, written, writtenFolders).ok);
            OptionSet readBack = withDisplays();
            EmulatorFolders readFolders = writtenFolders;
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
    OptionSet o = changedSet();
    ResetOptions(o);
    EXPECT_EQ(o.renderer, Renderer::direct3d);
    EXPECT_FALSE(o.autoframeskip);
    EXPECT_EQ(o.directxversion, 1);
    EXPECT_TRUE(o.joystick);
    EXPECT_EQ(o.deadzone, 30);
    EXPECT_EQ(o.saturation, 85);
    EXPECT_EQ(o.mouse_controller, 1);
    EXPECT_TRUE(o.sleep);
    EXPECT_EQ(o.highpriority, 0);
    EXPECT_EQ(o.rotation, 0);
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
    EXPECT_FALSE(ApplyPreset(o, 4));
}

TEST(PresetSetting, StrictNumberRoundTrip)
{
    TempDir dir;
    SettingsStore settings(dir / "kestrune.ini");
    EXPECT_THROW(ReadPresetSetting(settings), ConversionError) << "a missing setting is no number";
    WritePresetSetting(settings, 2);
    EXPECT_EQ(ReadPresetSetting(settings), 2);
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
    EXPECT_EQ(controls.aspectScreen, (std::array<bool, 4>{false, true, false, false}));
    EXPECT_EQ(o.Snapshotcustom, "") << "an Auto snapshot resolution empties the custom size";
    EXPECT_FALSE(controls.Snapshotcustom);
}

TEST(LoadEmulatorFolders, LaterLinesWinAndQuotesGo)
{
    EmulatorFolders f;
    f.fontpath = "/keep";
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
