#pragma once

#include "core/text/languagefile.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTranslator>

namespace kestrune {

// The texts of one language file, answering the tr() calls of every window. A window's own
// section is asked first, then the texts shared by every window; a text the file does not have
// keeps its English wording.
class LanguageTranslator : public QTranslator
{
    Q_OBJECT

public:
    explicit LanguageTranslator(QObject *parent = nullptr);

    void setTexts(const LanguageFile &file);

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return m_count == 0; }
    int count() const { return m_count; }
    // Whether the file gives a translation (also one equal to the English) for this text.
    bool covers(const QByteArray &context, const QString &source) const;

    // The English of a text this file translates to; the text itself when it does not.
    // A caption followed by a number goes back caption by caption.
    QString sourceOf(const QString &translation) const;

private:
    const QString *lookup(const QByteArray &context, const QByteArray &source) const;

    QHash<QByteArray, QHash<QByteArray, QString>> m_texts;
    QHash<QString, QString> m_sources;
    int m_count = 0;
};

} // namespace kestrune
