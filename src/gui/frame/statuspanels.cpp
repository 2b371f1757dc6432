/*
 * Measures each panel's candidate texts on a throwaway label dressed like the panel, then pins the
 * panel to the widest result.
 */
#include "gui/frame/statuspanels.h"

#include <QLabel>

#include <algorithm>

namespace kestrune {

void FitStatusPanels(const std::array<QLabel *, 4> &panels, const std::array<QStringList, 4> &texts,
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
        // The least width is the floor: 80 with hints of 70 and 95 gives 95, and an empty text
        // list leaves 80.
        int width = leastWidths[i];
        for (const QString &text : texts[i]) {
            probe.setText(text);
            width = std::max(width, probe.sizeHint().width());
        }
        // This sets minimum and maximum alike, so a later font or language change needs another
        // call.
        panel->setFixedWidth(width);
    }
}

} // namespace kestrune
