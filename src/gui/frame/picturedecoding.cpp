/*
 * Decodes pictures from bytes in memory, setting Qt's process-wide allocation limit before each
 * decode and checking sizes against the artwork limits. A single picture gives a null image on
 * failure, while an icon file gives whichever of its images passed, possibly none.
 */
#include "gui/frame/picturedecoding.h"

#include "core/media/artworklookup.h"
#include "core/media/picturelimits.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

namespace kestrune {

namespace {

bool withinLimits(const QSize &size)
{
    return ArtworkPictureSizeAcceptable(size.width(), size.height());
}

} // namespace

void ApplyPictureLimits()
{
    if (QImageReader::allocationLimit() != kPictureMemoryMiB)
        QImageReader::setAllocationLimit(kPictureMemoryMiB);
}

QImage DecodePicture(const QByteArray &bytes, const char *format)
{
    ApplyPictureLimits();
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer, format);
    if (!withinLimits(reader.size()))
        return {};
    QImage image;
    // The decoded image is measured again, so the result does not rest on the header's size alone.
    if (!reader.read(&image) || !withinLimits(image.size()))
        return {};
    return image;
}

std::vector<QImage> DecodeIconImages(const QByteArray &bytes)
{
    ApplyPictureLimits();
    QByteArray data = bytes;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer, "ico");
    std::vector<QImage> images;
    // An icon holds a handful of sizes; a header claiming thousands is not one.
    constexpr int kMaxIconImages = 64;
    // A count of 0 becomes 1, so one read is still tried; 5000 becomes 64.
    const int count = std::clamp(reader.imageCount(), 1, kMaxIconImages);
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !reader.jumpToImage(i))
            break;
        const QImage image = reader.read();
        // A bad image is skipped and the later ones are still tried.
        if (!image.isNull() && withinLimits(image.size()))
            images.push_back(image);
    }
    return images;
}

} // namespace kestrune
