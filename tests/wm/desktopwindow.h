#pragma once

// What the window manager made of a window: its frame as the window manager announced it, and
// its title as the window manager shows it.

#include <QMargins>
#include <QRect>
#include <QString>
#include <QWidget>

#include <optional>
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

// The frame the window manager put around the window (_NET_FRAME_EXTENTS); nullopt while it has
// not said. Qt's own frame geometry lags behind the window manager and is sometimes a stray
// 1x1 rectangle, so the tests ask the window manager.
std::optional<QMargins> frameExtents(const QWidget &window);

// The window with its frame, on the screen.
QRect desktopFrame(const QWidget &window);

// Waits until the window is mapped, the window manager has announced its frame (a non-empty
// one when framed) and its geometry has settled: several reads in a row agree after the events
// in between were handled.
bool waitUntilSettled(QWidget &window, bool framed = false);

// The window title the window manager shows (_NET_WM_NAME of the window).
QString shownTitle(const QWidget &window);

} // namespace kestrune::test
