#include "core/media/resampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace kestrune {

namespace {

constexpr int kWeightBits = 14;
constexpr int kWeightOne = 1 << kWeightBits;

double sinc(double x)
{
    if (x == 0.0)
        return 1.0;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

// The source taps of each destination pixel along one axis, with fixed-point weights that add
// up to exactly one, so that a plain area stays exactly its colour.
struct AxisWeights
{
    std::vector<int> first;
    std::vector<int> count;
    std::vector<std::int32_t> weights; // taps per pixel: stride
    int stride = 0;
};

AxisWeights axisWeights(ResampleKernel kernel, int sourceSize, int fullSize, int start, int size)
{
    AxisWeights result;
    const double scale = static_cast<double>(sourceSize) / fullSize;
    const double filterScale = std::max(scale, 1.0);
    const double support = KernelRadius(kernel) * filterScale;
    result.stride = static_cast<int>(std::ceil(support)) * 2 + 2;
    result.first.resize(static_cast<std::size_t>(size));
    result.count.resize(static_cast<std::size_t>(size));
    result.weights.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(result.stride), 0);
    std::vector<double> w(static_cast<std::size_t>(result.stride));
    for (int i = 0; i < size; ++i) {
        const double centre = (start + i + 0.5) * scale;
        int lo = static_cast<int>(std::floor(centre - support));
        int hi = static_cast<int>(std::ceil(centre + support));
        lo = std::max(lo, 0);
        hi = std::min(hi, sourceSize - 1);
        if (hi - lo + 1 > result.stride)
            hi = lo + result.stride - 1;
        double sum = 0.0;
        int n = 0;
        for (int j = lo; j <= hi; ++j, ++n) {
            w[static_cast<std::size_t>(n)] = KernelValue(kernel, (j + 0.5 - centre) / filterScale);
            sum += w[static_cast<std::size_t>(n)];
        }
        std::int32_t *out = result.weights.data() + static_cast<std::ptrdiff_t>(i) * result.stride;
        if (n == 0 || std::abs(sum) < 1e-9) {
            // No tap carries weight (a box narrower than the pixel spacing): the nearest pixel.
            lo = std::clamp(static_cast<int>(centre), 0, sourceSize - 1);
            result.first[static_cast<std::size_t>(i)] = lo;
            result.count[static_cast<std::size_t>(i)] = 1;
            out[0] = kWeightOne;
            continue;
        }
        // Leading and trailing zero weights cost time in the inner loops.
        int begin = 0;
        int end = n;
        while (begin < end - 1 && w[static_cast<std::size_t>(begin)] == 0.0)
            ++begin;
        while (end - 1 > begin && w[static_cast<std::size_t>(end - 1)] == 0.0)
            --end;
        std::int32_t total = 0;
        int largest = 0;
        for (int k = begin; k < end; ++k) {
            const auto fixed = static_cast<std::int32_t>(std::lround(w[static_cast<std::size_t>(k)] / sum * kWeightOne));
            out[k - begin] = fixed;
            total += fixed;
            if (std::abs(fixed) > std::abs(out[largest]))
                largest = k - begin;
        }
        out[largest] += kWeightOne - total;
        result.first[static_cast<std::size_t>(i)] = lo + begin;
        result.count[static_cast<std::size_t>(i)] = end - begin;
    }
    return result;
}

inline std::uint8_t clampChannel(std::int32_t acc)
{
    const std::int32_t v = (acc + (1 << (kWeightBits - 1))) >> kWeightBits;
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

} // namespace

std::optional<ResampleKernel> ResampleKernelFromChoice(long long choice)
{
    if (choice < 0 || choice > 4)
        return std::nullopt;
    return static_cast<ResampleKernel>(choice);
}

double KernelRadius(ResampleKernel kernel)
{
    switch (kernel) {
    case ResampleKernel::Lanczos: return 3.0;
    case ResampleKernel::Box: return 0.5;
    case ResampleKernel::Mitchell: return 2.0;
    case ResampleKernel::Linear: return 1.0;
    case ResampleKernel::Spline: return 2.0;
    }
    return 1.0;
}

double KernelValue(ResampleKernel kernel, double x)
{
    const double ax = std::abs(x);
    switch (kernel) {
    case ResampleKernel::Lanczos:
        return ax < 3.0 ? sinc(x) * sinc(x / 3.0) : 0.0;
    case ResampleKernel::Box:
        // Half-open, so that a tap exactly between two pixels counts for one of them only.
        return (x >= -0.5 && x < 0.5) ? 1.0 : 0.0;
    case ResampleKernel::Mitchell: {
        constexpr double B = 1.0 / 3.0;
        constexpr double C = 1.0 / 3.0;
        if (ax < 1.0)
            return ((12 - 9 * B - 6 * C) * ax * ax * ax + (-18 + 12 * B + 6 * C) * ax * ax + (6 - 2 * B)) / 6.0;
        if (ax < 2.0)
            return ((-B - 6 * C) * ax * ax * ax + (6 * B + 30 * C) * ax * ax + (-12 * B - 48 * C) * ax + (8 * B + 24 * C)) /
                   6.0;
        return 0.0;
    }
    case ResampleKernel::Linear:
        return ax < 1.0 ? 1.0 - ax : 0.0;
    case ResampleKernel::Spline:
        if (ax < 1.0)
            return (4.0 - 6.0 * ax * ax + 3.0 * ax * ax * ax) / 6.0;
        if (ax < 2.0)
            return (2.0 - ax) * (2.0 - ax) * (2.0 - ax) / 6.0;
        return 0.0;
    }
    return 0.0;
}

bool Resample(const RgbaConstView &source, const RgbaView &destination, const ResampleTarget &target,
              ResampleKernel kernel, bool premultiplied)
{
    if (!source.data || !destination.data || source.width <= 0 || source.height <= 0 || destination.width <= 0 ||
        destination.height <= 0 || target.fullWidth <= 0 || target.fullHeight <= 0 || target.left < 0 ||
        target.top < 0 || target.left + destination.width > target.fullWidth ||
        target.top + destination.height > target.fullHeight)
        return false;

    const int dw = destination.width;
    const int dh = destination.height;
    const bool sameWidth = target.fullWidth == source.width;
    const bool sameHeight = target.fullHeight == source.height;

    // Rows of the source that the column pass reads.
    AxisWeights vertical;
    int rowFirst = target.top;
    int rowEnd = target.top + dh;
    if (!sameHeight) {
        vertical = axisWeights(kernel, source.height, target.fullHeight, target.top, dh);
        rowFirst = vertical.first.front();
        rowEnd = 0;
        for (int y = 0; y < dh; ++y)
            rowEnd = std::max(rowEnd, vertical.first[static_cast<std::size_t>(y)] + vertical.count[static_cast<std::size_t>(y)]);
        for (int y = 0; y < dh; ++y)
            rowFirst = std::min(rowFirst, vertical.first[static_cast<std::size_t>(y)]);
    }

    // Row pass into an intermediate of the destination's width (or the source rows themselves
    // when the width stays).
    std::vector<std::uint8_t> intermediate;
    const std::uint8_t *rows = nullptr;
    std::ptrdiff_t rowStride = 0;
    if (sameWidth) {
        rows = source.data + static_cast<std::ptrdiff_t>(rowFirst) * source.stride + target.left * 4;
        rowStride = source.stride;
    } else {
        const AxisWeights horizontal = axisWeights(kernel, source.width, target.fullWidth, target.left, dw);
        rowStride = static_cast<std::ptrdiff_t>(dw) * 4;
        intermediate.resize(static_cast<std::size_t>(rowStride) * static_cast<std::size_t>(rowEnd - rowFirst));
        for (int r = rowFirst; r < rowEnd; ++r) {
            const std::uint8_t *in = source.data + static_cast<std::ptrdiff_t>(r) * source.stride;
            std::uint8_t *out = intermediate.data() + static_cast<std::ptrdiff_t>(r - rowFirst) * rowStride;
            for (int x = 0; x < dw; ++x) {
                const std::int32_t *w = horizontal.weights.data() + static_cast<std::ptrdiff_t>(x) * horizontal.stride;
                const std::uint8_t *p = in + static_cast<std::ptrdiff_t>(horizontal.first[static_cast<std::size_t>(x)]) * 4;
                const int n = horizontal.count[static_cast<std::size_t>(x)];
                std::int32_t a0 = 0, a1 = 0, a2 = 0, a3 = 0;
                for (int k = 0; k < n; ++k, p += 4) {
                    a0 += w[k] * p[0];
                    a1 += w[k] * p[1];
                    a2 += w[k] * p[2];
                    a3 += w[k] * p[3];
                }
                out[x * 4 + 0] = clampChannel(a0);
                out[x * 4 + 1] = clampChannel(a1);
                out[x * 4 + 2] = clampChannel(a2);
                out[x * 4 + 3] = clampChannel(a3);
            }
        }
        rows = intermediate.data();
    }

    // Column pass: whole rows at a time, which keeps the reads sequential.
    const std::size_t rowBytes = static_cast<std::size_t>(dw) * 4;
    std::vector<std::int32_t> acc(sameHeight ? 0 : rowBytes);
    for (int y = 0; y < dh; ++y) {
        std::uint8_t *out = destination.data + static_cast<std::ptrdiff_t>(y) * destination.stride;
        if (sameHeight) {
            std::memcpy(out, rows + static_cast<std::ptrdiff_t>(target.top + y - rowFirst) * rowStride, rowBytes);
        } else {
            std::fill(acc.begin(), acc.end(), 0);
            const std::int32_t *w = vertical.weights.data() + static_cast<std::ptrdiff_t>(y) * vertical.stride;
            const int first = vertical.first[static_cast<std::size_t>(y)];
            const int n = vertical.count[static_cast<std::size_t>(y)];
            for (int k = 0; k < n; ++k) {
                const std::uint8_t *in = rows + static_cast<std::ptrdiff_t>(first + k - rowFirst) * rowStride;
                const std::int32_t wk = w[k];
                for (std::size_t i = 0; i < rowBytes; ++i)
                    acc[i] += wk * in[i];
            }
            for (std::size_t i = 0; i < rowBytes; ++i)
                out[i] = clampChannel(acc[i]);
        }
        if (premultiplied) {
            for (std::size_t i = 0; i < rowBytes; i += 4) {
                const std::uint8_t a = out[i + 3];
                out[i] = std::min(out[i], a);
                out[i + 1] = std::min(out[i + 1], a);
                out[i + 2] = std::min(out[i + 2], a);
            }
        }
    }
    return true;
}

RgbaPixels Resample(const RgbaConstView &source, int width, int height, ResampleKernel kernel, bool premultiplied)
{
    RgbaPixels result;
    if (width <= 0 || height <= 0)
        return result;
    result.data.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const RgbaView destination{result.data.data(), width, height, static_cast<std::ptrdiff_t>(width) * 4};
    if (!Resample(source, destination, ResampleTarget{width, height, 0, 0}, kernel, premultiplied)) {
        result.data.clear();
        return result;
    }
    result.width = width;
    result.height = height;
    return result;
}

} // namespace kestrune
