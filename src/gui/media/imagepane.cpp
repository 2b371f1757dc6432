#include "gui/media/imagepane.h"

#include "core/media/artworklookup.h"
#include "gui/frame/picturedecoding.h"

#include <QFile>
#include <QPainter>

namespace kestrune {

ImagePane::ImagePane(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(1, 1);
}

QImage ImagePane::paneFormat(const QImage &picture)
{
    // Opaque pictures (most screenshots) stay 0xffRRGGBB; others become premultiplied ARGB. Both
    // keep alpha in the fourth byte, as the resampler wants, and both paint without conversion.
    if (picture.isNull())
        return QImage();
    return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
}

void ImagePane::setPicture(const QImage &picture)
{
    m_picture = paneFormat(picture);
    m_placeholder = false;
    update();
}

void ImagePane::setPrepared(const QImage &picture, const QImage &scaled, const QRect &full, const QRect &visible,
                            ResampleKernel kernel)
{
    m_picture = picture;
    m_scaled = scaled;
    m_scaledPicture = m_picture.cacheKey();
    m_scaledFull = full;
    m_scaledVisible = visible;
    m_scaledKernel = kernel;
    m_placeholder = false;
    update();
}

void ImagePane::setPlaceholder(const QImage &picture)
{
    setPicture(picture);
    m_placeholder = true;
}

QImage ImagePane::decodePng(const QByteArray &bytes)
{
    return DecodePicture(bytes, "png");
}

bool ImagePane::loadPng(const std::string &bytes)
{
    const QImage image = decodePng(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (image.isNull())
        return false;
    setPicture(image);
    return true;
}

QImage ImagePane::decodePngFile(const std::filesystem::path &file)
{
    QFile f(QString::fromStdString(file.string()));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Artwork files are small; one bigger than any archive entry may be is not one.
    if (f.size() > static_cast<qint64>(ArtworkArchives::kEntryLimit))
        return {};
    return decodePng(f.readAll());
}

bool ImagePane::loadPngFile(const std::filesystem::path &file)
{
    const QImage image = decodePngFile(file);
    if (image.isNull())
        return false;
    setPicture(image);
    return true;
}

void ImagePane::setKernel(ResampleKernel kernel)
{
    if (kernel == m_kernel)
        return;
    m_kernel = kernel;
    update();
}

void ImagePane::setStretch(bool stretch)
{
    if (stretch == m_stretch)
        return;
    m_stretch = stretch;
    update();
}

void ImagePane::setZoom(double zoom)
{
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    update();
}

DrawRect ImagePane::drawnRect(QSize paneSize, QSize pictureSize, bool stretch, double zoom)
{
    if (pictureSize.isEmpty())
        return {};
    return stretch ? FitRect(paneSize.width(), paneSize.height(), pictureSize.width(), pictureSize.height())
                   : ScaleRect(paneSize.width(), paneSize.height(), pictureSize.width(), pictureSize.height(), zoom);
}

DrawRect ImagePane::drawnRect() const
{
    if (m_picture.isNull())
        return {};
    if (m_placeholder)
        return MovieRect(width(), height(), m_picture.width(), m_picture.height(), false);
    return drawnRect(size(), m_picture.size(), m_stretch, m_zoom);
}

QImage ImagePane::resampled(const QImage &picture, const DrawRect &rect, const QRect &visible, ResampleKernel kernel)
{
    QImage scaled(visible.size(), picture.format());
    const bool premultiplied = picture.hasAlphaChannel();
    const RgbaConstView source{picture.constBits(), picture.width(), picture.height(), picture.bytesPerLine()};
    const RgbaView destination{scaled.bits(), scaled.width(), scaled.height(), scaled.bytesPerLine()};
    // The fourth byte is alpha on little-endian machines; elsewhere the channels are moved
    // there first.
    const bool alphaLast = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    if (alphaLast) {
        Resample(source, destination,
                 ResampleTarget{rect.width, rect.height, visible.left() - rect.left, visible.top() - rect.top}, kernel,
                 premultiplied);
        return scaled;
    }
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    QImage out(visible.size(), QImage::Format_RGBA8888_Premultiplied);
    Resample(RgbaConstView{rgba.constBits(), rgba.width(), rgba.height(), rgba.bytesPerLine()},
             RgbaView{out.bits(), out.width(), out.height(), out.bytesPerLine()},
             ResampleTarget{rect.width, rect.height, visible.left() - rect.left, visible.top() - rect.top}, kernel, true);
    return out.convertToFormat(picture.format());
}

void ImagePane::prepareScaled(const DrawRect &rect, const QRect &visible)
{
    const QRect full(rect.left, rect.top, rect.width, rect.height);
    if (m_scaledPicture == m_picture.cacheKey() && m_scaledFull == full && m_scaledVisible == visible &&
        m_scaledKernel == m_kernel && !m_scaled.isNull())
        return;
    m_scaled = resampled(m_picture, rect, visible, m_kernel);
    ++m_resamples;
    m_scaledPicture = m_picture.cacheKey();
    m_scaledFull = full;
    m_scaledVisible = visible;
    m_scaledKernel = m_kernel;
}

void ImagePane::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (m_picture.isNull())
        return;
    const DrawRect drawn = drawnRect();
    const QRect visible = QRect(drawn.left, drawn.top, drawn.width, drawn.height).intersected(rect());
    if (visible.isEmpty())
        return;
    prepareScaled(drawn, visible);
    painter.drawImage(visible.topLeft(), m_scaled);
}

void ImagePane::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    emit mouseEntered();
}

} // namespace kestrune
