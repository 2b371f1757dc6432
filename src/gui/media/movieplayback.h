#pragma once

#include "core/media/movielookup.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <cstddef>
#include <vector>

namespace kestrune {

class MoviePane;
class VideoPlayer;

// Plays the first candidate of a game's movie look-up that plays in one movie pane: an MNG at
// once, a video as soon as its first frame arrives. A candidate that is missing, empty, not a
// file, damaged, of a format without decoder or too large passes on to the next one; after the
// last the pane shows the still picture.
class MoviePlayback : public QObject
{
    Q_OBJECT

public:
    MoviePlayback(MoviePane *pane, QObject *parent = nullptr);
    ~MoviePlayback() override;

    // Starts the look-up. The same candidates again while one of them plays change nothing,
    // so a repeated refresh does not restart the movie.
    void start(std::vector<MovieCandidate> candidates, const QImage &still);
    // Stops a video (released at once) and an MNG; the pane shows still.
    void stop(const QImage &still);
    // Stops a video only, the pane showing still in its place; an MNG plays on.
    void stopVideo(const QImage &still);

    // A video is playing or being opened.
    bool videoActive() const;
    // The file now shown (an MNG or a video that showed a frame), empty otherwise.
    QString shownFile() const { return m_shown; }
    VideoPlayer *player() const { return m_player; }
    MoviePane *pane() const { return m_pane; }

signals:
    // A video's first frame is in the pane.
    void videoStarted();
    // The look-up ended without a movie: the pane shows the still picture.
    void nothingPlayed();
    // A video could not be played because no decoder for format is installed.
    void formatUnplayable(const QString &format);

private:
    void tryNext();
    void videoFailed(const QString &file, const QString &format);

    MoviePane *m_pane;
    VideoPlayer *m_player;
    std::vector<MovieCandidate> m_candidates;
    std::size_t m_next = 0;
    QImage m_still;
    QString m_shown;
    bool m_running = false;
};

} // namespace kestrune
