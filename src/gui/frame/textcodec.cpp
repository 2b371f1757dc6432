/*
 * Converts between the core's byte strings and QString in both directions, with a separate route
 * for paths, whose encoding QFile chooses.
 */
#include "gui/frame/textcodec.h"

#include <QFile>
#include <QStringDecoder>

namespace kestrune {

QString decodeText(std::string_view bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // One invalid sequence sends the whole input to Latin-1: the lone byte E9 becomes é.
    if (!decoder.hasError())
        return text;
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string encodeText(const QString &text)
{
    return text.toStdString();
}

std::string encodePath(const QString &path)
{
    const QByteArray bytes = QFile::encodeName(path);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace kestrune
