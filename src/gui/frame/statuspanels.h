#pragma once

#include <QStringList>

#include <array>

class QLabel;

namespace kestrune {

// The status bar's first four panels hold counts and indicators of known forms ("Listed :
// 99999", "Roms : 99999/99999", "INI : Yes" or "INI : N/A" in the language shown). Each gets
// the width its widest form needs in the panel's own font, and at least its designed width, so
// that no font or language cuts a count short; the last panel takes the rest of the bar.
void FitStatusPanels(const std::array<QLabel *, 4> &panels, const std::array<QStringList, 4> &texts,
                     const std::array<int, 4> &leastWidths);

} // namespace kestrune
