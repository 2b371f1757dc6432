/*
 * Decides which artwork files or archive entries are tried for a game and in what order, and how
 * the two cycling commands advance. Nothing here reads the disk itself: the candidate functions
 * return lists for the caller to try, and the cycling steps work through callbacks and hand back
 * the position for the next step. A set name has to pass isArtworkSetName() before it is joined
 * into a path or entry name.
 */
#include "core/media/artworklookup.h"

#include "core/media/picturelimits.h"

namespace kestrune {

namespace {

std::string pictureName(std::string_view name)
{
    return std::string(name) + ".png";
}

void addPicture(std::vector<std::filesystem::path> &out, const std::filesystem::path &folder, std::string_view name)
{
    if (isArtworkSetName(name))
        out.push_back(folder / pictureName(name));
}

void addNumbered(std::vector<std::filesystem::path> &out, const std::filesystem::path &folder, std::string_view name)
{
    if (isArtworkSetName(name))
        out.push_back(folder / std::string(name) / NumberedSnapshotName(0));
}

} // namespace

bool isArtworkSetName(std::string_view name)
{
    if (name.empty())
        return false;
    for (const char c : name) {
        // Spelled-out ranges do not depend on the locale, as std::isalnum would. With dots,
        // slashes and colons refused, the name stays a single path component.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!plain)
            return false;
    }
    return true;
}

std::optional<ArtworkKind> PictureKindOfTab(int tab)
{
    switch (tab) {
    case 0: return ArtworkKind::Snap;
    case 2: return ArtworkKind::Flyers;
    case 3: return ArtworkKind::Cabinets;
    case 4: return ArtworkKind::Marquees;
    case 5: return ArtworkKind::ControlPanel;
    case 6: return ArtworkKind::Titles;
    default: return std::nullopt;
    }
}

std::string NumberedSnapshotName(int number)
{
    // The zeros are a fixed prefix, not padding: 9 gives 0009.png, but 10 would give 00010.png.
    return "000" + std::to_string(number) + ".png";
}

std::vector<std::filesystem::path> FolderCandidates(ArtworkKind kind, const std::filesystem::path &folder,
                                                    std::string_view romname, std::string_view cloneof)
{
    std::vector<std::filesystem::path> out;
    if (kind == ArtworkKind::Snap) {
        // For romname pongb with cloneof pong the order is pongb/0000.png, pongb.png, pong.png,
        // pong/0000.png; ScreenCycleCandidates() swaps the last two.
        addNumbered(out, folder, romname);
        addPicture(out, folder, romname);
        addPicture(out, folder, cloneof);
        addNumbered(out, folder, cloneof);
    } else {
        addPicture(out, folder, romname);
        addPicture(out, folder, cloneof);
    }
    return out;
}

std::vector<std::string> ArchiveCandidates(std::string_view romname, std::string_view cloneof)
{
    std::vector<std::string> out;
    for (const std::string_view name : {romname, cloneof}) {
        if (isArtworkSetName(name))
            out.push_back(pictureName(name));
    }
    return out;
}

bool ArtworkPictureSizeAcceptable(long long width, long long height)
{
    // The sides are checked before the product is formed, so the multiplication only runs on
    // values within kMaxPictureSide.
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

// This numbering is not that of the pane tabs: the cabinet is 1 here but tab 3 in
// PictureKindOfTab().
ArtworkKind ScreenKind(int screen)
{
    switch (screen) {
    case 1: return ArtworkKind::Cabinets;
    case 2: return ArtworkKind::ControlPanel;
    case 3: return ArtworkKind::Flyers;
    case 4: return ArtworkKind::Marquees;
    case 5: return ArtworkKind::Titles;
    default: return ArtworkKind::Snap;
    }
}

std::vector<std::filesystem::path> ScreenCycleCandidates(int screen, bool snapshotFirst,
                                                         const std::filesystem::path &folder,
                                                         std::string_view romname, std::string_view cloneof)
{
    std::vector<std::filesystem::path> out;
    if (screen == 0 && snapshotFirst) {
        addNumbered(out, folder, romname);
        addPicture(out, folder, romname);
        addNumbered(out, folder, cloneof);
        addPicture(out, folder, cloneof);
    } else {
        addPicture(out, folder, romname);
        addPicture(out, folder, cloneof);
    }
    return out;
}

std::uint8_t CycleScreensStep(std::uint8_t position,
                              const std::function<ScreenTry(int screen, bool snapshotFirst)> &tryScreen)
{
    auto after = [](int screen) -> std::uint8_t {
        if (screen == 0)
            return 1;
        return screen == 5 ? 0 : static_cast<std::uint8_t>(screen + 1);
    };
    // From position 3, with the flyer missing and the marquee shown, kinds 3 and 4 are tried and 5
    // is returned. A position above 5 skips the loop and leaves only the snapshot attempt below.
    for (int screen = position; screen <= 5; ++screen) {
        const ScreenTry result = tryScreen(screen, screen == 0);
        if (result == ScreenTry::Shown)
            return after(screen);
        if (result == ScreenTry::Undecodable)
            return 0;
    }
    // Reached only when each kind tried above was missing. Here an undecodable entry and a missing
    // one both give 0.
    const ScreenTry last = tryScreen(0, false);
    return last == ScreenTry::Shown ? 1 : 0;
}

std::uint8_t CycleSnapshotsStep(std::uint8_t position, const std::filesystem::path &snapFolder,
                                std::string_view romname, std::string_view cloneof,
                                const std::function<bool(const std::filesystem::path &)> &exists,
                                const std::function<void(const std::filesystem::path &)> &show)
{
    std::uint8_t p = position;
    if (p > 9)
        p = 0;
    // A clone cycles its parent's pictures.
    const std::string_view name = cloneof.empty() ? romname : cloneof;
    if (!isArtworkSetName(name))
        return p;
    const std::filesystem::path sub = snapFolder / std::string(name);
    if (p == 0) {
        const std::filesystem::path first = sub / NumberedSnapshotName(0);
        if (exists(first)) {
            show(first);
            p = 1;
        }
        return p;
    }
    const std::filesystem::path file = sub / NumberedSnapshotName(p - 1);
    if (!exists(file))
        return p;
    show(file);
    ++p;
    // Looking ahead ends the cycle at the last file: position 3 shows 0002.png and becomes 4, or 0
    // if there is no 0003.png. Position 9 shows 0008.png and may return 10, which the next call
    // turns into 0.
    if (!exists(sub / NumberedSnapshotName(p - 1)))
        p = 0;
    return p;
}

} // namespace kestrune
