#include "gui/frame/datafolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kestrune {

QStringList installedDataFolders(const QString &programDir)
{
    QStringList folders;
    const QString program = !programDir.isEmpty() ? programDir
                            : QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                           : QString();
#if defined(KESTRUNE_BUILD_PROGRAM_DIR) && defined(KESTRUNE_SOURCE_DATADIR)
    // Run from the build tree, as the README's "Using it with an installed MAME" does: the files
    // are the source tree's, not yet installed anywhere.
    if (!program.isEmpty() && QFileInfo(program).canonicalFilePath() == QFileInfo(QStringLiteral(KESTRUNE_BUILD_PROGRAM_DIR)).canonicalFilePath())
        folders << QDir::cleanPath(QStringLiteral(KESTRUNE_SOURCE_DATADIR));
#endif
    // Relative to the program first: an installed tree that was moved still finds its files.
    if (!program.isEmpty())
        folders << QDir::cleanPath(program + QStringLiteral("/../share/kestrune"));
#ifdef KESTRUNE_DATADIR
    const QString configured = QDir::cleanPath(QStringLiteral(KESTRUNE_DATADIR));
    if (!folders.contains(configured))
        folders << configured;
#endif
    return folders;
}

QStringList languageFolders(const QString &frontDir)
{
    QStringList folders{frontDir + QStringLiteral("lang")};
    for (const QString &data : installedDataFolders())
        folders << data + QStringLiteral("/lang");
    return folders;
}

QString helpPagePath(const QString &frontDir, const QString &programDir)
{
    QStringList candidates{frontDir + QStringLiteral("help/kestrune.html")};
    for (const QString &data : installedDataFolders(programDir))
        candidates << data + QStringLiteral("/help/kestrune.html");
    for (const QString &path : candidates)
        if (QFileInfo(path).isFile())
            return QFileInfo(path).absoluteFilePath();
    return {};
}

} // namespace kestrune
