#pragma once

#include "core/media/filestamp.h"
#include "core/media/ziparchive.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace kestrune {

// The artwork archives the main window keeps open from start to close.
enum class ArtworkKind { Icons = 0, Snap, Marquees, ControlPanel, Cabinets, Flyers, Titles, Count };

class ArtworkArchives
{
public:
    // The archive's file name for a kind ("snap.zip" …).
    static std::string_view archiveName(ArtworkKind kind);

    // Opens the archive of a kind in its folder when present; an archive that fails to open is
    // marked unavailable and its folder is used instead. For the icons the entry names are
    // collected, lower-cased, for look-ups without regard to case.
    void open(ArtworkKind kind, const std::filesystem::path &folder);
    void closeAll();
    // Moves the archive of a kind, open or not, with its name index out of other into this
    // one, which closes its own first. Archives are opened off the user-interface thread into
    // an object of their own and taken over once open.
    void takeOver(ArtworkKind kind, ArtworkArchives &other);
    // The file an available archive was opened from (empty otherwise) and its stamp then.
    const std::filesystem::path &path(ArtworkKind kind) const;
    FileStamp openedStamp(ArtworkKind kind) const;

    bool available(ArtworkKind kind) const;
    ZipArchive &archive(ArtworkKind kind);
    // Whether any of the six picture archives (all but the icons) is available.
    bool anyPictureArchive() const;
    bool hasIconEntry(std::string_view name) const;
    const std::unordered_set<std::string> &iconEntryNames() const { return m_iconNames; }

    // The entry of a picture archive named name, compared without regard to case, at the
    // archive's root or one folder down (packs zipped with their folder: "snap/pong.png").
    // Of two matches the one at the root wins; of two on the same level the one whose name has
    // the letter case looked for; otherwise the one listed first in the archive. -1 when none.
    std::int64_t findPicture(ArtworkKind kind, std::string_view name) const;

    // Empties the shared extraction buffer and extracts the first of the entry names that is
    // there and reads whole into it; false (buffer empty) when none does. A name whose entry
    // is missing or unreadable passes on to the next.
    bool extractPicture(ArtworkKind kind, const std::vector<std::string> &names);
    // The one in-memory buffer that every picture extraction reuses.
    const std::string &buffer() const { return m_buffer; }

    // No artwork entry is larger than this; a bigger one is not extracted at all.
    static constexpr std::uint64_t kEntryLimit = 64u << 20;

private:
    void indexPictures(ArtworkKind kind);

    // One picture entry: the hash of its lower-cased file name, its place in the archive and
    // whether it sits in a folder. Kept sorted by hash, then level, then place, so that the
    // entries of one name are neighbours in the order in which they are preferred; the names
    // themselves stay in libzip's directory and are compared there.
    struct Candidate
    {
        std::uint64_t hash;
        int depth;
        std::int64_t index;
    };
    using NameIndex = std::vector<Candidate>;

    std::array<ZipArchive, static_cast<std::size_t>(ArtworkKind::Count)> m_archives;
    std::array<NameIndex, static_cast<std::size_t>(ArtworkKind::Count)> m_pictureIndex;
    std::array<std::filesystem::path, static_cast<std::size_t>(ArtworkKind::Count)> m_paths;
    std::array<FileStamp, static_cast<std::size_t>(ArtworkKind::Count)> m_stamps;
    std::unordered_set<std::string> m_iconNames;
    std::string m_buffer;
};

} // namespace kestrune
