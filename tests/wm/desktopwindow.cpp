/*
 * Reads what the window manager set on a window by running the external xprop program and matching
 * its text output. Frame margins and title both come through that one query; the rectangle with
 * frame is the widget's geometry grown by the margins. The waiting function polls these same
 * reads, so a failed query looks like an answer not yet given.
 */
#include "desktopwindow.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace kestrune::test {

namespace {

QString property(const QWidget &window, const char *name)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window.winId()), QStringLiteral("-notype"),
                                          QString::fromLatin1(name)});
    // A missing program or a timeout ends as an empty string, which matches neither pattern below.
    if (!xprop.waitForFinished(10000))
        return {};
    return QString::fromUtf8(xprop.readAllStandardOutput());
}

} // namespace

std::optional<QMargins> frameExtents(const QWidget &window)
{
    // _NET_FRAME_EXTENTS = left, right, top, bottom
    const auto match = QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"))
                           .match(property(window, "_NET_FRAME_EXTENTS"));
    if (!match.hasMatch())
        return std::nullopt;
    // QMargins takes left, top, right, bottom, so captures 2 and 3 swap: "1, 2, 20, 3" becomes
    // QMargins(1, 20, 2, 3).
    return QMargins(match.captured(1).toInt(), match.captured(3).toInt(), match.captured(2).toInt(), match.captured(4).toInt());
}

QRect desktopFrame(const QWidget &window)
{
    return window.geometry().marginsAdded(frameExtents(window).value_or(QMargins()));
}

bool waitUntilSettled(QWidget &window, bool framed)
{
    if (!QTest::qWaitForWindowExposed(&window, 10000))
        return false;
    const auto frameKnown = [&] {
        const auto extents = frameExtents(window);
        // Zero margins count as an answer unless a frame is required, as for a full-screen window.
        return extents && (!framed || !extents->isNull());
    };
    if (!QTest::qWaitFor(frameKnown, 10000))
        return false;
    // The window manager answers the map, the frame and the state changes in turn; the
    // geometry is settled once nothing has moved for a few rounds of events.
    QRect last = desktopFrame(window);
    int still = 0;
    for (int i = 0; i < 200 && still < 4; ++i) {
        QTest::qWait(25);
        const QRect now = desktopFrame(window);
        // One differing read restarts the count at 0.
        still = now == last ? still + 1 : 0;
        last = now;
    }
    return still >= 4;
}

QString shownTitle(const QWidget &window)
{
    // _NET_WM_NAME = "text"
    const auto match = QRegularExpression(QStringLiteral("= \"(.*)\"")).match(property(window, "_NET_WM_NAME"));
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace kestrune::test
