#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kestrune {

// The resampling kernels of the picture panes, numbered as setting stretchfilter stores them.
enum class ResampleKernel : int {
    Lanczos = 0,  // windowed sinc of radius 3
    Box = 1,
    Mitchell = 2, // Mitchell–Netravali, B = C = 1/3
    Linear = 3,   // triangle
    Spline = 4,   // cubic B-spline
};

// The kernel of a stored choice 0–4; nothing for any other number.
std::optional<ResampleKernel> ResampleKernelFromChoice(long long choice);

// The kernel's weight at distance x (in source pixels at scale 1) and the distance beyond
// which every weight is 0.
double KernelValue(ResampleKernel kernel, double x);
double KernelRadius(ResampleKernel kernel);

// Four 8-bit channels per pixel with alpha in the fourth byte (RGBA; any channel order with
// alpha last resamples alike). Rows are stride bytes apart.
struct RgbaConstView
{
    const std::uint8_t *data = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;
};
struct RgbaView
{
    std::uint8_t *data = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;
};

// The part of the resampled picture that is wanted: the picture is scaled to fullWidth ×
// fullHeight, and only the window at (left, top) of the destination view's size is computed.
// A pane showing a zoomed picture larger than itself thus pays only for what it shows.
struct ResampleTarget
{
    int fullWidth = 0;
    int fullHeight = 0;
    int left = 0;
    int top = 0;
};

// Resamples source into the destination view, separably (rows first, then columns), with the
// kernel widened by the reduction factor when the picture shrinks. With premultiplied set the
// colour channels are kept at or below alpha, as the kernels with negative lobes would
// otherwise make invalid premultiplied pixels. A picture drawn at its own size is copied as it
// is, whichever kernel is chosen, so that 1:1 never blurs. Returns false (and writes nothing)
// when a size is zero or negative or the window lies outside the full picture.
bool Resample(const RgbaConstView &source, const RgbaView &destination, const ResampleTarget &target,
              ResampleKernel kernel, bool premultiplied);

// The whole picture at the new size, tightly packed (stride = width × 4).
struct RgbaPixels
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> data;
};
RgbaPixels Resample(const RgbaConstView &source, int width, int height, ResampleKernel kernel,
                    bool premultiplied = false);

} // namespace kestrune
