/*
 * Checks the toolbar, list and logo pictures that the gui hands out as icons and pixmaps. The
 * reference for a toolbar icon is drawn straight from its SVG resource onto a blank image and
 * compared pixel for pixel with what the icon gives. Pictures that must merely look different, or
 * be reasonably filled, are judged by the share of their pixels that differ or are not fully
 * transparent. Pixmaps pass through one common pixel format first, because QImage's == is false
 * for images of different formats.
 */
#include "gui/frame/imageset.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>

#include <gtest/gtest.h>

namespace kestrune {
namespace {

QImage argb(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage renderFile(const QString &path, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds uninitialised memory, and the drawing need not touch every pixel, so
    // without this the comparison would see random values.
    image.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    QPainter painter(&image);
    // Without a target rectangle the drawing is scaled to fill the whole image.
    renderer.render(&painter);
    return image;
}

double coveredShare(const QImage &image)
{
    int covered = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            covered += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    // The cast comes before the division, as integer division would turn any partial cover into 0.
    // An image without pixels gives NaN, which fails EXPECT_GT.
    return double(covered) / (image.width() * image.height());
}

// Loops over the size of a alone, so both images must have the same size. Alpha is part of the
// comparison.
double differingShare(const QImage &a, const QImage &b)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return double(differing) / (a.width() * a.height());
}

// Checks that a resource is a valid drawing of the expected canvas, so that a drawing made for
// the wrong size (and so shrunk into a corner or cut off) is caught.
void expectDrawing(const QString &path, QRect viewBox)
{
    SCOPED_TRACE(path.toStdString());
    // A failing ASSERT leaves this helper but not the test that called it, which goes on with its
    // next line.
    ASSERT_TRUE(QFile::exists(path));
    QSvgRenderer renderer(path);
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBox(), viewBox);
}

struct ToolbarSet {
    bool large;
    int size;
    const char *folder;
};

const ToolbarSet toolbarSets[] = {{true, 32, ":/toolbar/"}, {false, 16, ":/toolbar/small/"}};

TEST(ImageSet, EveryToolbarImageLoadsAndRendersInBothSizes)
{
    const QStringList names = toolbarImageNames();
    ASSERT_EQ(names.size(), 29);
    // The set drops duplicates, so 29 here means that no name occurs twice. The first and last
    // name then pin the order, since the index selects the icon.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 29);
    EXPECT_EQ(names.first(), QStringLiteral("options"));
    EXPECT_EQ(names.last(), QStringLiteral("filter_horizontal"));

    for (const ToolbarSet &set : toolbarSets) {
        for (int i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(QStringLiteral("%1 large=%2").arg(names[i]).arg(set.large).toStdString());
            const QIcon icon = toolbarIcon(i, set.large);
            ASSERT_FALSE(icon.isNull());
            const QString path = QString::fromLatin1(set.folder) + names[i] + QStringLiteral(".svg");
            expectDrawing(path, QRect(0, 0, set.size, set.size));

            const QImage shown = argb(icon.pixmap(set.size, set.size));
            ASSERT_EQ(shown.size(), QSize(set.size, set.size));
            // More than 0.15 means at least 39 of the 256 pixels at size 16, and 154 of 1024 at
            // size 32.
            EXPECT_GT(coveredShare(shown), 0.15);
            // The icon must show this index's own drawing of this set, not a neighbour's or
            // the other set's picture scaled.
            EXPECT_TRUE(shown == renderFile(path, QSize(set.size, set.size)));
        }
    }
}

TEST(ImageSet, ToolbarImagesArePairwiseDistinct)
{
    const QStringList names = toolbarImageNames();
    for (const ToolbarSet &set : toolbarSets) {
        std::vector<QImage> images;
        for (int i = 0; i < names.size(); ++i)
            images.push_back(argb(toolbarIcon(i, set.large).pixmap(32, 32)));
        for (int a = 0; a < names.size(); ++a) {
            // Starting at a + 1 compares each pair once: 29 names make 406 pairs per set.
            for (int b = a + 1; b < names.size(); ++b) {
                SCOPED_TRACE((names[a] + QStringLiteral(" / ") + names[b]).toStdString());
                // More than a stray pixel: two pictures a user cannot tell apart are a fault too.
                EXPECT_GT(differingShare(images[a], images[b]), 0.05) << "large=" << set.large;
            }
        }
    }
}

TEST(ImageSet, IndexesOutsideTheSetsGiveNullIcons)
{
    // Valid indexes are 0 to 28 for the toolbar and 0 to 2 for the list; the nearest value beyond
    // each end is tried.
    EXPECT_TRUE(toolbarIcon(-1, true).isNull());
    EXPECT_TRUE(toolbarIcon(29, false).isNull());
    EXPECT_TRUE(listIcon(-1).isNull());
    EXPECT_TRUE(listIcon(3).isNull());
}

TEST(ImageSet, ListImagesRenderAtListAndIconSizes)
{
    expectDrawing(QStringLiteral(":/list/rom_working.svg"), QRect(0, 0, 32, 32));
    expectDrawing(QStringLiteral(":/list/rom_notworking.svg"), QRect(0, 0, 32, 32));
    for (int size : {16, 32}) {
        SCOPED_TRACE(size);
        const QImage working = argb(listIcon(0).pixmap(size, size));
        const QImage alsoWorking = argb(listIcon(1).pixmap(size, size));
        const QImage notWorking = argb(listIcon(2).pixmap(size, size));
        ASSERT_EQ(working.size(), QSize(size, size));
        ASSERT_EQ(notWorking.size(), QSize(size, size));
        EXPECT_GT(coveredShare(working), 0.5);
        EXPECT_GT(coveredShare(notWorking), 0.5);
        // Indexes 0 and 1 share one picture; index 2 has the other.
        EXPECT_TRUE(working == alsoWorking);
        EXPECT_GT(differingShare(working, notWorking), 0.2);
    }
}

TEST(ImageSet, LogoRendersAtItsOwnSize)
{
    const QImage logo = argb(logoPixmap());
    ASSERT_EQ(logo.size(), QSize(400, 76));
    expectDrawing(QStringLiteral(":/logo.svg"), QRect(0, 0, 400, 76));
    EXPECT_GT(coveredShare(logo), 0.9);
    // Not one flat colour: the name and the motif are drawn on the background.
    const QRgb background = logo.pixel(200, 4);
    // Samples the 240 pixels from x = 90 to 329 in row 30; at least 21 must differ from the
    // background pixel.
    int other = 0;
    for (int x = 90; x < 330; ++x)
        other += logo.pixel(x, 30) != background ? 1 : 0;
    EXPECT_GT(other, 20);
}

} // namespace
} // namespace kestrune
