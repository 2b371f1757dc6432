#pragma once

#include <QString>
#include <QStringList>

namespace kestrune {

// Where the files shipped with the program are found: first in the front-end folder, then
// where the package or `cmake --install` put them (share/kestrune beside the program's
// folder, or the data folder of the configured prefix).

// The installed data folders, existing or not, in the order they are tried; for the program of
// the build tree (programDir its folder) the source tree's data folder comes first. programDir
// empty: the running program's folder.
QStringList installedDataFolders(const QString &programDir = QString());

// The language folders: the front-end folder's lang/ first, so that a player's own file wins.
// frontDir ends with '/'.
QStringList languageFolders(const QString &frontDir);

// The help page: the front-end folder's help/kestrune.html, else the installed one; empty when
// neither exists.
QString helpPagePath(const QString &frontDir, const QString &programDir = QString());

} // namespace kestrune
