/*
 * Reads a skin's zip archive into optional icons and a line of credits. ReadSkin opens the archive
 * once and asks readIcon for each expected entry; one that gives no icon leaves its optional empty
 * and does not stop the rest. Only a failed open sets the error, and then nothing else is filled.
 */
#include "gui/shell/skin.h"

#include "core/media/ziparchive.h"
#include "gui/frame/imageset.h"
#include "gui/frame/picturedecoding.h"
#include "gui/frame/textcodec.h"

#include <QPixmap>

namespace kestrune {

namespace {

// A skin entry is a small icon; anything larger is refused before decoding.
constexpr std::size_t kMaxEntrySize = 4 * 1024 * 1024;

std::optional<QIcon> readIcon(const ZipArchive &archive, const QString &name)
{
    const auto bytes = archive.extract(name.toStdString());
    // An absent, empty or oversized entry ends as nullopt, just like one without a decodable
    // image, so the caller treats them alike.
    if (!bytes || bytes->empty() || bytes->size() > kMaxEntrySize)
        return std::nullopt;
    // Every size an .ico file holds goes into the icon, so that each image list picks its own.
    QIcon icon;
    for (const QImage &image : DecodeIconImages(QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()))))
        icon.addPixmap(QPixmap::fromImage(image));
    if (icon.isNull())
        return std::nullopt;
    return icon;
}

} // namespace

// Counts icons read, not places filled: romWorking adds one though it serves two list images. With
// it, three large and two small icons the result is 6.
int SkinImages::replacedCount() const
{
    int count = (romWorking ? 1 : 0) + (romNotWorking ? 1 : 0);
    for (int i = 0; i < kToolbarImages; ++i)
        count += (large[static_cast<std::size_t>(i)] ? 1 : 0) + (small[static_cast<std::size_t>(i)] ? 1 : 0);
    return count;
}

SkinImages ReadSkin(const QString &zipPath)
{
    SkinImages skin;
    ZipArchive archive;
    std::string error;
    if (!archive.open(encodePath(zipPath), &error)) {
        skin.error = decodeText(error);
        return skin;
    }
    if (const auto credits = archive.extract("credits.txt")) {
        std::string_view text = *credits;
        // The byte order mark goes first, then the rest of the text after the first line, then the
        // carriage return: a mark and "Blue set\r\nmore" give "Blue set". Without a newline,
        // find() gives npos and substr keeps everything.
        if (text.substr(0, 3) == "\xEF\xBB\xBF")
            text.remove_prefix(3);
        text = text.substr(0, text.find('\n'));
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        skin.credits = decodeText(text).trimmed();
    }
    const QStringList names = toolbarImageNames();
    // Position i in names is the tool-bar slot; with fewer names than slots, the remaining slots
    // stay empty.
    for (int i = 0; i < SkinImages::kToolbarImages && i < names.size(); ++i) {
        skin.large[static_cast<std::size_t>(i)] = readIcon(archive, names.at(i) + QStringLiteral(".ico"));
        skin.small[static_cast<std::size_t>(i)] = readIcon(archive, names.at(i) + QStringLiteral("_small.ico"));
    }
    skin.romWorking = readIcon(archive, QStringLiteral("rom_working.ico"));
    skin.romNotWorking = readIcon(archive, QStringLiteral("rom_notworking.ico"));
    return skin;
}

QString SkinnedCaption(const QString &caption, const QString &credits)
{
    return credits.isEmpty() ? caption : caption + QStringLiteral(" - ") + credits;
}

} // namespace kestrune
