#include "gui/frame/statuspanels.h"

#include <QLabel>

#include <algorithm>

namespace kestrune {

void FitStatusPanels(const std::array<QLabel *, 4> &panels, const std::array<QString, 4> &longestTexts,
                     const std::array<int, 4> &leastWidths)
{
    for (std::size_t i = 0; i < panels.size(); ++i) {
        QLabel *panel = panels[i];
        // The label's own size hint counts its margins, indent and frame with the text.
        QLabel probe;
        probe.setFont(panel->font());
        probe.setFrameStyle(panel->frameStyle());
        probe.setContentsMargins(panel->contentsMargins());
        probe.setIndent(panel->indent());
        probe.setMargin(panel->margin());
        probe.setText(longestTexts[i]);
        panel->setFixedWidth(std::max(leastWidths[i], probe.sizeHint().width()));
    }
}

} // namespace kestrune
