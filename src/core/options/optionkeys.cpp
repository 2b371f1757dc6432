/*
 * Ties the controls of the options dialog to the ini keys they write, through one constant table
 * that both lookups walk from top to bottom. One direction turns a control's name into its key;
 * the other asks the installed emulator about each key in turn and collects the controls whose key
 * it refuses. Nothing is stored between calls, and the results are views of the table's string
 * literals, so they stay valid for the whole run.
 */
#include "core/options/optionkeys.h"

#include <array>
#include <utility>

namespace kestrune {

namespace {

using FieldKey = std::pair<std::string_view, std::string_view>;

// Each pair holds the control's name first and the ini key second; many pairs differ, as latency
// does from audio_latency. The array's size is deduced from the rows, so a new row needs no count
// changed. Row order matters, because FieldsNotTaken reports controls in the order found here. A
// control without a row gets an empty key from IniKeyOfField and is never reported as not taken.
constexpr std::array kFieldKeys{
    FieldKey{"waitvsync", "waitvsync"}, FieldKey{"triplebuffer", "triplebuffer"}, FieldKey{"refreshspeed", "refreshspeed"},
    FieldKey{"syncmonitor", "syncrefresh"}, FieldKey{"switchres", "switchres"}, FieldKey{"runwin", "window"},
    FieldKey{"flipupdown", "flipx"}, FieldKey{"flipleftright", "flipy"}, FieldKey{"keepaspect", "keepaspect"},
    FieldKey{"throttle", "throttle"}, FieldKey{"stretch", "hwstretch"}, FieldKey{"ddfilter", "filter"},
    FieldKey{"maxwin", "maximize"}, FieldKey{"autoframeskip", "autoframeskip"}, FieldKey{"frameskip", "frameskip"},
    FieldKey{"prescale", "prescale"}, FieldKey{"directxversion", "d3dversion"}, FieldKey{"numscreens", "numscreens"},
    FieldKey{"rotation", "rotate"}, FieldKey{"effect", "effect"}, FieldKey{"brightness", "brightness"},
    FieldKey{"contrast", "contrast"}, FieldKey{"gamma", "gamma"}, FieldKey{"fullbrightness", "full_screen_brightness"},
    FieldKey{"fullcontrast", "full_screen_contrast"}, FieldKey{"fullgamma", "full_screen_gamma"},
    FieldKey{"pauzebright", "pause_brightness"}, FieldKey{"screenshow", "screen"}, FieldKey{"screenshow0", "screen0"},
    FieldKey{"screenshow1", "screen1"}, FieldKey{"screenshow2", "screen2"}, FieldKey{"screenshow3", "screen3"},
    FieldKey{"ressize", "resolution"}, FieldKey{"ressize0", "resolution0"}, FieldKey{"ressize1", "resolution1"},
    FieldKey{"ressize2", "resolution2"}, FieldKey{"ressize3", "resolution3"}, FieldKey{"view", "view"},
    FieldKey{"view0", "view0"}, FieldKey{"view1", "view1"}, FieldKey{"view2", "view2"}, FieldKey{"view3", "view3"},
    FieldKey{"antivector", "antialias"}, FieldKey{"beam", "beam"}, FieldKey{"flicker", "flicker"},
    FieldKey{"sound", "sound"}, FieldKey{"samples", "samples"}, FieldKey{"samplerate", "samplerate"},
    FieldKey{"latency", "audio_latency"}, FieldKey{"volume", "volume"}, FieldKey{"savesound", "wavwrite"},
    FieldKey{"savemng", "mngwrite"}, FieldKey{"saveavi", "aviwrite"}, FieldKey{"controller", "ctrlr"},
    FieldKey{"mouse", "mouse"}, FieldKey{"lightgun", "lightgun"}, FieldKey{"dual", "dual_lightgun"},
    FieldKey{"offscreen", "offscreen_reload"}, FieldKey{"steadykey", "steadykey"},
    FieldKey{"multikeyboard", "multikeyboard"}, FieldKey{"multimouse", "multimouse"}, FieldKey{"joystick", "joystick"},
    FieldKey{"deadzone", "joy_deadzone"}, FieldKey{"saturation", "joy_saturation"},
    FieldKey{"joystick_axes", "joystick_map"}, FieldKey{"paddle_controller", "paddle_device"},
    FieldKey{"adstick_controller", "adstick_device"}, FieldKey{"lightgun_controller", "lightgun_device"},
    FieldKey{"pedal_controller", "pedal_device"}, FieldKey{"dial_controller", "dial_device"},
    FieldKey{"trackball_controller", "trackball_device"}, FieldKey{"positional_controller", "positional_device"},
    FieldKey{"mouse_controller", "mouse_device"}, FieldKey{"gameinfo", "skip_gameinfo"}, FieldKey{"cheats", "cheat"},
    FieldKey{"artworkcrop", "artwork_crop"}, FieldKey{"errorlog", "log"}, FieldKey{"verbose", "verbose"},
    FieldKey{"oslog", "oslog"}, FieldKey{"watchdog", "watchdog"}, FieldKey{"updateinpause", "update_in_pause"},
    FieldKey{"multithreading", "multithreading"}, FieldKey{"autosavestate", "autosave"}, FieldKey{"debug", "debug"},
    FieldKey{"sleep", "sleep"}, FieldKey{"backdrops", "use_backdrops"}, FieldKey{"overlays", "use_overlays"},
    FieldKey{"bezels", "use_bezels"}, FieldKey{"readconfig", "readconfig"}, FieldKey{"coin_lockout", "coin_lockout"},
    FieldKey{"frames", "seconds_to_run"}, FieldKey{"highpriority", "priority"}, FieldKey{"speed", "speed"},
    FieldKey{"snapshotformat", "snapname"}, FieldKey{"snapshotview", "snapview"},
    FieldKey{"snapshotresolution", "snapsize"},
};

} // namespace

// Compares names exactly, case included, and stops at the first match: "deadzone" gives
// "joy_deadzone", while "Deadzone" gives an empty view.
std::string_view IniKeyOfField(std::string_view field)
{
    for (const auto &[name, key] : kFieldKeys)
        if (name == field)
            return key;
    // The renderer control ends here, for example, since it has no row; callers have to test for
    // empty before using the result as a key.
    return {};
}

// An empty result has two meanings: the emulator takes every key in the table, or nothing is known
// of it. A caller that must tell them apart has to ask known() itself.
std::vector<std::string_view> FieldsNotTaken(const EmulatorInstallation &installation)
{
    std::vector<std::string_view> fields;
    // This test comes before the loop so that an emulator not yet asked does not have its missing
    // answers counted as refused keys.
    if (!installation.known())
        return fields;
    for (const auto &[field, key] : kFieldKeys) {
        // The beam width is written as today's range (beam_width_min and _max) where the
        // emulator has no beam key.
        if (key == "beam" && installation.takes("beam_width_min"))
            continue;
        // The field is stored rather than the key, because the two can differ: a refused "ctrlr"
        // is reported as "controller".
        if (!installation.takes(key))
            fields.push_back(field);
    }
    return fields;
}

} // namespace kestrune
