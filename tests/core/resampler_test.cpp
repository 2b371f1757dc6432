/*
 * Checks the picture resampler against hand-worked values, against itself and against a slow
 * double-precision model, then checks the rectangle arithmetic that places artwork. Small pictures
 * are built in memory, passed to Resample as borrowed views, and compared byte by byte with what
 * the kernel weights predict. Resample is used in two forms: one returns a whole picture, the
 * other fills a window of a larger picture in the caller's buffer, and one test holds the two to
 * identical output. Properties that must not depend on the filter are looped over all five
 * kernels, and the failure messages print the kernel's enum value.
 */
#include "core/media/artworkgeometry.h"
#include "core/media/resampler.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace kestrune {
namespace {

constexpr ResampleKernel kKernels[] = {ResampleKernel::Lanczos, ResampleKernel::Box, ResampleKernel::Mitchell,
                                       ResampleKernel::Linear, ResampleKernel::Spline};

// Rows are packed without padding, four bytes to a pixel, so data must hold width * height * 4
// bytes for view() and at() to be valid.
struct Picture
{
    int width;
    int height;
    std::vector<std::uint8_t> data;

    // The view borrows data, so the picture must outlive it and must not be resized meanwhile. The
    // stride is in bytes: 148 for a picture 37 wide.
    RgbaConstView view() const { return {data.data(), width, height, static_cast<std::ptrdiff_t>(width) * 4}; }
    // No bounds check. In a picture 37 wide, at(2, 1) points to byte (1 * 37 + 2) * 4 = 156.
    const std::uint8_t *at(int x, int y) const { return data.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
};

Picture plain(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    Picture p{w, h, {}};
    for (int i = 0; i < w * h; ++i)
        p.data.insert(p.data.end(), {r, g, b, a});
    return p;
}

Picture noise(int w, int h, unsigned seed)
{
    // A fixed seed gives the same bytes on every run, so a failure can be repeated. Alpha is
    // random as well, so colour may exceed it and the result is not a premultiplied picture.
    std::mt19937 random(seed);
    Picture p{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
    for (auto &byte : p.data)
        byte = static_cast<std::uint8_t>(random());
    return p;
}

TEST(ResampleKernels, ChoicesAndWeightsAtKnownPoints)
{
    // Indices outside 0 to 4 must yield no kernel at all rather than a default one.
    EXPECT_EQ(ResampleKernelFromChoice(0), ResampleKernel::Lanczos);
    EXPECT_EQ(ResampleKernelFromChoice(2), ResampleKernel::Mitchell);
    EXPECT_EQ(ResampleKernelFromChoice(4), ResampleKernel::Spline);
    EXPECT_FALSE(ResampleKernelFromChoice(5));
    EXPECT_FALSE(ResampleKernelFromChoice(-1));

    struct Case
    {
        ResampleKernel kernel;
        double x;
        double expected;
    };
    // The box is half open: -0.5 counts and 0.5 does not, so a sample exactly between two output
    // pixels belongs to one of them only. Mitchell (8/9 + 2 * 1/18) and the spline (2/3 + 2 * 1/6)
    // add up to one over whole steps but weigh less than one at 0, which is why they blur even
    // without a change of size.
    const Case cases[] = {
        {ResampleKernel::Lanczos, 0.0, 1.0},          {ResampleKernel::Lanczos, 1.0, 0.0},
        {ResampleKernel::Lanczos, 2.0, 0.0},          {ResampleKernel::Lanczos, 3.5, 0.0},
        // sinc(0.5) · sinc(1/6)
        {ResampleKernel::Lanczos, 0.5, (2 / M_PI) * (std::sin(M_PI / 6) / (M_PI / 6))},
        {ResampleKernel::Box, 0.0, 1.0},              {ResampleKernel::Box, 0.49, 1.0},
        {ResampleKernel::Box, 0.5, 0.0},              {ResampleKernel::Box, -0.5, 1.0},
        {ResampleKernel::Mitchell, 0.0, 8.0 / 9.0},   {ResampleKernel::Mitchell, 1.0, 1.0 / 18.0},
        {ResampleKernel::Mitchell, -1.0, 1.0 / 18.0}, {ResampleKernel::Mitchell, 2.0, 0.0},
        {ResampleKernel::Linear, 0.0, 1.0},           {ResampleKernel::Linear, 0.25, 0.75},
        {ResampleKernel::Linear, 1.0, 0.0},           {ResampleKernel::Spline, 0.0, 2.0 / 3.0},
        {ResampleKernel::Spline, 1.0, 1.0 / 6.0},     {ResampleKernel::Spline, 2.0, 0.0},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(KernelValue(c.kernel, c.x), c.expected, 1e-9) << static_cast<int>(c.kernel) << " at " << c.x;
}

TEST(Resample, PlainPictureStaysExactlyItsColourAtEverySize)
{
    // The comparison is exact, so the weights of each output pixel must add up to one even at the
    // borders, where part of the kernel lies outside the source. A sum only 0.5% short would turn
    // 200 into 199.
    const Picture source = plain(37, 23, 200, 17, 99, 255);
    // Covers the same size, both axes enlarged, both reduced, a single pixel, one axis unchanged,
    // and one axis reduced while the other grows.
    const std::pair<int, int> sizes[] = {{37, 23}, {400, 300}, {11, 5}, {1, 1}, {74, 23}, {37, 500}, {3, 90}};
    for (const ResampleKernel kernel : kKernels) {
        for (const auto &[w, h] : sizes) {
            const RgbaPixels out = Resample(source.view(), w, h, kernel);
            ASSERT_EQ(out.width, w);
            ASSERT_EQ(out.height, h);
            for (std::size_t i = 0; i < out.data.size(); i += 4) {
                ASSERT_EQ(out.data[i], 200) << static_cast<int>(kernel) << ' ' << w << 'x' << h << " at " << i / 4;
                ASSERT_EQ(out.data[i + 1], 17);
                ASSERT_EQ(out.data[i + 2], 99);
                ASSERT_EQ(out.data[i + 3], 255);
            }
        }
    }
}

TEST(Resample, OwnSizeIsCopiedWhateverTheKernel)
{
    // The blurring kernels do not interpolate: a 1:1 picture passed through them would blur.
    const Picture source = noise(19, 13, 7);
    for (const ResampleKernel kernel : kKernels) {
        const RgbaPixels out = Resample(source.view(), 19, 13, kernel);
        EXPECT_EQ(out.data, source.data) << static_cast<int>(kernel);
    }
    // Only the axis that changes is filtered: a picture widened keeps every column's rows.
    const Picture rows = noise(1, 9, 3);
    // With a single source column, widening can only repeat it. Were the height filtered too, the
    // spline would mix each row with its neighbours at 2/3 and 1/6 and the rows would differ.
    const RgbaPixels wide = Resample(rows.view(), 5, 9, ResampleKernel::Spline);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(wide.data[(static_cast<std::size_t>(y) * 5 + x) * 4], rows.data[static_cast<std::size_t>(y) * 4]);
}

TEST(Resample, HalvingWithTheBoxAveragesPairs)
{
    // At a scale of 2 the box spans two source pixels. Red gives (0 + 100) / 2 = 50 and (200 + 50)
    // / 2 = 125, green gives (10 + 0) / 2 = 5 and (20 + 30) / 2 = 25.
    Picture source{4, 1, {0, 0, 0, 255, 100, 10, 0, 255, 200, 20, 0, 255, 50, 30, 0, 255}};
    const RgbaPixels out = Resample(source.view(), 2, 1, ResampleKernel::Box);
    ASSERT_EQ(out.data.size(), 8u);
    EXPECT_EQ(out.data[0], 50);
    EXPECT_EQ(out.data[1], 5);
    EXPECT_EQ(out.data[4], 125);
    EXPECT_EQ(out.data[5], 25);
}

TEST(Resample, EnlargingAStepWithTheSmoothKernelsStaysBetweenItsEnds)
{
    // Black then white: linear, Mitchell–Netravali and the B-spline have no negative lobes worth
    // an overshoot, so every value lies between the two and rises from left to right.
    Picture source{2, 1, {0, 0, 0, 255, 255, 255, 255, 255}};
    for (const ResampleKernel kernel : {ResampleKernel::Linear, ResampleKernel::Spline, ResampleKernel::Box}) {
        const RgbaPixels out = Resample(source.view(), 16, 1, kernel);
        // Equal neighbours are allowed because flat runs are expected: the box gives eight black
        // pixels and then eight white ones.
        for (int x = 1; x < 16; ++x)
            EXPECT_GE(out.data[x * 4], out.data[(x - 1) * 4]) << static_cast<int>(kernel) << " at " << x;
        // The ends need not be pure black and white. By the weights, the spline brings the first
        // pixel to about 14, since the white pixel is still within its reach.
        EXPECT_LT(out.data[0], 128);
        EXPECT_GT(out.data[15 * 4], 128);
    }
}

TEST(Resample, AWindowEqualsThatPartOfTheWholePicture)
{
    const Picture source = noise(64, 48, 11);
    struct Case
    {
        // The full size sets the scale, left and top place the window within that full picture,
        // and width and height are the size of the window.
        int fullWidth, fullHeight, left, top, width, height;
    };
    const Case cases[] = {
        {160, 120, 30, 20, 50, 40}, // enlarged, inner part
        {40, 30, 0, 0, 40, 30},     // reduced, whole
        {40, 30, 39, 29, 1, 1},     // the last pixel
        {64, 200, 10, 50, 20, 60},  // only the height changes
        {300, 48, 100, 0, 50, 48},  // only the width changes
    };
    for (const ResampleKernel kernel : kKernels) {
        for (const Case &c : cases) {
            const RgbaPixels whole = Resample(source.view(), c.fullWidth, c.fullHeight, kernel);
            std::vector<std::uint8_t> part(static_cast<std::size_t>(c.width) * c.height * 4);
            // Filter positions must come from the full size and the offset, not from the window's
            // own size: the first case has a scale of 64/160, not 64/50. Equality to the byte also
            // means that no choice made for a small window may change the rounding.
            ASSERT_TRUE(Resample(source.view(), RgbaView{part.data(), c.width, c.height, c.width * 4},
                                 ResampleTarget{c.fullWidth, c.fullHeight, c.left, c.top}, kernel, false));
            for (int y = 0; y < c.height; ++y) {
                for (int x = 0; x < c.width * 4; ++x) {
                    // Here x counts bytes, not pixels. In the first case the window starts at byte
                    // (20 * 160 + 30) * 4 = 12920 of the whole picture.
                    const auto expected =
                        whole.data[(static_cast<std::size_t>(c.top + y) * c.fullWidth + c.left) * 4 + x];
                    ASSERT_EQ(part[static_cast<std::size_t>(y) * c.width * 4 + x], expected)
                        << static_cast<int>(kernel) << ' ' << c.fullWidth << 'x' << c.fullHeight << " row " << y;
                }
            }
        }
    }
}

// The same resampling done the slow way, in double precision, one output pixel at a time.
std::vector<double> reference(const Picture &source, int width, int height, ResampleKernel kernel)
{
    // Finds the source pixels that feed output pixel i on one axis, with their weights. Pixel
    // centres lie at half positions: reducing 37 to 10 gives a scale of 3.7, so output 0 is
    // centred at 1.85 and source pixel 1, at 1.5, is weighed at (1.5 - 1.85) / 3.7, about -0.095.
    auto axis = [kernel](int sourceSize, int size, int i, std::vector<std::pair<int, double>> &taps) {
        const double scale = double(sourceSize) / size;
        // Reducing widens the kernel so that it covers all the source pixels it merges. Enlarging
        // must not narrow it: at 37 to 90 a narrowed box would fall between source centres for
        // some pixels, leaving no taps and a sum of zero.
        const double filterScale = std::max(scale, 1.0);
        const double centre = (i + 0.5) * scale;
        taps.clear();
        double sum = 0;
        for (int j = 0; j < sourceSize; ++j) {
            const double w = KernelValue(kernel, (j + 0.5 - centre) / filterScale);
            if (w != 0) {
                taps.emplace_back(j, w);
                sum += w;
            }
        }
        // Borders cut taps off and Lanczos weights do not add up to exactly one, so the weights
        // are scaled to a sum of one.
        for (auto &t : taps)
            t.second /= sum;
    };
    std::vector<double> out(static_cast<std::size_t>(width) * height * 4);
    std::vector<std::pair<int, double>> tx, ty;
    for (int y = 0; y < height; ++y) {
        axis(source.height, height, y, ty);
        for (int x = 0; x < width; ++x) {
            axis(source.width, width, x, tx);
            for (int c = 0; c < 4; ++c) {
                double v = 0;
                // The weight of a source pixel is the product of its two axis weights. Nothing is
                // rounded or clamped here, so overshoot stays in the result and the caller has to
                // clamp it.
                for (const auto &[sy, wy] : ty)
                    for (const auto &[sx, wx] : tx)
                        v += wy * wx * source.at(sx, sy)[c];
                out[(static_cast<std::size_t>(y) * width + x) * 4 + c] = v;
            }
        }
    }
    return out;
}

TEST(Resample, AgreesWithAPlainComputationInBothPassOrders)
{
    // Smooth content, so that clamping of the intermediate rows does not come into play: within
    // one or two steps of the exact value for every kernel, enlarging and reducing.
    Picture source{37, 29, {}};
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 37; ++x)
            source.data.insert(source.data.end(), {std::uint8_t(x * 6), std::uint8_t(y * 8), std::uint8_t(128 + (x - y) * 2),
                                                   std::uint8_t(255 - x - y)});
    // Both axes reduced, both enlarged, only the height changed, only the width changed, and
    // finally width enlarged with height reduced.
    const std::pair<int, int> sizes[] = {{20, 13}, {90, 61}, {37, 10}, {11, 29}, {50, 17}};
    for (const ResampleKernel kernel : kKernels) {
        for (const auto &[w, h] : sizes) {
            const RgbaPixels out = Resample(source.view(), w, h, kernel);
            const std::vector<double> exact = reference(source, w, h, kernel);
            for (std::size_t i = 0; i < exact.size(); ++i) {
                const double expected = std::clamp(exact[i], 0.0, 255.0);
                ASSERT_NEAR(out.data[i], expected, 2.0)
                    << static_cast<int>(kernel) << ' ' << w << 'x' << h << " pixel " << i / 4 << " channel " << i % 4;
            }
        }
    }
}

TEST(Resample, PremultipliedColourNeverExceedsAlpha)
{
    // An opaque white square on transparent black: the Lanczos lobes overshoot in colour where
    // alpha drops, which would leave pixels that are not valid premultiplied values.
    Picture source = plain(12, 12, 0, 0, 0, 0);
    for (int y = 4; y < 8; ++y)
        for (int x = 4; x < 8; ++x)
            std::fill_n(source.data.begin() + (y * 12 + x) * 4, 4, 255);
    for (const ResampleKernel kernel : kKernels) {
        for (const int size : {5, 31}) {
            // The last argument asks for premultiplied output. The source already obeys the rule,
            // being all 0 or all 255, so a breach could only come from the filtering. Size 5
            // reduces and 31 enlarges.
            const RgbaPixels out = Resample(source.view(), size, size, kernel, true);
            for (std::size_t i = 0; i < out.data.size(); i += 4)
                for (int c = 0; c < 3; ++c)
                    ASSERT_LE(out.data[i + c], out.data[i + 3]) << static_cast<int>(kernel) << " size " << size;
        }
    }
}

TEST(Resample, RefusesEmptyAndMisplacedTargets)
{
    const Picture source = noise(8, 8, 1);
    // The filler makes a write visible: after the refused calls the first byte must still hold it.
    std::vector<std::uint8_t> out(16 * 16 * 4, 0xAB);
    const RgbaView dst{out.data(), 16, 16, 64};
    EXPECT_FALSE(Resample(source.view(), dst, ResampleTarget{0, 16, 0, 0}, ResampleKernel::Box, false));
    // The window is 16 wide, so starting at 5 it would end at 21, past the full width of 20.
    EXPECT_FALSE(Resample(source.view(), dst, ResampleTarget{20, 20, 5, 0}, ResampleKernel::Box, false));
    EXPECT_FALSE(Resample(source.view(), dst, ResampleTarget{16, 16, -1, 0}, ResampleKernel::Box, false));
    EXPECT_FALSE(Resample(RgbaConstView{nullptr, 8, 8, 32}, dst, ResampleTarget{16, 16, 0, 0}, ResampleKernel::Box, false));
    EXPECT_EQ(out.front(), 0xAB);
    // This form has no success flag, so an empty target shows as a picture without data.
    EXPECT_TRUE(Resample(source.view(), 0, 5, ResampleKernel::Lanczos).data.empty());
}

TEST(ArtworkGeometry, FitScaleAndMovieRectangles)
{
    struct Case
    {
        const char *what;
        DrawRect got;
        DrawRect expected;
    };
    // Sizes are rounded, while offsets are halved and truncated toward zero. Fitting 3x7 into
    // 100x100 gives a width of 42.86, rounded to 43, and a left of 57 / 2 = 28. Height 600 in 475
    // gives -125 / 2 = -62, where rounding down would give -63.
    const Case cases[] = {
        {"fit 320x240 into 400x475", FitRect(400, 475, 320, 240), {0, 87, 400, 300}},
        {"fit reduces a tall picture", FitRect(400, 475, 600, 1900), {125, 0, 150, 475}},
        {"fit rounds sizes", FitRect(100, 100, 3, 7), {28, 0, 43, 100}},
        {"4x is 2.5: 320x240 drawn 800x600, cut evenly", ScaleRect(400, 475, 320, 240, ZoomForScaleChoice(3)),
         {-200, -62, 800, 600}},
        {"2x is 1.5", ScaleRect(400, 475, 320, 240, ZoomForScaleChoice(1)), {-40, 57, 480, 360}},
        {"3x is 2", ScaleRect(1000, 1000, 320, 240, ZoomForScaleChoice(2)), {180, 260, 640, 480}},
        {"None is 1", ScaleRect(400, 475, 320, 240, ZoomForScaleChoice(0)), {40, 117, 320, 240}},
        {"an odd overhang truncates toward zero", CentredRect(401, 10, 800, 10), {-199, 0, 800, 10}},
        {"movie at own size", MovieRect(400, 475, 320, 240, false), {40, 117, 320, 240}},
        {"movie larger than the pane is reduced", MovieRect(400, 475, 800, 600, false), {0, 87, 400, 300}},
        {"movie stretched", MovieRect(400, 475, 200, 150, true), {0, 87, 400, 300}},
        {"an empty picture draws nothing", FitRect(400, 475, 0, 10), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what << ": " << c.got.left << ',' << c.got.top << ' ' << c.got.width << 'x'
                                     << c.got.height;
    // A choice outside the table falls back to the unscaled size.
    EXPECT_EQ(ZoomForScaleChoice(7), 1.0);
}

} // namespace
} // namespace kestrune
