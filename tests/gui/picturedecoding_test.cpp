#include "core/media/picturelimits.h"
#include "gui/frame/picturedecoding.h"
#include "gui/media/moviepane.h"

#include "support/tempdir.h"
#include "support/zipwriter.h"

#include <QBuffer>
#include <QImageReader>

#include <gtest/gtest.h>

namespace kestrune {
namespace {

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "png"));
    return bytes;
}

// A 2 × 2 PNG whose header claims another size (its CRC mended): what a crafted file looks like
// to the decoder before anything is inflated.
QByteArray claimingSize(quint32 width, quint32 height)
{
    QImage small(2, 2, QImage::Format_RGB32);
    small.fill(Qt::red);
    QByteArray bytes = png(small);
    const auto put = [&](int at, quint32 value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
    };
    put(16, width);
    put(20, height);
    put(29, test::crc32Of(std::string_view(bytes.constData() + 12, 17)));
    return bytes;
}

// A picture inside the limits decodes whole, also above the 128 MB Qt allows by default (a flyer
// scan of 6400 × 6200 is 39.7 million pixels, 159 MB decoded); one whose header claims more is
// refused before it is inflated.
TEST(PictureDecoding, ThePictureLimitsHold)
{
    QImage flyer(6400, 6200, QImage::Format_RGB32);
    flyer.fill(QColor(20, 120, 220));
    const QImage decoded = DecodePicture(png(flyer), "png");
    ASSERT_FALSE(decoded.isNull()) << "a picture inside the limits is decoded";
    EXPECT_EQ(decoded.size(), QSize(6400, 6200));
    EXPECT_EQ(decoded.pixel(6399, 6199), flyer.pixel(6399, 6199));
    EXPECT_EQ(QImageReader::allocationLimit(), kPictureMemoryMiB);

    struct Case
    {
        quint32 width, height;
    };
    for (const Case c : {Case{8000, 5001}, Case{20000, 20000}, Case{16385, 10}, Case{0x7fffffff, 1}})
        EXPECT_TRUE(DecodePicture(claimingSize(c.width, c.height), "png").isNull()) << c.width << " x " << c.height;
    EXPECT_EQ(DecodePicture(claimingSize(2, 2), "png").size(), QSize(2, 2));
}

// The movie pane hands the decoder no movie whose headers claim frames beyond the limits.
TEST(PictureDecoding, TheMoviePaneRefusesAMovieBeyondTheLimits)
{
    test::TempDir dir;
    const auto be = [](quint32 v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    const auto chunk = [&](std::string_view type, std::string data) {
        const std::string typed = std::string(type) + data;
        return be(static_cast<quint32>(data.size())) + typed + be(test::crc32Of(typed));
    };
    std::string mhdr = be(454) + be(262);
    mhdr.resize(28, '\0');
    std::string ihdr = be(1552) + be(585728) + std::string("\x08\x02\x00\x00\x00", 5);
    test::writeFile(dir / "bomb.mng", std::string("\x8AMNG\r\n\x1A\n", 8) + chunk("MHDR", mhdr) + chunk("IHDR", ihdr) +
                                          chunk("IEND", "") + chunk("MEND", ""));
    MoviePane pane;
    EXPECT_FALSE(pane.playMovie(QString::fromStdString((dir / "bomb.mng").string())));
    EXPECT_TRUE(pane.currentPicture().isNull());
}

} // namespace
} // namespace kestrune
