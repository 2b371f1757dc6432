/*
 * Derives the enabled state of the dialog's dependent controls from the option set, filling or
 * clearing the option strings that hang on the same switches. Running it again on its own result
 * changes nothing more.
 */
#include "core/options/dependentcontrols.h"

#include <string>

namespace kestrune {

namespace {

// Folder and name are joined as they are, so frontDir must bring its own separator: "front/" gives
// "front/soundclip.wav". A name already set is kept, and switching the recording off doesn't clear
// it.
bool recordingControl(bool on, std::string &fileName, std::string_view frontDir, std::string_view defaultName)
{
    if (on && fileName.empty())
        fileName = std::string(frontDir) + std::string(defaultName);
    return on;
}

} // namespace

DependentControls UpdateDependentControls(OptionSet &options, std::string_view frontDir)
{
    DependentControls controls;
    controls.soundfile = recordingControl(options.savesound, options.soundfile, frontDir, kSoundClipName);
    controls.mngfile = recordingControl(options.savemng, options.mngfile, frontDir, kMngClipName);
    controls.avifile = recordingControl(options.saveavi, options.avifile, frontDir, kAviClipName);
    controls.ddfilter = options.renderer == Renderer::direct3d;
    controls.frameskip = !options.autoframeskip;
    controls.maxwin = options.runwin;
    controls.soundOptions = options.sound;
    controls.lightgunOptions = options.lightgun;
    controls.aspectDefault = !options.screen.aspectauto;
    for (std::size_t i = 0; i < options.screens.size(); ++i)
        controls.aspectScreen[i] = !options.screens[i].aspectauto;
    if (options.snapshotresolution == 0)
        options.Snapshotcustom.clear();
    controls.Snapshotcustom = options.snapshotresolution != 0;
    return controls;
}

} // namespace kestrune
