#include "gui/frame/hintblocker.h"

#include <QEvent>
#include <QWidget>

namespace kestrune {

void HintBlocker::setHintsShown(QWidget *root, bool shown)
{
    QList<QWidget *> widgets{root};
    widgets += root->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        // Installing twice would put the filter in front once more; removing first keeps one.
        w->removeEventFilter(this);
        if (!shown)
            w->installEventFilter(this);
    }
}

bool HintBlocker::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTip)
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace kestrune
