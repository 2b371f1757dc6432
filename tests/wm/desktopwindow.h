#pragma once

// What the window manager made of a window: its frame as the X server has it, and its title as
// the window manager shows it.

#include <QRect>
#include <QString>
#include <QWidget>

#include <ostream>

// Rectangles as x,y widthxheight in failure messages.
inline void PrintTo(const QRect &r, std::ostream *os)
{
    *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}
inline void PrintTo(const QSize &s, std::ostream *os)
{
    *os << s.width() << 'x' << s.height();
}

namespace kestrune::test {

// Waits until the window is mapped, framed and its geometry has settled: two reads of the
// frame in a row agree after the events in between were handled.
bool waitUntilSettled(QWidget &window);

// The window title the window manager shows (_NET_WM_NAME of the window).
QString shownTitle(const QWidget &window);

} // namespace kestrune::test
