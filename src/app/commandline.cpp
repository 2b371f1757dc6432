#include "app/commandline.h"

#include "gui/frame/datafolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstring>

namespace kestrune {

namespace {

// The usage is the program's own words for the terminal, in English like the option names
// themselves: it is printed before any language file is read.
constexpr const char *kUsage = R"(Usage: kestrune [OPTION]...

Kestrune, a front-end for the MAME arcade emulator. It works in the folder it is started
from, the front-end folder: the emulator (or a link to the installed one), mame.ini, roms/,
ini/kestrune.ini and the game database ini/kestrune.dat. The menu entry starts it through
kestrune-start, which goes to $KESTRUNE_FOLDER or ~/arcade first.

Options:
  -h, --help     show this text, with the help page and the language files found, and exit
  --version      show the version and exit
Qt's own options (-platform NAME, -style NAME, ...) are passed on to Qt.

Environment:
  VISUAL           the text editor for mame.ini, when Options names none
  DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM
                   the desktop the windows open on

Exit status: 0 when Kestrune ends normally, 1 when it cannot work in the folder, 2 for
wrong arguments.
)";

void printLine(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
}

// What the program would find if it started here, and where it looked when it found nothing:
// a player whose language list is empty learns which folders to check.
void printFilesFound(const QString &frontDir)
{
    printLine(QStringLiteral("\nFiles (the front-end folder's own before the installed ones):"));
    printLine(QStringLiteral("  front-end folder  ") + frontDir);
    const QString help = helpPagePath(frontDir);
    QStringList helpFolders{frontDir.chopped(1)};
    helpFolders << installedDataFolders();
    printLine(QStringLiteral("  help page         ") +
              (help.isEmpty() ? QStringLiteral("none found (help/kestrune.html in ") +
                                    helpFolders.join(QStringLiteral(", ")) + QLatin1Char(')')
                              : help));
    bool anyLanguage = false;
    for (const QString &folder : languageFolders(frontDir)) {
        const QStringList files = QDir(folder).entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name);
        if (files.isEmpty())
            continue;
        QStringList names;
        for (const QString &file : files)
            names << QFileInfo(file).completeBaseName();
        printLine(QStringLiteral("  languages         ") + folder + QStringLiteral(": ") + names.join(QStringLiteral(", ")));
        anyLanguage = true;
    }
    if (!anyLanguage)
        printLine(QStringLiteral("  languages         none found (*.lng in ") +
                  languageFolders(frontDir).join(QStringLiteral(", ")) + QLatin1Char(')'));
}

} // namespace

std::optional<int> answerCommandLine(int argc, char **argv)
{
    bool help = false;
    bool version = false;
    for (int i = 1; i < argc; ++i) {
        help = help || !std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h");
        version = version || !std::strcmp(argv[i], "--version");
    }
    if (!help && !version)
        return std::nullopt;
    if (version && !help) {
        std::printf("kestrune %s\n", KESTRUNE_VERSION);
        return 0;
    }
    // A core application, not a window one: it gives the program's own folder, which the
    // installed data folders are found from, without a display.
    QCoreApplication app(argc, argv);
    std::fputs(kUsage, stdout);
    QString frontDir = QDir::currentPath();
    if (!frontDir.endsWith(QLatin1Char('/')))
        frontDir += QLatin1Char('/');
    printFilesFound(frontDir);
    std::fflush(stdout);
    return 0;
}

std::optional<int> refuseLeftoverArguments(int argc, char **argv)
{
    if (argc < 2)
        return std::nullopt;
    const char *first = argv[1];
    if (first[0] == '-')
        std::fprintf(stderr, "kestrune: unknown option %s (see kestrune --help)\n", first);
    else
        std::fprintf(stderr, "kestrune: takes no file or folder; start it in the front-end folder (see kestrune --help)\n");
    return 2;
}

} // namespace kestrune
