#pragma once

#include <filesystem>

namespace kestrune {

// Whether an MNG movie may be handed to the movie decoder. The decoder sizes its frames and
// objects from the file's own headers before the picture limits can see them (a 1,552 ×
// 585,728 frame claims 2.4 GB), so the headers are read here first: the movie header and every
// frame header name a size within the picture limits, and the movie holds only the chunks of a
// plain frame-by-frame movie, as the emulator writes it (movie and frame headers, image data,
// palette, transparency, texts, colour information, framing, termination). Anything else (deltas,
// magnification, objects copied or pasted, JPEG frames) is refused, as is a file that is not an
// MNG movie or is cut inside a chunk header.
bool MngMovieAcceptable(const std::filesystem::path &file);

} // namespace kestrune
