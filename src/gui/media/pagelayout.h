#pragma once

class QVBoxLayout;
class QWidget;

namespace kestrune {

// The column a pane tab's page stacks its panes in: made, without margins, when the page has
// no layout yet; null when the page is missing or was given a layout of another kind.
QVBoxLayout *PageLayout(QWidget *page);

} // namespace kestrune
