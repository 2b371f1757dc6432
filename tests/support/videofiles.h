#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kestrune::test {

// Real video files for the video tests and the benchmark, made in a folder with Debian's
// emulator and ffmpeg. Each returns an empty text on success, else what went wrong.

// The emulator runs pong headless and records it into folder: seconds of it as pong.avi (its
// own AVI), three seconds as pong.mng. The first three and a half seconds are a still screen.
std::string recordPong(const std::filesystem::path &folder, int seconds);

// Runs ffmpeg quietly with these arguments (the output file last), overwriting the output.
std::string runFfmpeg(const std::vector<std::string> &arguments);

} // namespace kestrune::test
