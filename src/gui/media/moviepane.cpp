#include "gui/media/moviepane.h"

#include "core/media/artworkgeometry.h"
#include "core/media/moviecheck.h"
#include "gui/frame/textcodec.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMovie>
#include <QPainter>

namespace kestrune {

MoviePane::MoviePane(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(1, 1);
}

MoviePane::~MoviePane() = default;

bool MoviePane::movieFormatSupported()
{
    return QMovie::supportedFormats().contains("mng");
}

bool MoviePane::playMovie(const QString &file)
{
    // The decoder would size its frames from the file before the picture limits see them.
    if (!QFileInfo(file).isFile() || !MngMovieAcceptable(encodePath(file)))
        return false;
    // A file that starts like an MNG (the header is all QMovie::isValid looks at) but whose first
    // frame does not decode is not a valid MNG either: the caller goes on to the next movie.
    {
        QImageReader probe(file, "mng");
        QImage first;
        if (!probe.canRead() || !probe.read(&first) || first.isNull())
            return false;
    }
    auto *movie = new QMovie(file, "mng", this);
    // Transparent parts of a frame show the window's button colour, as the movie's own
    // background, inside the white pane.
    movie->setBackgroundColor(palette().color(QPalette::Button));
    if (!movie->isValid()) {
        delete movie;
        return false;
    }
    dropMovie();
    m_movie = movie;
    m_file = file;
    m_still = QImage();
    m_videoFrame = QImage();
    connect(movie, &QMovie::updated, this, [this] { update(); });
    // A movie that stops half way keeps its last good frame on show.
    connect(movie, &QMovie::error, this, [this] { update(); });
    movie->start();
    update();
    return true;
}

void MoviePane::showStill(const QImage &picture)
{
    dropMovie();
    m_still = picture;
    m_videoFrame = QImage();
    update();
}

void MoviePane::showVideoFrame(const QImage &frame)
{
    dropMovie();
    m_videoFrame = frame;
    update();
}

void MoviePane::dropMovie()
{
    if (!m_movie)
        return;
    m_movie->stop();
    m_movie->disconnect(this);
    m_movie->deleteLater();
    m_movie = nullptr;
    m_file.clear();
}

void MoviePane::setStretch(bool stretch)
{
    if (stretch == m_stretch)
        return;
    m_stretch = stretch;
    update();
}

QImage MoviePane::currentPicture() const
{
    if (m_movie)
        return m_movie->currentImage();
    return m_videoFrame.isNull() ? m_still : m_videoFrame;
}

QRect MoviePane::drawnRect() const
{
    const QImage picture = currentPicture();
    if (picture.isNull())
        return {};
    // Only a movie is stretched: the still picture (the logo) is never enlarged.
    const DrawRect r = MovieRect(width(), height(), picture.width(), picture.height(),
                                 m_stretch && (m_movie || !m_videoFrame.isNull()));
    return QRect(r.left, r.top, r.width, r.height);
}

void MoviePane::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QImage picture = currentPicture();
    if (picture.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(drawnRect(), picture);
    if (!m_movie && !m_videoFrame.isNull())
        emit videoFramePainted();
}

} // namespace kestrune
