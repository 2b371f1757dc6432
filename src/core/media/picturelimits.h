#pragma once

#include <cstdint>

namespace kestrune {

// The largest picture the program decodes (artwork, skin icons, movie frames), and the memory a
// decoded one may take. A small PNG can claim 20,000 × 20,000 pixels and would need 1.6 GB once
// decoded; the biggest real artwork (flyer scans of some 6400 × 6200) stays inside.
inline constexpr long long kMaxPictureSide = 16384;
inline constexpr long long kMaxPicturePixels = 40'000'000;
// The widest pixel a picture is decoded into: 16 bits for each of four channels (PNGs of
// 16 bits a channel).
inline constexpr long long kPictureBytesPerPixel = 8;
// The memory one decoded picture may take, in MiB (the unit the image reader counts in): the
// largest picture at the widest pixel.
inline constexpr int kPictureMemoryMiB =
    static_cast<int>((kMaxPicturePixels * kPictureBytesPerPixel + (1 << 20) - 1) >> 20);

} // namespace kestrune
