#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

class QMovie;

namespace kestrune {

// The Movie tab's pane: an MNG movie played by QMovie (Qt's MNG plugin), the frames of a video
// handed in one by one, or a still picture, centred on white. With stretching on the frame is fitted to the pane, aspect ratio kept;
// with it off it is drawn at its own size unless it is larger than the pane.
class MoviePane : public QWidget
{
    Q_OBJECT

public:
    explicit MoviePane(QWidget *parent = nullptr);
    ~MoviePane() override;

    // Whether the running Qt can decode MNG at all.
    static bool movieFormatSupported();

    // Loads and starts the movie in file; false (and the pane unchanged) when the file is
    // missing or is not an MNG movie.
    bool playMovie(const QString &file);
    // Shows a still picture; a playing movie stops.
    void showStill(const QImage &picture);
    // Shows the next frame of a video, drawn as an MNG frame is; a playing MNG stops.
    void showVideoFrame(const QImage &frame);
    bool showingVideo() const { return !m_videoFrame.isNull(); }

    void setStretch(bool stretch);
    bool stretch() const { return m_stretch; }

    // The movie now shown, or nullptr while a still picture is.
    QMovie *movie() const { return m_movie; }
    QString movieFile() const { return m_file; }
    // The picture a paint draws now: the movie's current frame or the still picture.
    QImage currentPicture() const;
    QRect drawnRect() const;

    QSize sizeHint() const override { return QSize(400, 300); }

signals:
    // A paint has put a video frame on screen.
    void videoFramePainted();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void dropMovie();

    QMovie *m_movie = nullptr;
    QString m_file;
    QImage m_still;
    QImage m_videoFrame;
    bool m_stretch = true;
};

} // namespace kestrune
