#pragma once

#include <optional>

namespace kestrune {

// The options Kestrune answers itself, before any window system is touched: --help and
// --version print and return the exit status, so that they work without a display (on a
// console, over ssh, in a package's checks). Anything else is left to Qt and the windows:
// nullopt.
std::optional<int> answerCommandLine(int argc, char **argv);

// The arguments left after Qt took its own (-platform, -style, …); a Kestrune option it does
// not know, or any argument at all, is refused with a line on standard error and exit status
// 2. nullopt when none is left.
std::optional<int> refuseLeftoverArguments(int argc, char **argv);

} // namespace kestrune
