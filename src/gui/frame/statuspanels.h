#pragma once

#include <QString>

#include <array>

class QLabel;

namespace kestrune {

// The status bar's first four panels hold counts and indicators of a known longest form
// ("Listed : 99999", "Roms : 99999/99999", "INI : N/A", "INP : N/A"). Each gets the width that
// form needs in the panel's own font, and at least its designed width, so that no font cuts a
// count short; the last panel takes the rest of the bar.
void FitStatusPanels(const std::array<QLabel *, 4> &panels, const std::array<QString, 4> &longestTexts,
                     const std::array<int, 4> &leastWidths);

} // namespace kestrune
