/*
 * Holds one language file's texts in two hashes, one for each direction. translate() goes from
 * English to the translation through lookup(), while sourceOf() goes back through m_sources.
 * setTexts() rebuilds both hashes together, so they describe the same file.
 */
#include "gui/languages/languagetranslator.h"

#include <QRegularExpression>

#include <cstring>

namespace kestrune {

LanguageTranslator::LanguageTranslator(QObject *parent)
    : QTranslator(parent)
{
}

void LanguageTranslator::setTexts(const LanguageFile &file)
{
    m_texts.clear();
    m_sources.clear();
    m_count = 0;
    for (const auto &[context, entries] : file.texts) {
        auto &target = m_texts[QByteArray::fromStdString(context)];
        for (const auto &[source, translation] : entries) {
            const QString text = QString::fromStdString(translation);
            target.insert(QByteArray::fromStdString(source), text);
            // Two English texts may share one translation; the first one met is kept as the way
            // back.
            if (!m_sources.contains(text))
                m_sources.insert(text, QString::fromStdString(source));
            ++m_count;
        }
    }
}

// The result points into m_texts and is valid only until the next setTexts().
const QString *LanguageTranslator::lookup(const QByteArray &context, const QByteArray &source) const
{
    if (!context.isEmpty()) {
        const auto own = m_texts.constFind(context);
        if (own != m_texts.cend()) {
            const auto hit = own->constFind(source);
            if (hit != own->cend())
                return &*hit;
        }
    }
    // Texts shared by every window are stored under the empty context.
    const auto shared = m_texts.constFind(QByteArray());
    if (shared == m_texts.cend())
        return nullptr;
    const auto hit = shared->constFind(source);
    return hit == shared->cend() ? nullptr : &*hit;
}

QString LanguageTranslator::translate(const char *context, const char *sourceText, const char *, int) const
{
    if (!sourceText || m_count == 0)
        return {};
    // No copies on the way in: tr() runs for every caption of every window on a switch.
    const QByteArray source = QByteArray::fromRawData(sourceText, static_cast<qsizetype>(std::strlen(sourceText)));
    const QByteArray ctx = context ? QByteArray::fromRawData(context, static_cast<qsizetype>(std::strlen(context)))
                                   : QByteArray();
    const QString *hit = lookup(ctx, source);
    // A null string tells Qt that this translator has no answer, and tr() then falls back to the
    // source text.
    return hit ? *hit : QString();
}

QString LanguageTranslator::sourceOf(const QString &translation) const
{
    if (const auto hit = m_sources.constFind(translation); hit != m_sources.cend())
        return *hit;
    static const QRegularExpression counted(QStringLiteral("^(.*\\D)(\\d[\\d.,:]*)$"));
    // "Roms : 123" splits into "Roms : " and "123". The caption keeps its trailing space, so the
    // file's text must have it too.
    const auto match = counted.match(translation);
    if (match.hasMatch())
        if (const auto hit = m_sources.constFind(match.captured(1)); hit != m_sources.cend())
            return *hit + match.captured(2);
    return translation;
}

bool LanguageTranslator::covers(const QByteArray &context, const QString &source) const
{
    // The keys are UTF-8 bytes. A caption with a number is not split here.
    return lookup(context, source.toUtf8()) != nullptr;
}

} // namespace kestrune
