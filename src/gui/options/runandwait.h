#pragma once

#include <QString>
#include <QStringList>

namespace kestrune {

// Starts program with its arguments (no shell) in the current folder with the caller's
// environment, and waits for it to end while the application keeps processing its events, so
// that every window keeps painting and answering. Returns the exit code; -1 when the process
// cannot start, crashes, or its command text (program and arguments joined by blanks) is longer
// than 512 characters.
int RunAndWait(const QString &program, const QStringList &arguments);

} // namespace kestrune
