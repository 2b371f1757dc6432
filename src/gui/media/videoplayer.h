#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QThread;

namespace kestrune {

class VideoSession;

// Plays one video file at a time through Qt Multimedia, looped, and hands its frames over as
// pictures; the Movie tab's pane draws them as it draws an MNG frame.
//
// Each video runs in a thread of its own. The multimedia back-end of Qt 6.4 blocks the thread
// that stops a playing pipeline for about 300 ms (a second after an error) while its decoder
// waits for that same thread to take a frame; on the window's thread every row change would
// freeze the list that long. A thread per video lets a stopped one wind down on its own while
// the next one starts at once.
//
// Without Qt Multimedia in the build, or without a back-end at run time, nothing plays: play()
// reports the file as failed straight away and the look-up moves on.
class VideoPlayer : public QObject
{
    Q_OBJECT

public:
    explicit VideoPlayer(QObject *parent = nullptr);
    // Stops the video and waits for the threads still winding down.
    ~VideoPlayer() override;

    // Whether this build can play videos at all, and whether a multimedia back-end can be
    // loaded (asked once; Qt 6.4 aborts the program when a player is made without one).
    static bool built();
    static bool available();

    // Starts file, looped; the video shown before stops. Either frameReady follows (again for
    // every next frame) or failed.
    void play(const QString &file);
    // Stops and releases the video; nothing is emitted for it any more.
    void stop();
    bool playing() const { return !m_file.isEmpty(); }
    QString file() const { return m_file; }
    // Sound on (at volume 0–100) or off, for the video playing and the next ones. Off, the
    // video has no audio output at all and leaves the sound device alone.
    void setSound(bool on, int volume);
    bool soundOn() const { return m_sound; }
    // The number of frames handed over for the present video.
    int framesShown() const { return m_frames; }

signals:
    void frameReady(const QImage &frame);
    // file could not be played. unplayableFormat names the format when a decoder for it is
    // missing; it is empty for a damaged file, one that is no video, or one too large to show.
    void failed(const QString &file, const QString &unplayableFormat);

private:
    void sessionFailed(VideoSession *session, const QString &format);

    QPointer<VideoSession> m_session;
    QList<QPointer<QThread>> m_threads;
    QString m_file;
    bool m_sound = false;
    int m_volume = 100;
    int m_frames = 0;
};

} // namespace kestrune
