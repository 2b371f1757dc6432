/*
 * Finds, checks and loads language files and exchanges the application's translator. switchTo()
 * rejects an unusable file before it touches anything, so a failure leaves the current translator
 * and m_current alone. Once a file has passed, install() has the window captions noted, swaps the
 * translators and has the captions set again. m_translator is null while English is in use.
 */
#include "gui/languages/languagemanager.h"

#include "core/text/languagefile.h"
#include "core/text/textfile.h"
#include "gui/languages/languagetranslator.h"
#include "gui/languages/windowretranslator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kestrune {

namespace {

// A language file is a few hundred lines; anything far larger is not one.
constexpr qint64 kMaxLanguageFileSize = 4 * 1024 * 1024;

} // namespace

LanguageManager::LanguageManager(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("taalmanager"));
    m_windows = new WindowRetranslator(this);
}

void LanguageManager::install(LanguageTranslator *translator)
{
    LanguageTranslator *previous = m_translator;
    // Noted before the translators change places, while the captions still show the wording that
    // the previous translator can take back to English.
    if (previous)
        m_windows->noteSources([previous](const QString &text) { return previous->sourceOf(text); });
    else
        m_windows->noteSources({});
    if (previous)
        QCoreApplication::removeTranslator(previous);
    m_translator = translator;
    if (translator)
        QCoreApplication::installTranslator(translator);
    m_windows->apply();
    // Deleted last: the lookup above calls into it, and the application must have let go of it
    // first.
    delete previous;
}

LanguageManager::~LanguageManager()
{
    // The translator is a child of this object and is destroyed after this body, so it is taken
    // out of the application first.
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator);
}

QString LanguageManager::filePath(const QString &name) const
{
    // The names are the program's own, but a name must never walk out of the folder.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
        return {};
    // The first folder wins: a file present in two folders is read from the earlier one.
    for (const QString &folder : m_folders) {
        const QString path = QDir(folder).filePath(name + QStringLiteral(".lng"));
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

LanguageManager::Result LanguageManager::switchTo(const QString &name)
{
    Result result;
    if (name == QLatin1String("english")) {
        // Without a translator the texts are English already and no window needs a pass.
        if (m_translator)
            install(nullptr);
        m_current = name;
        result.switched = true;
        return result;
    }

    const QString path = filePath(name);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        result.message = tr("The language file %1 cannot be read. The language stays as it was.")
                             .arg(path.isEmpty() ? name + QStringLiteral(".lng") : QDir::toNativeSeparators(path));
        return result;
    }
    // Tested before reading, so an oversized file is never loaded into memory; exactly 4 MiB still
    // passes.
    if (file.size() > kMaxLanguageFileSize) {
        result.message = tr("The language file %1 is too large to be a language file. The language stays as it was.")
                             .arg(QDir::toNativeSeparators(path));
        return result;
    }
    const QByteArray bytes = file.readAll();
    // Through the shared decoding, so that a file an editor saved as UTF-16 reads as well.
    const LanguageFile parsed =
        ParseLanguageFile(decodeTextBytes(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
    if (parsed.size() == 0) {
        result.message = tr("The language file %1 holds no translation. The language stays as it was.")
                             .arg(QDir::toNativeSeparators(path));
        return result;
    }

    auto *translator = new LanguageTranslator(this);
    // Filled before it is installed: until then isEmpty() is true and translate() finds nothing.
    translator->setTexts(parsed);
    install(translator);
    m_current = name;
    result.switched = true;

    if (!parsed.problems.empty()) {
        QStringList lines;
        for (const auto &problem : parsed.problems) {
            // Ten problems are listed in full; with twelve, the eleventh becomes the ellipsis and
            // the loop ends.
            if (lines.size() == 10) {
                lines << tr("…");
                break;
            }
            lines << tr("line %1: %2").arg(problem.line).arg(QString::fromStdString(problem.reason));
        }
        // The new translator is already installed here, so this message appears in the new
        // language where the file covers it.
        result.message = tr("Some lines of the language file %1 could not be read; their texts stay in English:\n%2")
                             .arg(QDir::toNativeSeparators(path), lines.join(QLatin1Char('\n')));
    }
    return result;
}

} // namespace kestrune
