#pragma once

#include <QObject>
#include <QStringList>

#include <vector>

class QSocketNotifier;
class QTimer;

namespace kestrune {

// Wakes the program when a controller's device file has something to read, so that a pad left
// alone costs no polling. Each file is opened a second time, beside the reader's own, and only
// drained: the events themselves are read as before. A file that ends or fails (the pad went) is
// closed and no longer covers its pad. After each wake the files rest a while, so that a pad
// streaming reports all the time wakes the program no more often than the quiet poll would.
class DeviceWake : public QObject
{
    Q_OBJECT

public:
    explicit DeviceWake(int restMs, QObject *parent = nullptr);
    ~DeviceWake() override;

    // The controllers' device files, one per controller; an empty one has no file. Files kept
    // from the previous call stay open.
    void setFiles(const QStringList &files);
    // Every controller has an open file, and there is at least one.
    bool coversAll() const;
    // Whether a readable file wakes the program.
    void arm(bool on);
    bool armed() const { return m_armed; }
    // Wakes so far (tests and benchmarks).
    int wakes() const { return m_wakes; }

signals:
    // A file became readable, ended or failed.
    void woken();

private:
    struct Watched
    {
        QString file;
        int fd = -1;
        QSocketNotifier *notifier = nullptr;
    };
    void wake(Watched &watched);
    void close(Watched &watched);
    void applyArm();

    std::vector<Watched> m_watched;
    QTimer *m_rest = nullptr;
    bool m_armed = false;
    int m_wakes = 0;
};

} // namespace kestrune
