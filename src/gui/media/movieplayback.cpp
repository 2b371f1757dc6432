/*
 * Walks a list of movie candidates until one of them plays. A new look-up and a failed video both
 * enter the same loop, which continues from a saved index. An MNG is decided on the spot, while a
 * video's outcome arrives later as a signal from the player: a frame puts it in the pane, a
 * failure moves the loop on. When the list runs out, the still picture takes the pane.
 */
#include "gui/media/movieplayback.h"

#include "gui/frame/textcodec.h"
#include "gui/media/moviepane.h"
#include "gui/media/videoplayer.h"

namespace kestrune {

MoviePlayback::MoviePlayback(MoviePane *pane, QObject *parent)
    : QObject(parent)
    , m_pane(pane)
    , m_player(new VideoPlayer(this))
{
    connect(m_player, &VideoPlayer::frameReady, this, [this](const QImage &frame) {
        // Read before the frame is handed over, because showVideoFrame() makes showingVideo()
        // true.
        const bool first = !m_pane->showingVideo();
        m_pane->showVideoFrame(frame);
        if (first) {
            m_shown = m_player->file();
            emit videoStarted();
        }
    });
    connect(m_player, &VideoPlayer::failed, this, &MoviePlayback::videoFailed);
}

MoviePlayback::~MoviePlayback() = default;

void MoviePlayback::start(std::vector<MovieCandidate> candidates, const QImage &still)
{
    // Once a look-up has run out, m_running is false, so the same list is then tried again from
    // the beginning.
    if (m_running && candidates == m_candidates && (!m_shown.isEmpty() || m_player->playing()))
        return;
    m_player->stop();
    m_candidates = std::move(candidates);
    m_next = 0;
    m_still = still;
    m_shown.clear();
    m_running = true;
    tryNext();
}

void MoviePlayback::stop(const QImage &still)
{
    m_player->stop();
    m_running = false;
    m_candidates.clear();
    m_shown.clear();
    m_pane->showStill(still);
}

void MoviePlayback::stopVideo(const QImage &still)
{
    if (!videoActive() && !m_pane->showingVideo())
        return;
    stop(still);
}

bool MoviePlayback::videoActive() const
{
    return m_player->playing();
}

void MoviePlayback::tryNext()
{
    while (m_next < m_candidates.size()) {
        // The index moves on before the attempt, so a failure reported later resumes with the
        // candidate after this one.
        const MovieCandidate &candidate = m_candidates[m_next++];
        if (candidate.kind == MovieFileKind::Mng) {
            const QString file = decodeText(candidate.file.string());
            if (m_pane->playMovie(file)) {
                m_shown = file;
                return;
            }
            continue;
        }
        // A missing file, a folder, a device or an empty file never reaches the decoder.
        if (!MovieFileWorthTrying(candidate.file))
            continue;
        if (!VideoPlayer::built())
            continue;
        if (!VideoPlayer::available()) {
            emit formatUnplayable(QString::fromStdString(candidate.file.extension().string()).mid(1).toUpper());
            continue;
        }
        // The pane keeps what it shows until the first frame; the answer comes later.
        m_player->play(decodeText(candidate.file.string()));
        return;
    }
    m_running = false;
    m_pane->showStill(m_still);
    emit nothingPlayed();
}

void MoviePlayback::videoFailed(const QString &, const QString &format)
{
    // After stop() or an exhausted list, a late failure must not restart the loop.
    if (!m_running)
        return;
    if (!format.isEmpty())
        emit formatUnplayable(format);
    // A video that failed after showing frames gives its place up as well.
    if (m_pane->showingVideo()) {
        m_shown.clear();
        m_pane->showStill(m_still);
    }
    tryNext();
}

} // namespace kestrune
