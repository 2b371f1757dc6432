#pragma once

#include <QObject>

class QWidget;

namespace kestrune {

// Switches the tool tips of a widget and everything inside it on and off ("Show Hints"). It eats
// the widgets' tool-tip requests: emptying a tip is not enough, since a tool button whose action
// has no tip shows the action's text instead.
class HintBlocker : public QObject
{
public:
    using QObject::QObject;

    void setHintsShown(QWidget *root, bool shown);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace kestrune
