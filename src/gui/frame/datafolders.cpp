#include "gui/frame/datafolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kestrune {

QStringList installedDataFolders()
{
    QStringList folders;
    // Relative to the program first: an installed tree that was moved still finds its files.
    if (QCoreApplication::instance())
        folders << QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/kestrune"));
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

QString helpPagePath(const QString &frontDir)
{
    QStringList candidates{frontDir + QStringLiteral("help/kestrune.html")};
    for (const QString &data : installedDataFolders())
        candidates << data + QStringLiteral("/help/kestrune.html");
    for (const QString &path : candidates)
        if (QFileInfo(path).isFile())
            return QFileInfo(path).absoluteFilePath();
    return {};
}

} // namespace kestrune
