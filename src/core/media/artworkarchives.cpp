#include "core/media/artworkarchives.h"

#include "core/text/textutil.h"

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
    }
}

void ArtworkArchives::closeAll()
{
    for (auto &zip : m_archives)
        zip.close();
    m_iconNames.clear();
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
