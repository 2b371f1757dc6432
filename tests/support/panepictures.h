#pragma once

// The pictures the pane tests put in artwork folders and archives, and what a pane shows of
// them.

#include "gui/media/imagepane.h"

#include <QBuffer>
#include <QColor>
#include <QImage>

#include <string>

namespace kestrune::test {

// A PNG of one colour.
inline std::string pngBytes(QColor colour, QSize size = QSize(32, 24))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// The colour in the middle of the pane's picture; invalid when it shows none.
inline QColor shown(const ImagePane *pane)
{
    const QImage &picture = pane->picture();
    return picture.isNull() ? QColor() : picture.pixelColor(picture.width() / 2, picture.height() / 2);
}

} // namespace kestrune::test
