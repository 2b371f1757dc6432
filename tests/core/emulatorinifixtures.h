/*
 * Supplies expected text, option sets and contexts for tests that compare ini files with text
 * built in memory. Expected text is kept with bare LF and goes through crlf before a byte
 * comparison, while linesOf works the other way and strips the line ends of written text so that
 * single lines can be looked up. Paths come in two kinds: a fixed "/F/", which matches the folders
 * in kResetMameIni, and a temporary folder in EmulatorIniFiles for tests with real files.
 */
#pragma once

// What the emulator ini tests share: the defaults file of a reset set, line helpers, and a
// fixture with a front-end folder of its own.

#include "core/options/biosinifiles.h"
#include "core/options/emulatorfolders.h"
#include "core/options/optionscontext.h"
#include "core/options/optionset.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune::test {

// The defaults file a freshly reset option set gives with every folder defaulted below "/F/".
// Kept as the user would read it; the line ends are CR LF in the file.
inline constexpr std::string_view kResetMameIni = R"(### mame.ini ###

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

// Expects text with bare LF ends. A CR goes in front of each LF without a look at what precedes
// it, so "a\nb" gives "a\r\nb", but text that already has CR LF would come out as CR CR LF.
inline std::string crlf(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Drops one CR from the end of each line, so CR LF and LF text give the same result. "a\r\n\r\n"
// gives "a" and "", since the last line end closes a line and starts no further one; empty text
// gives an empty vector.
inline std::vector<std::string> linesOf(std::string_view text)
{
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in{std::string(text)};
    while (std::getline(in, line)) {
        // The emptiness test comes first because back() on an empty string is undefined, and a
        // blank line in LF text arrives here empty.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// A resolution is stored as a position in displayModes but written by name, so a set that reads a
// file back needs the same lists as the set that wrote it.
inline OptionSet withDisplays()
{
    OptionSet options;
    options.screenAdapters = {"Primary", "Secondary"};
    options.displayModes = {"1920x1080x32@60", "1280x1024x32@75"};
    return options;
}

// frontDir carries its trailing slash because folder names are joined straight to it: "/F/" and
// "roms" give "/F/roms". Nothing is created on disk here.
inline OptionsContext context(char sep = '.', OptionsTarget target = OptionsTarget::Defaults)
{
    OptionsContext c;
    c.target = target;
    c.frontDir = "/F/";
    c.romname = "pong";
    c.decimalSeparator = sep;
    return c;
}

// GoogleTest builds a new fixture object for each test, so the folder, the folder names and the
// option set start afresh and no test sees the files of another.
class EmulatorIniFiles : public ::testing::Test
{
protected:
    // decimalSeparator stays at the default of OptionsContext; a test that needs a comma sets it
    // on the returned copy.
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
        // neogeo.ini is also one of kBiosIniFiles, so this write has to follow the loop, which
        // would otherwise put "default" back over the value asked for.
        writeFile(dir / "ini" / "neogeo.ini", "### neogeo.c ###\r\n\r\n### Mame CORE misc options ###\r\nbios                    " + std::string(neogeoValue) + "\r\n");
    }

    TempDir dir;
    EmulatorFolders folders;
    OptionSet options;

    // Sets only the path. The folder itself does not exist yet, so a test that expects the BIOS or
    // game files to be written has to create it first.
    void SetUp() override { folders.inipath = (dir / "ini").string(); }
};

} // namespace kestrune::test
