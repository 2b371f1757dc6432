/*
 * Puts an option set back to its default values or applies one of the machine presets, changing
 * the caller's set in place.
 */
#include "core/options/optionset.h"

#include "core/options/biosinifiles.h"

#include <utility>

namespace kestrune {

void ResetOptions(OptionSet &options)
{
    // Starts from the member initialisers in OptionSet; the assignments below cover the fields
    // whose reset value differs, such as deadzone, 30 instead of 10.
    OptionSet reset;
    reset.autoframeskip = false;
    reset.directxversion = 1;
    reset.joystick = true;
    reset.deadzone = 30;
    reset.saturation = 85;
    reset.mouse_controller = 1;
    reset.sleep = true;
    reset.highpriority = 0;

    reset.debug = options.debug;
    reset.effect = std::move(options.effect);
    reset.joystick_custom_map = std::move(options.joystick_custom_map);
    reset.soundfile = std::move(options.soundfile);
    reset.mngfile = std::move(options.mngfile);
    reset.avifile = std::move(options.avifile);
    reset.screenAdapters = std::move(options.screenAdapters);
    reset.displayModes = std::move(options.displayModes);
    reset.biosLists = std::move(options.biosLists);
    // Runs after the lists have been moved into reset, since defaultIndex is read from there.
    for (std::size_t i = 0; i < kBiosSystemCount; ++i)
        kBiosIniFiles[i].setChoice(reset, reset.biosLists[i].defaultIndex);
    options = std::move(reset);
}

bool ApplyPreset(OptionSet &options, int preset)
{
    if (preset < 0 || preset > 3)
        return false;
    options.presets = preset;
    if (preset == 0)
        return true;
    // The three machines differ in sample rate, latency and how hard they may be pushed.
    static constexpr int sampleRate[] = {0, 0, 3, 4};
    // Entry 0 is never read, as preset 0 has already returned. Preset 2 picks sample rate index 3,
    // "44100", and latency 2.
    static constexpr int latency[] = {0, 3, 2, 1};
    options.samplerate = sampleRate[preset];
    options.latency = latency[preset];
    options.setRenderer(Renderer::direct3d);
    options.waitvsync = false;
    options.triplebuffer = preset == 3;
    options.throttle = true;
    options.autoframeskip = preset != 3;
    // Presets 1 and 2 leave the frameskip choice as it was.
    if (preset == 3)
        options.frameskip = 0;
    return true;
}

} // namespace kestrune
