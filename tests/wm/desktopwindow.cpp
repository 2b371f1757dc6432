#include "desktopwindow.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace kestrune::test {

bool waitUntilSettled(QWidget &window)
{
    if (!QTest::qWaitForWindowExposed(&window, 10000))
        return false;
    // The window manager answers the map, the frame and the state changes in turn; the
    // geometry is settled once nothing has moved for a few rounds of events.
    QRect last = window.frameGeometry();
    QRect lastInner = window.geometry();
    int still = 0;
    for (int i = 0; i < 200 && still < 5; ++i) {
        QTest::qWait(20);
        const QRect now = window.frameGeometry();
        const QRect inner = window.geometry();
        still = now == last && inner == lastInner ? still + 1 : 0;
        last = now;
        lastInner = inner;
    }
    return still >= 5;
}

QString shownTitle(const QWidget &window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window.winId()),
                                          QStringLiteral("-notype"), QStringLiteral("_NET_WM_NAME")});
    if (!xprop.waitForFinished(10000))
        return {};
    // _NET_WM_NAME = "text"
    const QString out = QString::fromUtf8(xprop.readAllStandardOutput());
    const auto match = QRegularExpression(QStringLiteral("= \"(.*)\"")).match(out);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace kestrune::test
