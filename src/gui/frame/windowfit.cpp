#include "gui/frame/windowfit.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

namespace kestrune {

void FitWindowToTexts(QWidget *window, QSize designSize)
{
    // Texts set just before count: every layout measures its widgets again.
    if (QLayout *layout = window->layout())
        layout->activate();
    QSize size = window->sizeHint().expandedTo(window->minimumSizeHint()).expandedTo(designSize);
    if (const QScreen *on = window->screen() ? window->screen() : QGuiApplication::primaryScreen()) {
        // Room for the window manager's frame around it.
        const QSize room = on->availableGeometry().size() - QSize(16, 48);
        size = size.boundedTo(room.expandedTo(designSize));
    }
    window->resize(size);
}

} // namespace kestrune
