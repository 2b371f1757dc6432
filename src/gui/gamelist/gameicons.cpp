/*
 * Turns a game record into an icon by way of an index into one of two image lists, one per size.
 * Both lists start with three base images and only grow, so an index stored in a record stays
 * valid. For an unresolved record, resolve() searches the artwork archive or else the icon folder,
 * and addIcon() decodes what it finds. The index belongs to one size and must be set back to 0
 * before the other size is asked for.
 */
#include "gui/gamelist/gameicons.h"

#include "core/media/artworkarchives.h"
#include "core/text/textutil.h"
#include "gui/frame/imageset.h"
#include "gui/frame/textcodec.h"

#include <QFile>
#include <QImage>
#include <QPixmap>

namespace kestrune {

GameIcons::GameIcons(ArtworkArchives &artwork, std::function<QString()> iconFolder)
    : m_artwork(artwork)
    , m_iconFolder(std::move(iconFolder))
{
    for (auto &list : m_lists) {
        for (int i = 0; i < 3; ++i)
            list.push_back(listIcon(i));
    }
}

void GameIcons::setBaseImage(int index, const QIcon &icon)
{
    if (index < 0 || index > 2 || icon.isNull())
        return;
    // Swapped in place, so records that hold this index show the new image without being resolved
    // again.
    for (auto &list : m_lists)
        list[static_cast<std::size_t>(index)] = icon;
}

QIcon GameIcons::icon(Tgameinfo &game, Size size)
{
    // Overrides an index found earlier. The reverse does not happen here: index 2 stays until
    // something resets it to 0.
    if (game.availability == "1")
        game.iconindex = kNotWorking;
    else if (game.iconindex == 0)
        game.iconindex = resolve(game, size);
    const auto &list = m_lists[size];
    const auto index = static_cast<std::size_t>(game.iconindex);
    // A negative index becomes a huge unsigned value and falls back to kWorking too.
    return index < list.size() ? list[index] : list[kWorking];
}

int GameIcons::addIcon(const std::string &key, const QByteArray &bytes, Size size)
{
    auto &known = m_known[size];
    if (const auto it = known.find(key); it != known.end())
        return it->second;
    QImage image;
    int index = -1;
    if (image.loadFromData(bytes)) {
        const int side = size == Large ? 32 : 16;
        // The proportions are kept: a 48×24 image becomes 32×16 in the large list.
        const QPixmap pixmap = QPixmap::fromImage(
            image.size() == QSize(side, side) ? image : image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        m_lists[size].push_back(QIcon(pixmap));
        index = static_cast<int>(m_lists[size].size()) - 1;
    }
    // A failed decode is stored as -1, so the same bytes are not tried again.
    known.emplace(key, index);
    return index;
}

int GameIcons::resolve(const Tgameinfo &game, Size size)
{
    const std::string names[] = {game.romname, game.cloneof};
    if (m_artwork.available(ArtworkKind::Icons)) {
        // In the archive the first entry found is the one used, even when it does not decode.
        for (const std::string &name : names) {
            if (name.empty())
                continue;
            const std::string entry = name + ".ico";
            if (!m_artwork.hasIconEntry(entry))
                continue;
            // The lowercased key lets names that differ only in case share one icon.
            const std::string key = "zip:" + toLowerAscii(entry);
            if (const auto it = m_known[size].find(key); it != m_known[size].end())
                return it->second < 0 ? kWorking : it->second;
            const auto bytes = m_artwork.archive(ArtworkKind::Icons).extract(entry);
            const int index = bytes ? addIcon(key, QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size())), size) : -1;
            return index < 0 ? kWorking : index;
        }
        // An available archive rules out the folder, even when it has no entry for the game.
        return kWorking;
    }
    const QString folder = m_iconFolder ? m_iconFolder() : QString();
    if (folder.isEmpty())
        return kWorking;
    for (const std::string &name : names) {
        // Only set names are joined into a path.
        if (!isSetName(name))
            continue;
        const std::string key = "file:" + name;
        if (const auto it = m_known[size].find(key); it != m_known[size].end()) {
            if (it->second >= 0)
                return it->second;
            // Unlike in the archive, a known failure moves on to the parent's name.
            continue;
        }
        QFile file(folder + QLatin1Char('/') + decodeText(name) + QStringLiteral(".ico"));
        if (!file.open(QIODevice::ReadOnly)) {
            // A missing file is remembered for this object's lifetime, so an icon added later is
            // not noticed.
            m_known[size].emplace(key, -1);
            continue;
        }
        const int index = addIcon(key, file.readAll(), size);
        if (index >= 0)
            return index;
    }
    return kWorking;
}

} // namespace kestrune
