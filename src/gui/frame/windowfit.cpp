#include "gui/frame/windowfit.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>

namespace kestrune {

void FitWindowToTexts(QWidget *window, QSize designSize)
{
    // Texts set just before count: every layout measures its widgets again.
    if (QLayout *layout = window->layout())
        layout->activate();
    QSize size = window->sizeHint().expandedTo(window->minimumSizeHint()).expandedTo(designSize);
    // A tab widget asks for a short tab row (its tabs scroll); the window takes the whole row.
    int widest = size.width();
    for (const QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        if (tabs->window() == window && tabs->isVisibleTo(window))
            widest = std::max(widest, size.width() + tabs->tabBar()->sizeHint().width() + 4 - tabs->sizeHint().width());
    }
    size.setWidth(widest);
    if (const QScreen *on = window->screen() ? window->screen() : QGuiApplication::primaryScreen()) {
        // Room for the window manager's frame around it.
        const QSize room = on->availableGeometry().size() - QSize(16, 48);
        size = size.boundedTo(room.expandedTo(designSize));
    }
    window->resize(size);
}

} // namespace kestrune
