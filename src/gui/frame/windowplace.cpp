#include "gui/frame/windowplace.h"

#include <QEvent>
#include <QWidget>

namespace kestrune {

WindowPlace *WindowPlace::keep(QWidget *window)
{
    return new WindowPlace(window);
}

WindowPlace::WindowPlace(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
}

void WindowPlace::centreOn(const QWidget *owner)
{
    if (!owner)
        return;
    // The frame as the window manager drew it last; before the first showing, when no frame is
    // known yet, the owner's frame stands in for it.
    const QWidget *owning = owner->window();
    QRect frame = m_window->frameGeometry();
    QPoint border = m_window->geometry().topLeft() - frame.topLeft();
    if (frame == m_window->geometry()) {
        border = owning->geometry().topLeft() - owning->frameGeometry().topLeft();
        frame.setSize(m_window->size() + owning->frameGeometry().size() - owning->size());
    }
    m_corner = owning->frameGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2) + border;
    restore();
}

bool WindowPlace::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Hide && !m_window->isMinimized())
            m_corner = m_window->geometry().topLeft();
        else if (event->type() == QEvent::Show && m_corner)
            restore();
    }
    return QObject::eventFilter(watched, event);
}

void WindowPlace::restore()
{
    // The inner corner, set as such: the window manager then keeps it and draws its frame
    // around it, where a frame corner would be taken for the inner one.
    m_window->setGeometry(QRect(*m_corner, m_window->size()));
}

} // namespace kestrune
