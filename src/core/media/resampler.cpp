/*
 * Scales a picture of four 8-bit channels, or just a window of the scaled picture, in two passes,
 * one along the rows and one along the columns. axisWeights turns the chosen kernel into integer
 * weights for each destination pixel, and rowPass and columnPass apply them and round to bytes.
 * Resample decides which source rows and columns are needed, leaves out the pass of an axis that
 * keeps its size, and picks the order of the two. The SSE2 loops and the plain loops compute the
 * same sums, so a change to one needs the same change in the other.
 */
#include "core/media/resampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define KESTRUNE_RESAMPLE_SSE2 1
#endif

namespace kestrune {

namespace {

constexpr int kWeightBits = 14;
constexpr int kWeightOne = 1 << kWeightBits;

double sinc(double x)
{
    // The quotient below would be 0/0 here; 1 is its limit.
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
    // The weights of pixel i start at i * stride. Only the first count[i] of them are meaningful,
    // and the rest stay zero.
    int stride = 0;
    // The same weights two by two, packed as the 16-bit multiply-add takes them.
    std::vector<std::int32_t> pairs;
    int pairStride = 0;
};

// Two taps' weights side by side; every weight is at most a little over 1.0 in 14-bit fixed
// point, so each fits 16 bits.
inline std::int32_t weightPair(std::int32_t a, std::int32_t b)
{
    // The mask keeps the sign bits of a negative a out of b's half: a = -1 and b = 2 give
    // 0x0002FFFF.
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(b) << 16) | (static_cast<std::uint32_t>(a) & 0xffffu));
}

// Weights for the destination pixels start to start + size - 1 of an axis that is fullSize long in
// all. When shrinking, the kernel is stretched by the scale so that every source pixel under it
// counts; when enlarging, it keeps its own width. Going from 400 to 100 with Linear, scale and
// support are 4 and stride is 10; pixel 0 has its centre at 2, and its taps 0 to 6 are cut to 0 to
// 5 because the last weighs nothing.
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
        // The halves line up pixel centres, not edges; without them the picture would shift.
        // Adding start gives a window the same weights it would have within the whole picture.
        const double centre = (start + i + 0.5) * scale;
        int lo = static_cast<int>(std::floor(centre - support));
        int hi = static_cast<int>(std::ceil(centre + support));
        // Taps beyond the picture's edge are dropped, not replaced by repeated edge pixels.
        // Dividing by the sum of the remaining weights later makes up for them, so edges do not
        // darken.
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
        // Both trims leave at least one tap, and zeros between other weights stay, because the
        // passes read the taps as one unbroken run.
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
        // Rounding can leave the total a little off, and the largest weight takes the difference,
        // where it shows least. Three equal taps round to 5461 each, 16383 in all, so the first
        // becomes 5462.
        out[largest] += kWeightOne - total;
        result.first[static_cast<std::size_t>(i)] = lo + begin;
        result.count[static_cast<std::size_t>(i)] = end - begin;
    }
    result.pairStride = (result.stride + 1) / 2;
    result.pairs.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(result.pairStride), 0);
    // The pairs are packed only now, from the corrected weights, so that both forms hold the same
    // numbers. An odd last tap is paired with weight 0.
    for (int i = 0; i < size; ++i) {
        const std::int32_t *w = result.weights.data() + static_cast<std::ptrdiff_t>(i) * result.stride;
        std::int32_t *pair = result.pairs.data() + static_cast<std::ptrdiff_t>(i) * result.pairStride;
        const int n = result.count[static_cast<std::size_t>(i)];
        for (int k = 0; k < n; k += 2)
            pair[k / 2] = weightPair(w[k], k + 1 < n ? w[k + 1] : 0);
    }
    return result;
}

inline std::uint8_t clampChannel(std::int32_t acc)
{
    // Adding half before the shift rounds to nearest: a sum worth 127.5 gives 128. The clamp is
    // needed because negative weights can push a result below 0 or above 255.
    const std::int32_t v = (acc + (1 << (kWeightBits - 1))) >> kWeightBits;
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

// One row: each destination pixel the weighted sum of its source taps.
void rowPass(const std::uint8_t *in, std::uint8_t *out, int width, const AxisWeights &w)
{
#ifdef KESTRUNE_RESAMPLE_SSE2
    const __m128i zero = _mm_setzero_si128();
    const __m128i round = _mm_set1_epi32(1 << (kWeightBits - 1));
    for (int x = 0; x < width; ++x) {
        // Each multiply-add takes two taps at once and adds their products per channel, so acc
        // holds four 32-bit sums, one for each channel. k stays even until the last tap, which
        // makes k / 2 the index of the pair.
        const std::int32_t *wx = w.pairs.data() + static_cast<std::ptrdiff_t>(x) * w.pairStride;
        const std::uint8_t *p = in + static_cast<std::ptrdiff_t>(w.first[static_cast<std::size_t>(x)]) * 4;
        const int n = w.count[static_cast<std::size_t>(x)];
        __m128i acc = zero;
        int k = 0;
        // The condition keeps the 16-byte load within this pixel's taps, so it cannot run past the
        // end of the row.
        for (; k + 3 < n; k += 4, p += 16) {
            // Four neighbouring pixels; each two with their channels interleaved (c0 c0' c1 c1' …).
            const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const __m128i a = _mm_unpacklo_epi8(px, zero);
            const __m128i b = _mm_unpackhi_epi8(px, zero);
            acc = _mm_add_epi32(acc, _mm_madd_epi16(_mm_unpacklo_epi16(a, _mm_srli_si128(a, 8)), _mm_set1_epi32(wx[k / 2])));
            acc = _mm_add_epi32(acc,
                                _mm_madd_epi16(_mm_unpacklo_epi16(b, _mm_srli_si128(b, 8)), _mm_set1_epi32(wx[k / 2 + 1])));
        }
        for (; k + 1 < n; k += 2, p += 8) {
            const __m128i px = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)), zero);
            const __m128i pair = _mm_unpacklo_epi16(px, _mm_srli_si128(px, 8));
            acc = _mm_add_epi32(acc, _mm_madd_epi16(pair, _mm_set1_epi32(wx[k / 2])));
        }
        if (k < n) {
            std::int32_t one;
            // Just the 4 bytes of the last pixel are loaded, since an 8-byte load could pass the
            // end of the buffer.
            std::memcpy(&one, p, 4);
            const __m128i px = _mm_unpacklo_epi8(_mm_cvtsi32_si128(one), zero);
            acc = _mm_add_epi32(acc, _mm_madd_epi16(_mm_unpacklo_epi16(px, zero), _mm_set1_epi32(wx[k / 2])));
        }
        acc = _mm_srai_epi32(_mm_add_epi32(acc, round), kWeightBits);
        // The two packs saturate, first to signed 16 bits and then to 0..255, which gives the
        // result of clampChannel.
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(acc, acc), zero);
        const std::int32_t value = _mm_cvtsi128_si32(bytes);
        std::memcpy(out + x * 4, &value, 4);
    }
#else
    for (int x = 0; x < width; ++x) {
        const std::int32_t *wx = w.weights.data() + static_cast<std::ptrdiff_t>(x) * w.stride;
        const std::uint8_t *p = in + static_cast<std::ptrdiff_t>(w.first[static_cast<std::size_t>(x)]) * 4;
        const int n = w.count[static_cast<std::size_t>(x)];
        std::int32_t a0 = 0, a1 = 0, a2 = 0, a3 = 0;
        for (int k = 0; k < n; ++k, p += 4) {
            a0 += wx[k] * p[0];
            a1 += wx[k] * p[1];
            a2 += wx[k] * p[2];
            a3 += wx[k] * p[3];
        }
        out[x * 4 + 0] = clampChannel(a0);
        out[x * 4 + 1] = clampChannel(a1);
        out[x * 4 + 2] = clampChannel(a2);
        out[x * 4 + 3] = clampChannel(a3);
    }
#endif
}

// One destination row from n source rows (rows[k] with weight wk[k]), bytes wide.
void columnPass(const std::uint8_t *const *rows, const std::int32_t *wk, const std::int32_t *pairs, int n,
                std::uint8_t *out, std::size_t bytes)
{
    // Shared by both loops: the SSE2 loop advances in whole blocks of 8 bytes, and the plain loop
    // finishes what is left, or does everything without SSE2.
    std::size_t i = 0;
#ifdef KESTRUNE_RESAMPLE_SSE2
    const __m128i zero = _mm_setzero_si128();
    const __m128i round = _mm_set1_epi32(1 << (kWeightBits - 1));
    for (; i + 8 <= bytes; i += 8) {
        __m128i lo = zero;
        __m128i hi = zero;
        int k = 0;
        for (; k + 1 < n; k += 2) {
            // Bytes at the same place in two rows are interleaved, so each multiply-add yields a's
            // and b's weighted sum for one byte. lo gathers the first four bytes of the block and
            // hi the other four.
            const __m128i a = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(rows[k] + i)), zero);
            const __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(rows[k + 1] + i)), zero);
            const __m128i w = _mm_set1_epi32(pairs[k / 2]);
            lo = _mm_add_epi32(lo, _mm_madd_epi16(_mm_unpacklo_epi16(a, b), w));
            hi = _mm_add_epi32(hi, _mm_madd_epi16(_mm_unpackhi_epi16(a, b), w));
        }
        // An odd last row is paired with zeros, matching the zero in the upper half of its weight
        // pair.
        if (k < n) {
            const __m128i a = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(rows[k] + i)), zero);
            const __m128i w = _mm_set1_epi32(pairs[k / 2]);
            lo = _mm_add_epi32(lo, _mm_madd_epi16(_mm_unpacklo_epi16(a, zero), w));
            hi = _mm_add_epi32(hi, _mm_madd_epi16(_mm_unpackhi_epi16(a, zero), w));
        }
        lo = _mm_srai_epi32(_mm_add_epi32(lo, round), kWeightBits);
        hi = _mm_srai_epi32(_mm_add_epi32(hi, round), kWeightBits);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(_mm_packs_epi32(lo, hi), zero));
    }
#endif
    for (; i < bytes; ++i) {
        std::int32_t acc = 0;
        for (int k = 0; k < n; ++k)
            acc += wk[k] * rows[k][i];
        out[i] = clampChannel(acc);
    }
}

} // namespace

std::optional<ResampleKernel> ResampleKernelFromChoice(long long choice)
{
    // Numbers outside the range give no kernel at all, so the cast below never sees them. A
    // further kernel would need a higher bound here.
    if (choice < 0 || choice > 4)
        return std::nullopt;
    return static_cast<ResampleKernel>(choice);
}

// The distance, in source pixels before any stretching, beyond which KernelValue is zero. It sets
// how many taps axisWeights gathers, so a radius smaller than the kernel's real reach would cut
// off its tails.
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
        // A sinc faded out by a wider sinc that reaches zero at 3. It is negative between 1 and 2,
        // which sharpens edges but can overshoot the range of a byte.
        return ax < 3.0 ? sinc(x) * sinc(x / 3.0) : 0.0;
    case ResampleKernel::Box:
        // Half-open, so that a tap exactly between two pixels counts for one of them only.
        return (x >= -0.5 && x < 0.5) ? 1.0 : 0.0;
    case ResampleKernel::Mitchell: {
        constexpr double B = 1.0 / 3.0;
        constexpr double C = 1.0 / 3.0;
        // The two pieces meet at 1 with the value 1/18. A tap at 0 weighs 8/9, so with its two
        // neighbours at distance 1 the sum is 1.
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
        // This curve is nowhere negative, so it smooths without overshooting: 2/3 at 0 and 1/6 at
        // 1, again adding up to 1 over three taps.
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
    // The window must lie inside the full target size. On refusal the destination has not been
    // touched.
    if (!source.data || !destination.data || source.width <= 0 || source.height <= 0 || destination.width <= 0 ||
        destination.height <= 0 || target.fullWidth <= 0 || target.fullHeight <= 0 || target.left < 0 ||
        target.top < 0 || target.left + destination.width > target.fullWidth ||
        target.top + destination.height > target.fullHeight)
        return false;

    const int dw = destination.width;
    const int dh = destination.height;
    // An axis of unchanged size is copied one to one and never filtered; Mitchell or Spline would
    // blur it even at equal size.
    const bool sameWidth = target.fullWidth == source.width;
    const bool sameHeight = target.fullHeight == source.height;

    // The source columns and rows that the passes read.
    AxisWeights horizontal;
    AxisWeights vertical;
    // These ranges are right as they stand for an axis that keeps its size. For a scaled axis,
    // span replaces them with the smallest range that covers the taps of all its pixels, the end
    // being exclusive.
    int colFirst = target.left;
    int colEnd = target.left + dw;
    int rowFirst = target.top;
    int rowEnd = target.top + dh;
    auto span = [](const AxisWeights &w, int &first, int &end) {
        first = w.first.front();
        end = 0;
        for (std::size_t i = 0; i < w.first.size(); ++i) {
            first = std::min(first, w.first[i]);
            end = std::max(end, w.first[i] + w.count[i]);
        }
    };
    if (!sameWidth) {
        horizontal = axisWeights(kernel, source.width, target.fullWidth, target.left, dw);
        span(horizontal, colFirst, colEnd);
    }
    if (!sameHeight) {
        vertical = axisWeights(kernel, source.height, target.fullHeight, target.top, dh);
        span(vertical, rowFirst, rowEnd);
    }

    const std::size_t rowBytes = static_cast<std::size_t>(dw) * 4;
    // No pixel has more taps than stride, so one list is large enough for every row and is reused
    // by columnRow.
    std::vector<const std::uint8_t *> tapRows(sameHeight ? 0 : static_cast<std::size_t>(vertical.stride));
    // One destination-height row y from rows of base (row r at base + (r − baseFirst) · stride).
    auto columnRow = [&](const std::uint8_t *base, std::ptrdiff_t stride, int baseFirst, int y, std::uint8_t *out,
                         std::size_t bytes) {
        const std::int32_t *w = vertical.weights.data() + static_cast<std::ptrdiff_t>(y) * vertical.stride;
        const int first = vertical.first[static_cast<std::size_t>(y)];
        const int n = vertical.count[static_cast<std::size_t>(y)];
        // baseFirst is the source row that base points at: 0 when base lies in the source's first
        // row, rowFirst when the rows were first gathered into the intermediate.
        for (int k = 0; k < n; ++k)
            tapRows[static_cast<std::size_t>(k)] = base + static_cast<std::ptrdiff_t>(first + k - baseFirst) * stride;
        columnPass(tapRows.data(), w, vertical.pairs.data() + static_cast<std::ptrdiff_t>(y) * vertical.pairStride, n, out,
                   bytes);
    };
    auto destinationRow = [&](int y) { return destination.data + static_cast<std::ptrdiff_t>(y) * destination.stride; };

    // The row pass is the dearer one per pixel: when the picture shrinks in height it runs
    // after the column pass, on the fewer rows.
    const bool columnsFirst = !sameWidth && !sameHeight && dh < rowEnd - rowFirst;
    std::unique_ptr<std::uint8_t[]> intermediate;
    if (columnsFirst) {
        const std::size_t spanBytes = static_cast<std::size_t>(colEnd - colFirst) * 4;
        // The bytes start out unset, which saves clearing them; the column pass writes every one
        // before the row pass reads any.
        intermediate.reset(new std::uint8_t[spanBytes * static_cast<std::size_t>(dh)]);
        for (int y = 0; y < dh; ++y)
            columnRow(source.data + static_cast<std::ptrdiff_t>(colFirst) * 4, source.stride, 0, y,
                      intermediate.get() + spanBytes * static_cast<std::size_t>(y), spanBytes);
        // The intermediate begins at source column colFirst, so the tap positions are moved to
        // count from there. Without this the row pass would read too far to the right and past the
        // row's end.
        for (int &first : horizontal.first)
            first -= colFirst;
        for (int y = 0; y < dh; ++y)
            rowPass(intermediate.get() + spanBytes * static_cast<std::size_t>(y), destinationRow(y), dw, horizontal);
    } else {
        // Row pass into an intermediate of the destination's width (or the source rows
        // themselves when the width stays), then the column pass.
        const std::uint8_t *rows = nullptr;
        std::ptrdiff_t rowStride = 0;
        if (sameWidth) {
            // The source rows are used in place, starting at the window's left edge, with the
            // source's own stride.
            rows = source.data + static_cast<std::ptrdiff_t>(rowFirst) * source.stride + target.left * 4;
            rowStride = source.stride;
        } else {
            rowStride = static_cast<std::ptrdiff_t>(rowBytes);
            intermediate.reset(new std::uint8_t[rowBytes * static_cast<std::size_t>(rowEnd - rowFirst)]);
            // Rows outside rowFirst to rowEnd feed no destination row and are not filtered.
            for (int r = rowFirst; r < rowEnd; ++r)
                rowPass(source.data + static_cast<std::ptrdiff_t>(r) * source.stride,
                        intermediate.get() + static_cast<std::ptrdiff_t>(r - rowFirst) * rowStride, dw, horizontal);
            rows = intermediate.get();
        }
        for (int y = 0; y < dh; ++y) {
            // vertical is empty when the height stays, so columnRow must not be called. When the
            // width stays too, this is a plain copy of the window.
            if (sameHeight)
                std::memcpy(destinationRow(y), rows + static_cast<std::ptrdiff_t>(target.top + y - rowFirst) * rowStride,
                            rowBytes);
            else
                columnRow(rows, rowStride, rowFirst, y, destinationRow(y), rowBytes);
        }
    }

    // Channels are rounded and clamped separately, and negative weights can lift a colour above
    // its alpha, which a premultiplied pixel may not have. A red of 103 with alpha 100 becomes
    // 100.
    if (premultiplied) {
        for (int y = 0; y < dh; ++y) {
            std::uint8_t *out = destinationRow(y);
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
    // The buffer gets its final size before the view is made, because growing it later could move
    // the bytes the view points at.
    result.data.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const RgbaView destination{result.data.data(), width, height, static_cast<std::ptrdiff_t>(width) * 4};
    if (!Resample(source, destination, ResampleTarget{width, height, 0, 0}, kernel, premultiplied)) {
        result.data.clear();
        return result;
    }
    // The sizes are set only after success; a failed call has emptied data and returned before
    // this.
    result.width = width;
    result.height = height;
    return result;
}

} // namespace kestrune
