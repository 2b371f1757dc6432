#pragma once

#include "core/options/optionset.h"

#include <string>
#include <string_view>

namespace kestrune {

// The labels beside the options dialog's sliders that show the slider's level.
enum class ValueLabel {
    brightscherm,
    contrastscherm,
    gammascherm,
    fullbrightscherm,
    fullcontrastscherm,
    fullgammascherm,
    pausscherm,
    beamscherm,
    deadzonescherm,
    saturationscherm,
    flickerscherm,
    latencyscherm,
    prioritylabel,
    speedlabel,
    volumescherm,
    Count
};

// A level in hundredths as its shortest decimal text: 100 "1", 65 "0.65", 150 "1.5", 5 "0.05".
// Exact integer arithmetic, so no locale and no rounding of the binary fraction takes part.
std::string HundredthsText(int level, char decimalSeparator = '.');

// "0db" at the top of the range, else "-" followed by the attenuation and "db".
std::string VolumeLabelText(int level);

// The text a label shows for the option set's current level.
std::string ValueLabelText(ValueLabel label, const OptionSet &options, char decimalSeparator);

// What a label shows until its slider first moves in a run.
std::string_view ValueLabelInitialText(ValueLabel label);

} // namespace kestrune
