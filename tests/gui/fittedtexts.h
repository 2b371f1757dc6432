#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace kestrune::test {

// The visible widgets of a window whose text needs more room than the widget has: a caption,
// a check box, a button, a group title or a tab narrower than its text, a wrapped label lower
// than its lines, a drop-down narrower than its longest choice (unless its list opens wider),
// or a widget that reaches past the edge of a parent that does not scroll that way. One line
// per fault: where, what and the room it needs against the room it has.
QStringList cutTexts(QWidget *window);

} // namespace kestrune::test
