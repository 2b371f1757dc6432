#include "gui/media/videoplayer.h"

#include "core/media/artworklookup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPluginLoader>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <memory>

#if KESTRUNE_HAVE_MULTIMEDIA
#include <QAudioOutput>
#include <QMediaFormat>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QVideoFrame>
#include <QVideoSink>
#endif

namespace kestrune {

#if KESTRUNE_HAVE_MULTIMEDIA

namespace {

// Why a video did not play: QT_LOGGING_RULES="kestrune.video.debug=true" prints it.
Q_LOGGING_CATEGORY(lcVideo, "kestrune.video", QtWarningMsg)

// A video that shows no frame and reports no error in this time is given up: a decoder that
// hangs (GStreamer now and then never answers on a damaged MP4) must not keep the pane from the
// next candidate.
constexpr int kFirstFrameTimeoutMs = 10000;

// The back-end Qt 6.4 picks: QT_MEDIA_BACKEND when set, otherwise the first one found, with
// GStreamer preferred over the FFmpeg preview. It has to load, or Qt ends the program when the
// first player is made.
bool backendLoads()
{
    const QString wanted = qEnvironmentVariable("QT_MEDIA_BACKEND");
    QString chosenFile;
    QString chosenKey;
    for (const QString &dir : QCoreApplication::libraryPaths()) {
        const QFileInfoList files = QDir(dir + QStringLiteral("/multimedia")).entryInfoList(QDir::Files);
        for (const QFileInfo &info : files) {
            const QJsonObject meta = QPluginLoader(info.absoluteFilePath()).metaData();
            if (!meta.value(QStringLiteral("IID")).toString().contains(QStringLiteral("QPlatformMediaPlugin")))
                continue;
            const QJsonArray keys = meta.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray();
            const QString key = keys.isEmpty() ? QString() : keys.first().toString();
            const bool better = wanted.isEmpty() ? chosenFile.isEmpty() || chosenKey == QStringLiteral("ffmpeg")
                                                 : key == wanted && chosenFile.isEmpty();
            if (better) {
                chosenFile = info.absoluteFilePath();
                chosenKey = key;
            }
        }
    }
    if (chosenFile.isEmpty())
        return false;
    QPluginLoader loader(chosenFile);
    return loader.load();
}

} // namespace

// One video in the thread the player gave it. It reports its frames and its failure to the
// player, which drops what comes from a session it has stopped.
class VideoSession : public QObject
{
    Q_OBJECT

public:
    VideoSession(QString file, bool sound, int volume)
        : m_file(std::move(file))
        , m_sound(sound)
        , m_volume(volume)
    {
    }

    // The window's thread sets this while a frame is on its way and clears it once taken, so a
    // busy window gets the newest frame instead of a queue of old ones.
    std::shared_ptr<std::atomic_bool> framePending = std::make_shared<std::atomic_bool>(false);

    void begin()
    {
        m_player = new QMediaPlayer(this);
        m_sink = new QVideoSink(this);
        m_player->setVideoSink(m_sink);
        applySound();
        m_player->setLoops(QMediaPlayer::Infinite);
        connect(m_sink, &QVideoSink::videoFrameChanged, this, &VideoSession::takeFrame);
        connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString &text) {
            // A missing decoder shows as a format error, as an error after the container was
            // read, or as GStreamer's "missing a plug-in" (in the user's language: "Plugin" in
            // German; other wordings count as damage); anything else is a damaged file.
            const bool missing = error == QMediaPlayer::FormatError || m_loaded
                                 || text.contains(QStringLiteral("plug"), Qt::CaseInsensitive);
            qCDebug(lcVideo) << m_file << "error" << error << text;
            fail(missing ? formatName() : QString());
        });
        connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia)
                m_loaded = true;
            else if (status == QMediaPlayer::InvalidMedia)
                fail(QString());
            qCDebug(lcVideo) << m_file << status;
        });
        m_watchdog = new QTimer(this);
        m_watchdog->setSingleShot(true);
        connect(m_watchdog, &QTimer::timeout, this, [this] {
            qCDebug(lcVideo) << m_file << "gave no frame in time";
            fail(QString());
        });
        m_watchdog->start(kFirstFrameTimeoutMs);
        m_player->setSource(QUrl::fromLocalFile(m_file));
        m_player->play();
    }

    // Releases the pipeline (here, where its wait does no harm) and ends the thread.
    void end()
    {
        release();
        thread()->quit();
    }

    void setSound(bool on, int volume)
    {
        m_sound = on;
        m_volume = volume;
        if (m_player)
            applySound();
    }

signals:
    void frame(const QImage &picture);
    void failed(const QString &format);

private:
    void applySound()
    {
        if (!m_sound) {
            // No audio output at all: the pipeline opens no sound device.
            m_player->setAudioOutput(nullptr);
            delete m_audio;
            m_audio = nullptr;
            return;
        }
        if (!m_audio) {
            m_audio = new QAudioOutput(this);
            m_player->setAudioOutput(m_audio);
        }
        m_audio->setVolume(static_cast<float>(std::clamp(m_volume, 0, 100)) / 100.0f);
    }

    void takeFrame(const QVideoFrame &videoFrame)
    {
        if (m_failed || !videoFrame.isValid())
            return;
        if (!m_framed) {
            m_framed = true;
            m_watchdog->stop();
            // A video larger than any artwork would take hundreds of megabytes per frame.
            if (!ArtworkPictureSizeAcceptable(videoFrame.width(), videoFrame.height())) {
                qCDebug(lcVideo) << m_file << "is too large:" << videoFrame.size();
                fail(QString());
                return;
            }
        }
        if (framePending->exchange(true))
            return;
        const QImage picture = videoFrame.toImage();
        if (picture.isNull()) {
            framePending->store(false);
            return;
        }
        emit frame(picture);
    }

    QString formatName() const
    {
        if (m_player) {
            const QVariant codec = m_player->metaData().value(QMediaMetaData::VideoCodec);
            if (codec.isValid()) {
                const auto value = codec.value<QMediaFormat::VideoCodec>();
                if (value != QMediaFormat::VideoCodec::Unspecified)
                    return QMediaFormat::videoCodecName(value);
            }
        }
        return QFileInfo(m_file).suffix().toUpper();
    }

    void fail(const QString &format)
    {
        if (m_failed)
            return;
        m_failed = true;
        if (m_watchdog)
            m_watchdog->stop();
        emit failed(format);
    }

    void release()
    {
        if (m_watchdog)
            m_watchdog->stop();
        m_failed = true;
        delete m_player;
        m_player = nullptr;
        delete m_sink;
        m_sink = nullptr;
        delete m_audio;
        m_audio = nullptr;
    }

    QString m_file;
    bool m_sound = false;
    int m_volume = 100;
    QMediaPlayer *m_player = nullptr;
    QVideoSink *m_sink = nullptr;
    QAudioOutput *m_audio = nullptr;
    QTimer *m_watchdog = nullptr;
    bool m_loaded = false;
    bool m_framed = false;
    bool m_failed = false;
};

#else

class VideoSession : public QObject
{
};

#endif

VideoPlayer::VideoPlayer(QObject *parent)
    : QObject(parent)
{
}

VideoPlayer::~VideoPlayer()
{
    stop();
    for (const QPointer<QThread> &thread : m_threads) {
        if (thread)
            thread->wait(5000);
    }
}

bool VideoPlayer::built()
{
    return KESTRUNE_HAVE_MULTIMEDIA != 0;
}

bool VideoPlayer::available()
{
#if KESTRUNE_HAVE_MULTIMEDIA
    static const bool present = backendLoads();
    return present;
#else
    return false;
#endif
}

void VideoPlayer::play(const QString &file)
{
    stop();
    m_file = file;
    m_frames = 0;
#if KESTRUNE_HAVE_MULTIMEDIA
    if (available()) {
        auto *thread = new QThread;
        thread->setObjectName(QStringLiteral("video"));
        auto *session = new VideoSession(file, m_sound, m_volume);
        session->moveToThread(thread);
        connect(thread, &QThread::started, session, &VideoSession::begin);
        // The session and its thread go once the thread has ended.
        connect(thread, &QThread::finished, session, &QObject::deleteLater);
        connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        const std::shared_ptr<std::atomic_bool> pending = session->framePending;
        connect(session, &VideoSession::frame, this, [this, session, pending](const QImage &picture) {
            pending->store(false);
            if (session != m_session)
                return;
            ++m_frames;
            emit frameReady(picture);
        });
        connect(session, &VideoSession::failed, this,
                [this, session](const QString &format) { sessionFailed(session, format); });
        m_session = session;
        m_threads.removeAll(nullptr);
        m_threads.append(thread);
        thread->start();
        return;
    }
#endif
    // Nothing can play it: the caller hears so after this call, as it would from a session.
    QTimer::singleShot(0, this, [this, file] {
        if (m_file == file && !m_session) {
            m_file.clear();
            emit failed(file, QString());
        }
    });
}

void VideoPlayer::stop()
{
    m_file.clear();
    m_frames = 0;
    if (!m_session)
        return;
#if KESTRUNE_HAVE_MULTIMEDIA
    VideoSession *session = m_session;
    m_session = nullptr;
    session->disconnect(this);
    QMetaObject::invokeMethod(session, &VideoSession::end, Qt::QueuedConnection);
#endif
}

void VideoPlayer::setSound(bool on, int volume)
{
    m_sound = on;
    m_volume = volume;
#if KESTRUNE_HAVE_MULTIMEDIA
    if (m_session) {
        VideoSession *session = m_session;
        QMetaObject::invokeMethod(session, [session, on, volume] { session->setSound(on, volume); }, Qt::QueuedConnection);
    }
#endif
}

void VideoPlayer::sessionFailed(VideoSession *session, const QString &format)
{
    if (session != m_session)
        return;
    const QString file = m_file;
    stop();
    emit failed(file, format);
}

} // namespace kestrune

#include "videoplayer.moc"
