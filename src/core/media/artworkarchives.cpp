/*
 * Keeps one ZIP archive per artwork kind and finds entries in it by name. open() reads an archive
 * and prepares its look-up: a set of lower-cased names for the icons, a sorted index of name
 * hashes for a picture kind. findPicture() searches that index, and extractPicture() relies on it
 * to fill the one shared buffer, which the next extraction overwrites. Archive, index, path and
 * stamp of a kind share one array position and belong to one file, so open() and takeOver() change
 * them together.
 */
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
    // kind indexes the arrays directly, so Count must not be passed. The old state goes first:
    // whichever return is taken below, nothing of the earlier archive is left.
    ZipArchive &zip = archive(kind);
    zip.close();
    m_pictureIndex[static_cast<std::size_t>(kind)].clear();
    m_paths[static_cast<std::size_t>(kind)].clear();
    if (kind == ArtworkKind::Icons)
        m_iconNames.clear();
    const std::filesystem::path path = folder / archiveName(kind);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return;
    // Taken before the directory is read: a file changed while it is read has another stamp.
    const FileStamp stamp = StampOf(path);
    if (!zip.open(path))
        return;
    m_paths[static_cast<std::size_t>(kind)] = path;
    m_stamps[static_cast<std::size_t>(kind)] = stamp;
    if (kind == ArtworkKind::Icons) {
        for (const auto &name : zip.entryNames())
            m_iconNames.insert(toLowerAscii(name));
    } else {
        indexPictures(kind);
    }
}

void ArtworkArchives::takeOver(ArtworkKind kind, ArtworkArchives &other)
{
    if (kind == ArtworkKind::Count || &other == this)
        return;
    const auto k = static_cast<std::size_t>(kind);
    m_archives[k].close();
    m_archives[k] = std::move(other.m_archives[k]);
    // The index travels with the archive because its candidates hold entry positions that mean
    // something only in that archive.
    m_pictureIndex[k] = std::move(other.m_pictureIndex[k]);
    other.m_pictureIndex[k].clear();
    m_paths[k] = std::move(other.m_paths[k]);
    other.m_paths[k].clear();
    m_stamps[k] = other.m_stamps[k];
    if (kind == ArtworkKind::Icons)
        m_iconNames = std::move(other.m_iconNames);
}

const std::filesystem::path &ArtworkArchives::path(ArtworkKind kind) const
{
    static const std::filesystem::path none;
    // Count is tested first, since available() would index past the end of the array with it.
    if (kind == ArtworkKind::Count || !available(kind))
        return none;
    return m_paths[static_cast<std::size_t>(kind)];
}

FileStamp ArtworkArchives::openedStamp(ArtworkKind kind) const
{
    if (kind == ArtworkKind::Count || !available(kind))
        return {};
    return m_stamps[static_cast<std::size_t>(kind)];
}

namespace {

// FNV-1a over the ASCII lower case of the name.
std::uint64_t nameHash(std::string_view name)
{
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : name) {
        // Folding the case here puts names that differ only in ASCII case under one hash; the cast
        // keeps bytes above 127 from being sign-extended into the upper bits of h.
        h ^= static_cast<unsigned char>(toLowerAscii(c));
        h *= 1099511628211ull;
    }
    return h;
}

// The file name of an entry at the root or one folder down; empty for anything else (deeper
// entries, folder entries such as "snap/").
std::string_view pictureBase(std::string_view name, int &depth)
{
    const std::size_t slash = name.find('/');
    depth = 0;
    if (slash == std::string_view::npos)
        return name;
    // "snap/pong.png" gives "pong.png" at depth 1; "/pong.png" and "a/b/pong.png" are refused
    // here, while "snap/" passes and yields an empty rest.
    if (slash == 0 || name.find('/', slash + 1) != std::string_view::npos)
        return {};
    depth = 1;
    return name.substr(slash + 1);
}

} // namespace

void ArtworkArchives::indexPictures(ArtworkKind kind)
{
    const ZipArchive &zip = archive(kind);
    NameIndex &index = m_pictureIndex[static_cast<std::size_t>(kind)];
    const std::int64_t count = zip.entryCount();
    index.reserve(static_cast<std::size_t>(std::min<std::int64_t>(count, 1 << 22)));
    for (std::int64_t i = 0; i < count; ++i) {
        int depth = 0;
        const std::string_view base = pictureBase(zip.nameAt(i), depth);
        if (!base.empty())
            index.push_back(Candidate{nameHash(base), depth, i});
    }
    // findPicture() needs the hash order for its binary search and the rest for its preferences.
    // std::sort does not keep equal elements in order, so the place is compared explicitly.
    std::sort(index.begin(), index.end(), [](const Candidate &a, const Candidate &b) {
        if (a.hash != b.hash)
            return a.hash < b.hash;
        if (a.depth != b.depth)
            return a.depth < b.depth;
        return a.index < b.index;
    });
}

std::int64_t ArtworkArchives::findPicture(ArtworkKind kind, std::string_view name) const
{
    if (kind == ArtworkKind::Icons || kind == ArtworkKind::Count || !available(kind) || name.empty())
        return -1;
    const NameIndex &index = m_pictureIndex[static_cast<std::size_t>(kind)];
    const std::uint64_t hash = nameHash(name);
    auto it = std::lower_bound(index.begin(), index.end(), hash,
                               [](const Candidate &c, std::uint64_t h) { return c.hash < h; });
    const ZipArchive &zip = m_archives[static_cast<std::size_t>(kind)];
    // Of the entries named so (hash collisions aside): the first at the best level, unless one
    // on that level has the very letter case looked for.
    std::int64_t chosen = -1;
    int chosenDepth = 0;
    // With PONG.png at place 3 and pong.png at place 7 in the root and snap/pong.png at place 1,
    // the order is 3, 7, 1: looking for pong.png returns 7, while Pong.png remembers 3 and stops
    // at the folder level.
    for (; it != index.end() && it->hash == hash; ++it) {
        if (chosen >= 0 && it->depth != chosenDepth)
            break;
        int depth = 0;
        const std::string_view base = pictureBase(zip.nameAt(it->index), depth);
        if (!equalsNoCase(base, name))
            continue;
        if (base == name)
            return it->index;
        if (chosen < 0) {
            chosen = it->index;
            chosenDepth = it->depth;
        }
    }
    return chosen;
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
    // The paths and stamps keep their old values; path() and openedStamp() hide them because the
    // archives are no longer open.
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
    // Icons is 0 in ArtworkKind, so starting at 1 leaves it out.
    for (std::size_t i = 1; i < m_archives.size(); ++i) {
        if (m_archives[i].isOpen())
            return true;
    }
    return false;
}

// Names are compared whole: unlike findPicture(), this does not look one folder down.
bool ArtworkArchives::hasIconEntry(std::string_view name) const
{
    return m_iconNames.count(toLowerAscii(name)) > 0;
}

} // namespace kestrune
