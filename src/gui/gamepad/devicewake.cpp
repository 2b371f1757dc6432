/*
 * Holds a non-blocking descriptor and a socket notifier for each device file and turns readability
 * into woken(). Notifiers listen only while the object is armed and the rest timer is idle;
 * applyArm() combines the two and must follow a change to either. Outside Unix no file is opened,
 * so coversAll() stays false.
 */
#include "gui/gamepad/devicewake.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <array>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace kestrune {

DeviceWake::DeviceWake(int restMs, QObject *parent)
    : QObject(parent)
    , m_rest(new QTimer(this))
{
    m_rest->setSingleShot(true);
    m_rest->setInterval(restMs);
    connect(m_rest, &QTimer::timeout, this, &DeviceWake::applyArm);
}

DeviceWake::~DeviceWake()
{
    for (Watched &watched : m_watched)
        close(watched);
}

// Going from files A and B to B and C moves B over, opens C and closes A.
void DeviceWake::setFiles(const QStringList &files)
{
    std::vector<Watched> next;
    for (const QString &file : files) {
        const auto kept = std::find_if(m_watched.begin(), m_watched.end(), [&](const Watched &w) {
            return !file.isEmpty() && w.file == file && w.fd >= 0;
        });
        if (kept != m_watched.end()) {
            next.push_back(*kept);
            // The descriptor now belongs to the new entry; left here, the loop below would close
            // it.
            kept->fd = -1;
            kept->notifier = nullptr;
            continue;
        }
        Watched watched{file};
#ifdef Q_OS_UNIX
        // A file the player may not read leaves the pad polled as before.
        if (!file.isEmpty())
            watched.fd = ::open(file.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (watched.fd >= 0) {
            watched.notifier = new QSocketNotifier(watched.fd, QSocketNotifier::Read, this);
            // A new notifier starts enabled; applyArm() decides when it may listen.
            watched.notifier->setEnabled(false);
            // The number is captured, not the entry, because entries move when m_watched is
            // replaced.
            const int fd = watched.fd;
            connect(watched.notifier, &QSocketNotifier::activated, this, [this, fd] {
                const auto found = std::find_if(m_watched.begin(), m_watched.end(),
                                                [fd](const Watched &w) { return w.fd == fd; });
                if (found != m_watched.end())
                    wake(*found);
            });
        }
#endif
        next.push_back(watched);
    }
    for (Watched &watched : m_watched)
        close(watched);
    m_watched = std::move(next);
    applyArm();
}

bool DeviceWake::coversAll() const
{
    // all_of is true for an empty list, so that case is excluded first.
    return !m_watched.empty() && std::all_of(m_watched.begin(), m_watched.end(), [](const Watched &w) { return w.fd >= 0; });
}

void DeviceWake::arm(bool on)
{
    if (on == m_armed)
        return;
    m_armed = on;
    applyArm();
}

void DeviceWake::applyArm()
{
    const bool listen = m_armed && !m_rest->isActive();
    for (Watched &watched : m_watched)
        if (watched.notifier)
            watched.notifier->setEnabled(listen);
}

void DeviceWake::wake(Watched &watched)
{
#ifdef Q_OS_UNIX
    // Only the news that something came counts here: the reader has its own copy of it.
    std::array<char, 1024> discard;
    // Reads until nothing is left, or the notifier would fire again at once after the rest.
    for (;;) {
        const ssize_t got = ::read(watched.fd, discard.data(), discard.size());
        if (got > 0)
            continue;
        if (got < 0 && errno == EINTR)
            continue;
        // End of file or a real error closes the entry, and coversAll() turns false.
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            close(watched);
        break;
    }
#endif
    ++m_wakes;
    // Started before applyArm(), which then silences all the notifiers until the timeout.
    m_rest->start();
    applyArm();
    // Comes last, since a slot may call setFiles() and invalidate the reference.
    emit woken();
}

// The entry stays with fd -1, so closing it twice does no harm and setFiles() tries the file anew.
void DeviceWake::close(Watched &watched)
{
    // Later: this may run inside the notifier's own signal.
    if (watched.notifier) {
        watched.notifier->setEnabled(false);
        watched.notifier->deleteLater();
    }
    watched.notifier = nullptr;
#ifdef Q_OS_UNIX
    if (watched.fd >= 0)
        ::close(watched.fd);
#endif
    watched.fd = -1;
}

} // namespace kestrune
