#pragma once

#include "core/media/ziparchive.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>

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

    bool available(ArtworkKind kind) const;
    ZipArchive &archive(ArtworkKind kind);
    // Whether any of the six picture archives (all but the icons) is available.
    bool anyPictureArchive() const;
    bool hasIconEntry(std::string_view name) const;
    const std::unordered_set<std::string> &iconEntryNames() const { return m_iconNames; }

private:
    std::array<ZipArchive, static_cast<std::size_t>(ArtworkKind::Count)> m_archives;
    std::unordered_set<std::string> m_iconNames;
};

} // namespace kestrune
