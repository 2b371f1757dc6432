#include "core/media/artworkarchives.h"

#include "core/text/textutil.h"

#include <algorithm>

namespace kestrune {

std::string_view ArtworkArchives::archiveName(ArtworkKind kind)
{
    switch (kind) {
    case ArtworkKind::Icons: return "icons.zip";
    case ArtworkKind::Snap: return "snap.zip";
    case ArtworkKind::Marquees: return "marquees.zip";
    case ArtworkKind::ControlPanel: return "cpanel.zip";
    case ArtworkKind::Cabinets: return "cabinets.zip";
    case ArtworkKind::Flyers: return "flyers.zip";
    case ArtworkKind::Titles: return "titles.zip";
    case ArtworkKind::Count: break;
    }
    return {};
}

void ArtworkArchives::open(ArtworkKind kind, const std::filesystem::path &folder)
{
    ZipArchive &zip = archive(kind);
    zip.close();
    m_pictureIndex[static_cast<std::size_t>(kind)].clear();
    if (kind == ArtworkKind::Icons)
        m_iconNames.clear();
    const std::filesystem::path path = folder / archiveName(kind);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return;
    if (!zip.open(path))
        return;
    if (kind == ArtworkKind::Icons) {
        for (const auto &name : zip.entryNames())
            m_iconNames.insert(toLowerAscii(name));
    } else {
        indexPictures(kind);
    }
}

void ArtworkArchives::indexPictures(ArtworkKind kind)
{
    const ZipArchive &zip = archive(kind);
    NameIndex &index = m_pictureIndex[static_cast<std::size_t>(kind)];
    const std::int64_t count = zip.entryCount();
    index.reserve(static_cast<std::size_t>(std::min<std::int64_t>(count, 1 << 20)));
    std::string key;
    for (std::int64_t i = 0; i < count; ++i) {
        const std::string_view name = zip.nameAt(i);
        const std::size_t slash = name.find('/');
        int depth = 0;
        std::string_view base = name;
        if (slash != std::string_view::npos) {
            // One folder down at most; folder entries themselves ("snap/") name no picture.
            if (slash == 0 || name.find('/', slash + 1) != std::string_view::npos)
                continue;
            depth = 1;
            base = name.substr(slash + 1);
        }
        if (base.empty())
            continue;
        key.assign(base);
        for (char &c : key)
            c = toLowerAscii(c);
        std::vector<Candidate> &found = index[key];
        // Entries arrive in directory order; root entries are kept in front of deeper ones.
        const auto deeper = std::find_if(found.begin(), found.end(), [depth](const Candidate &c) { return c.depth > depth; });
        found.insert(deeper, Candidate{i, depth});
    }
}

std::int64_t ArtworkArchives::findPicture(ArtworkKind kind, std::string_view name) const
{
    if (kind == ArtworkKind::Icons || kind == ArtworkKind::Count || !available(kind))
        return -1;
    const NameIndex &index = m_pictureIndex[static_cast<std::size_t>(kind)];
    const auto it = index.find(toLowerAscii(name));
    if (it == index.end())
        return -1;
    const std::vector<Candidate> &found = it->second;
    const int best = found.front().depth;
    const ZipArchive &zip = m_archives[static_cast<std::size_t>(kind)];
    for (const Candidate &c : found) {
        if (c.depth != best)
            break;
        std::string_view stored = zip.nameAt(c.index);
        if (c.depth == 1)
            stored = stored.substr(stored.find('/') + 1);
        if (stored == name)
            return c.index;
    }
    return found.front().index;
}

bool ArtworkArchives::extractPicture(ArtworkKind kind, const std::vector<std::string> &names)
{
    m_buffer.clear();
    const ZipArchive &zip = m_archives[static_cast<std::size_t>(kind)];
    for (const std::string &name : names) {
        const std::int64_t index = findPicture(kind, name);
        if (index >= 0 && zip.extractInto(index, m_buffer, kEntryLimit))
            return true;
    }
    m_buffer.clear();
    return false;
}

void ArtworkArchives::closeAll()
{
    for (auto &zip : m_archives)
        zip.close();
    for (auto &index : m_pictureIndex)
        index.clear();
    m_iconNames.clear();
    m_buffer.clear();
    m_buffer.shrink_to_fit();
}

bool ArtworkArchives::available(ArtworkKind kind) const
{
    return m_archives[static_cast<std::size_t>(kind)].isOpen();
}

ZipArchive &ArtworkArchives::archive(ArtworkKind kind)
{
    return m_archives[static_cast<std::size_t>(kind)];
}

bool ArtworkArchives::anyPictureArchive() const
{
    for (std::size_t i = 1; i < m_archives.size(); ++i) {
        if (m_archives[i].isOpen())
            return true;
    }
    return false;
}

bool ArtworkArchives::hasIconEntry(std::string_view name) const
{
    return m_iconNames.count(toLowerAscii(name)) > 0;
}

} // namespace kestrune
