#pragma once

#include "core/media/artworkgeometry.h"
#include "core/media/resampler.h"

#include <QImage>
#include <QWidget>

#include <filesystem>
#include <string>

namespace kestrune {

// One artwork picture drawn on white: fitted into the pane with its aspect ratio kept, or at
// its size times a zoom, centred either way. The picture is resampled with the pane's kernel
// when it, the drawn size or the kernel changes, and the result is kept: a paint only copies it.
class ImagePane : public QWidget
{
    Q_OBJECT

public:
    explicit ImagePane(QWidget *parent = nullptr);

    // The picture shown from now on (a null image leaves the pane white).
    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }
    // A stand-in picture (the logo where a game has none): reduced to fit a small pane, never
    // enlarged past its own size, whatever the scaling.
    void setPlaceholder(const QImage &picture);
    bool showsPlaceholder() const { return m_placeholder; }

    // Decodes PNG bytes (a file's or an archive entry's) into the pane. A picture that does not
    // decode, or that claims more pixels than artwork ever has, leaves the pane as it was and
    // gives false.
    bool loadPng(const std::string &bytes);
    bool loadPngFile(const std::filesystem::path &file);
    // The decoding itself, for callers that want the picture without a pane; null on failure.
    static QImage decodePng(const QByteArray &bytes);
    static QImage decodePngFile(const std::filesystem::path &file);

    // --- the pane's work without a pane, for pictures prepared on other threads ---------------
    // The layout the pane keeps its picture in.
    static QImage paneFormat(const QImage &picture);
    // Where a picture of that size is drawn in a pane of paneSize.
    static DrawRect drawnRect(QSize paneSize, QSize pictureSize, bool stretch, double zoom);
    // The visible part of the drawn picture (rect, clipped to the pane: visible), resampled.
    static QImage resampled(const QImage &picture, const DrawRect &rect, const QRect &visible, ResampleKernel kernel);
    // A picture (in the pane's layout) with its visible part already resampled for the given
    // drawn and visible rectangles and kernel: shown as setPicture would show it, and painted
    // without resampling again as long as the pane's size, scaling and kernel still match.
    void setPrepared(const QImage &picture, const QImage &scaled, const QRect &full, const QRect &visible,
                     ResampleKernel kernel);

    void setKernel(ResampleKernel kernel);
    ResampleKernel kernel() const { return m_kernel; }
    // Fit mode (stretch on) or scale mode at the zoom.
    void setStretch(bool stretch);
    bool stretch() const { return m_stretch; }
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }

    // Where the picture is drawn at the pane's present size.
    DrawRect drawnRect() const;
    // How often the picture has been resampled so far.
    int resampleCount() const { return m_resamples; }

    QSize sizeHint() const override { return QSize(400, 300); }

signals:
    // The mouse pointer entered the pane.
    void mouseEntered();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;

private:
    // The visible part of the drawn picture, resampled when out of date.
    void prepareScaled(const DrawRect &rect, const QRect &visible);

    QImage m_picture; // RGB32 or premultiplied ARGB32: the layouts the resampler and the painter share
    QImage m_scaled;
    ResampleKernel m_kernel = ResampleKernel::Lanczos;
    bool m_stretch = true;
    bool m_placeholder = false;
    double m_zoom = 1.0;
    int m_resamples = 0;
    // What m_scaled was made from.
    qint64 m_scaledPicture = -1;
    QRect m_scaledFull;
    QRect m_scaledVisible;
    ResampleKernel m_scaledKernel = ResampleKernel::Lanczos;
};

} // namespace kestrune
