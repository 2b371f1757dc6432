#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// Which emulator ini file the options belong to: the defaults in mame.ini, or one game's file.
enum class OptionsTarget : std::uint8_t { Defaults = 1, Game = 2 };

// A slider's level: whatever is stored is held within [Min, Max], the way a slider control
// refuses positions beyond its ends.
template<int Min, int Max>
class Level
{
public:
    static constexpr int minimum = Min;
    static constexpr int maximum = Max;

    constexpr Level(int value = Min) : m_value(clamp(value)) {}
    constexpr Level &operator=(int value)
    {
        m_value = clamp(value);
        return *this;
    }
    constexpr operator int() const { return m_value; }

private:
    static constexpr int clamp(int value) { return value < Min ? Min : (value > Max ? Max : value); }
    int m_value;
};

// A drop-down list's selection over a fixed number of captions: an index, or -1 for no
// selection. An index beyond the captions leaves the list with no selection, as a list box does.
template<int Count>
class Choice
{
public:
    static constexpr int count = Count;

    constexpr Choice(int index = 0) : m_index(valid(index)) {}
    constexpr Choice &operator=(int index)
    {
        m_index = valid(index);
        return *this;
    }
    constexpr operator int() const { return m_index; }

private:
    static constexpr int valid(int index) { return index >= 0 && index < Count ? index : -1; }
    int m_index;
};

// The four radio buttons of "Render System", of which exactly one is on. The names are the
// buttons'; today's emulator knows other renderers, so direct3d is "Automatic" (video auto),
// ddraw "Use OpenGL" (video opengl) and opengl "Use Software" (video soft).
enum class Renderer { direct3d, ddraw, opengl, none };

// One entry of a BIOS list: the value the BIOS file holds and the caption the list shows.
struct BiosChoice
{
    std::string value;
    std::string caption;

    bool operator==(const BiosChoice &) const = default;
};

// The choices of one BIOS system: the names the installed emulator lists for it, or the old
// table standing in when the emulator cannot be asked. defaultIndex is the entry the value
// "default" (and a reset) selects.
struct BiosList
{
    std::vector<BiosChoice> entries;
    int defaultIndex = 0;

    bool operator==(const BiosList &) const = default;
};

// The six BIOS systems in the order of their files: neogeo, stvbios, megatech, decocass,
// ar_bios, playch10.
inline constexpr std::size_t kBiosSystemCount = 6;
using BiosLists = std::array<BiosList, kBiosSystemCount>;

// The old tables: values as the BIOS files have always held them, with their captions.
BiosLists StandInBiosLists();

// One monitor's group of the "Screens" tab (the default screen and screens 0 to 3).
// screenshow: 0 "Auto", then the display adapters; ressize: 0 "Auto", then the display modes.
// Both are indexes into the option set's display lists (-1: no selection).
struct ScreenOptions
{
    int screenshow = 0;
    int ressize = 0;
    Choice<4> view = 0;
    bool aspectauto = true;
    std::string aspectx; // at most one character
    std::string aspecty;

    bool operator==(const ScreenOptions &) const = default;
};

// The values of the emulator options dialog, one field per control, named after the control.
// It lives for the whole run: readings change only the fields their files hold, and the
// writer turns it back into a file.
struct OptionSet
{
    // Display
    Renderer renderer = Renderer::direct3d;
    // A video value that names none of the four buttons (bgfx, accel …), read from a file and
    // written back unchanged until a renderer is picked; empty when a button holds the choice.
    std::string keptVideo;
    bool waitvsync = false;
    bool triplebuffer = false;
    bool refreshspeed = false;
    bool syncmonitor = false;
    bool switchres = false;
    bool runwin = false;
    bool flipupdown = false;
    bool flipleftright = false;
    bool keepaspect = true;
    bool throttle = true;
    bool stretch = true;
    bool ddfilter = true;
    bool maxwin = true;
    bool autoframeskip = true;
    Choice<11> frameskip = 0;
    Choice<11> prescale = 1;
    Choice<2> directxversion = 0;
    Choice<4> numscreens = 0;
    Choice<6> rotation = 0;
    std::string effect;
    Level<50, 200> brightness = 100;
    Level<50, 200> contrast = 100;
    Level<50, 200> gamma = 100;
    Level<50, 200> fullbrightness = 100;
    Level<50, 200> fullcontrast = 100;
    Level<50, 200> fullgamma = 100;
    Level<50, 200> pauzebright = 65;

    // Screens: the default screen (screenshow, ressize, view, aspectauto, aspectx, aspecty) and
    // screens 0 to 3 (the fields ending in the screen's digit).
    ScreenOptions screen;
    std::array<ScreenOptions, 4> screens;

    // Vector
    bool antivector = true;
    Level<100, 1600> beam = 100;
    Level<0, 100> flicker = 0;

    // Sound
    bool sound = true;
    bool samples = true;
    Choice<5> samplerate = 4;
    Level<1, 4> latency = 1;
    Level<0, 32> volume = 32;
    bool savesound = false;
    bool savemng = false;
    bool saveavi = false;
    std::string soundfile;
    std::string mngfile;
    std::string avifile;

    // Input devices
    Choice<5> controller = 0;
    bool mouse = false;
    bool lightgun = false;
    bool dual = false;
    bool offscreen = false;
    bool steadykey = false;
    bool multikeyboard = false;
    bool multimouse = false;
    bool joystick = false;
    Level<0, 100> deadzone = 10;
    Level<0, 100> saturation = 10;
    Choice<2> joystick_axes = 0;
    std::string joystick_custom_map;
    Choice<4> paddle_controller = 0;
    Choice<4> adstick_controller = 0;
    Choice<4> lightgun_controller = 0;
    Choice<4> pedal_controller = 0;
    Choice<4> dial_controller = 0;
    Choice<4> trackball_controller = 0;
    Choice<4> positional_controller = 0;
    Choice<4> mouse_controller = 0;

    // Misc
    bool gameinfo = false;
    bool cheats = false;
    bool artworkcrop = false;
    bool errorlog = false;
    bool verbose = false;
    bool oslog = false;
    bool watchdog = false;
    bool updateinpause = false;
    bool multithreading = false;
    bool autosavestate = false;
    bool debug = false;
    bool sleep = false;
    bool backdrops = true;
    bool overlays = true;
    bool bezels = true;
    bool readconfig = true;
    bool coin_lockout = true;
    std::string frames = "0"; // "Seconds to Run", digits only
    Level<-15, 1> highpriority = -15;
    Level<0, 200> speed = 100;
    Choice<5> snapshotformat = 1;
    Choice<6> snapshotview = 1;
    Choice<2> snapshotresolution = 0;
    std::string Snapshotcustom; // width and height

    // Bios: indexes into the BIOS lists below (-1: no selection).
    int stvbios = 0;
    int megaplaybios = 0;
    int neogeobios = 0;
    int decocassbios = 0;
    int arbios = 0;
    int playchoicebios = 0;
    BiosLists biosLists = StandInBiosLists();

    // The entries behind "Auto" in the screen lists (display adapters) and the resolution lists
    // (display modes), filled once per run by the display enumeration. A reset keeps them.
    std::vector<std::string> screenAdapters;
    std::vector<std::string> displayModes;

    // The options dialog's preset box; a reset selects "Option Presets".
    int presets = 0;

    // Picks a renderer button; a kept video value is given up.
    void setRenderer(Renderer picked)
    {
        renderer = picked;
        keptVideo.clear();
    }

    // The per-screen group by number: -1 the default screen, 0 to 3 the numbered screens.
    ScreenOptions &screenGroup(int number) { return number < 0 ? screen : screens[static_cast<std::size_t>(number)]; }
    const ScreenOptions &screenGroup(int number) const { return number < 0 ? screen : screens[static_cast<std::size_t>(number)]; }

    bool operator==(const OptionSet &) const = default;
};

// The captions of the renderer buttons and of the fixed choices, index 0 first.
inline constexpr std::array<std::string_view, 4> kRendererCaptions{"Automatic", "Use OpenGL", "Use Software", "None"};
// What each button writes as the video value, and the old values read as the same button.
inline constexpr std::array<std::string_view, 4> kRendererValues{"auto", "opengl", "soft", "none"};
inline constexpr std::array<std::string_view, 4> kOldRendererValues{"d3d", "ddraw", "gdi", "none"};
inline constexpr std::array<std::string_view, 5> kSampleRateCaptions{"11025", "22050", "24000", "44100", "48000"};
inline constexpr std::array<std::string_view, 4> kDeviceCaptions{"Keyboard", "Mouse", "Joystick", "Lightgun"};
inline constexpr std::array<std::string_view, 4> kViewCaptions{"Auto", "Standard", "Pixel Aspect", "Cocktail"};
// What the screen entries write: "Auto", then the first and the second display as the
// emulator names them on this platform (screen0, screen1). The older Windows names are still
// read as the same entries.
inline constexpr std::array<std::string_view, 3> kScreenValues{"auto", "screen0", "screen1"};
inline constexpr std::array<std::string_view, 3> kOldScreenValues{"auto", "\\\\.\\DISPLAY1", "\\\\.\\DISPLAY2"};
// The largest pre-scale factor the emulator takes; the choices end there.
inline constexpr int kMaxPrescale = 8;
inline constexpr std::array<std::string_view, 4> kPresetCaptions{"Option Presets", "Pentium 2 or lower",
                                                                 "Pentium 3/AMD Athlon", "Pentium 4/AMD 2000+ XP"};

// Sets every field to its "Default" value. debug, effect, joystick_custom_map and the three
// recording file names are the user's own and stay; so do the display and BIOS lists. The
// BIOS choices go to each list's default entry.
void ResetOptions(OptionSet &options);

// Applies preset 1 to 3 of the presets box ("Pentium 2 or lower" …) and selects it; 0 only
// selects "Option Presets". Returns false for any other index, leaving the set as it was.
bool ApplyPreset(OptionSet &options, int preset);

} // namespace kestrune
