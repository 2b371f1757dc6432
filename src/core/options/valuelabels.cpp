/*
 * Makes the texts shown beside the option sliders. One function picks the field of the option set
 * that belongs to a label and formats it as hundredths, as a plain number, as a percentage or as
 * decibels. The texts shown before a slider moves come from a separate fixed table, which does not
 * look at the option set.
 */
#include "core/options/valuelabels.h"

namespace kestrune {

// The sign is taken off first, so that quotient and remainder are both non-negative: -65 gives
// "-", then 0 and 65, thus "-0.65".
std::string HundredthsText(int level, char decimalSeparator)
{
    std::string text;
    if (level < 0) {
        text += '-';
        level = -level;
    }
    text += std::to_string(level / 100);
    const int fraction = level % 100;
    if (fraction != 0) {
        text += decimalSeparator;
        // The tens digit is written even when it is 0, the last digit only when it is not: 5 gives
        // "0.05", 50 gives "0.5".
        text += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0)
            text += static_cast<char>('0' + fraction % 10);
    }
    return text;
}

std::string VolumeLabelText(int level)
{
    // Levels of 32 and more count as the top; below that each step is one decibel, so 31 gives
    // "-1db" and 0 gives "-32db".
    if (level > 31)
        return "0db";
    return "-" + std::to_string(32 - level) + "db";
}

std::string ValueLabelText(ValueLabel label, const OptionSet &options, char decimalSeparator)
{
    switch (label) {
    case ValueLabel::brightscherm: return HundredthsText(options.brightness, decimalSeparator);
    case ValueLabel::contrastscherm: return HundredthsText(options.contrast, decimalSeparator);
    case ValueLabel::gammascherm: return HundredthsText(options.gamma, decimalSeparator);
    case ValueLabel::fullbrightscherm: return HundredthsText(options.fullbrightness, decimalSeparator);
    case ValueLabel::fullcontrastscherm: return HundredthsText(options.fullcontrast, decimalSeparator);
    case ValueLabel::fullgammascherm: return HundredthsText(options.fullgamma, decimalSeparator);
    case ValueLabel::pausscherm: return HundredthsText(options.pauzebright, decimalSeparator);
    case ValueLabel::beamscherm: return HundredthsText(options.beam, decimalSeparator);
    case ValueLabel::deadzonescherm: return HundredthsText(options.deadzone, decimalSeparator);
    case ValueLabel::saturationscherm: return HundredthsText(options.saturation, decimalSeparator);
    case ValueLabel::flickerscherm: return std::to_string(options.flicker);
    case ValueLabel::latencyscherm: return std::to_string(options.latency);
    case ValueLabel::prioritylabel: return std::to_string(options.highpriority);
    case ValueLabel::speedlabel: return std::to_string(options.speed) + "%";
    case ValueLabel::volumescherm: return VolumeLabelText(options.volume);
    // Count is no label and ends in the empty text below.
    case ValueLabel::Count: break;
    }
    return {};
}

std::string_view ValueLabelInitialText(ValueLabel label)
{
    switch (label) {
    case ValueLabel::brightscherm:
    case ValueLabel::contrastscherm:
    case ValueLabel::gammascherm:
    case ValueLabel::fullbrightscherm:
    case ValueLabel::fullcontrastscherm:
    case ValueLabel::fullgammascherm:
    case ValueLabel::beamscherm: return "1";
    case ValueLabel::pausscherm: return "0.65";
    case ValueLabel::flickerscherm: return "0";
    // The remaining labels, such as speed and volume, start empty. The views returned here refer
    // to literals and stay valid for the whole run.
    default: return {};
    }
}

} // namespace kestrune
