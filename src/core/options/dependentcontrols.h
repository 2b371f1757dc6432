#pragma once

#include "core/options/optionset.h"

#include <array>
#include <string_view>

namespace kestrune {

// Which of the options dialog's dependent controls are enabled for an option set.
struct DependentControls
{
    bool soundfile = false;      // with its label wavefile
    bool mngfile = false;        // with Moviefile
    bool avifile = false;        // with movie2file
    bool ddfilter = false;       // with zoomscherm
    bool frameskip = false;
    bool maxwin = false;
    bool soundOptions = false;   // samples, samplerate, sampleratelabel, latency, volume, savesound
    bool lightgunOptions = false; // dual, offscreen
    bool aspectDefault = false;  // aspectx, aspecty, aspectratioscherm
    std::array<bool, 4> aspectScreen{}; // aspectxN, aspectyN, aspectratioschermN
    bool Snapshotcustom = false;

    bool operator==(const DependentControls &) const = default;
};

// The recording file names a switched-on recording falls back to.
inline constexpr std::string_view kSoundClipName = "soundclip.wav";
inline constexpr std::string_view kMngClipName = "movieclip.mng";
inline constexpr std::string_view kAviClipName = "movieclip.avi";

// Brings the set in line with its switches and says what is enabled: a switched-on recording
// with no file name gets the front-end folder followed by its default name, and an "Auto"
// snapshot resolution empties the custom size.
DependentControls UpdateDependentControls(OptionSet &options, std::string_view frontDir);

} // namespace kestrune
