#pragma once

#include <QString>

#include <string>
#include <vector>

namespace kestrune {

class OutputTail;

// How many of the emulator's last lines a failed run shows: enough for its error and the list
// of missing files that comes before it for a board of average size.
constexpr std::size_t kFailedRunLines = 24;

// The message for a run that ended with a non-zero exit code or a crash: which game, how it
// ended, the emulator's own last lines, and that the play was not counted (when it was a play).
QString FailedRunText(const QString &game, int exitCode, bool crashed, const OutputTail &output, bool countedPlay);

} // namespace kestrune
