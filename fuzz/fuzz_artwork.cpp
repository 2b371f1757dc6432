// An artwork archive (snap.zip, icons.zip) as a player downloads it, looked up and extracted the
// way the picture panes do it: for the set names its own entries suggest and for names no set
// has. A name that is not a set name never becomes part of a path; what is extracted is the
// entry looked for and never more than an entry may hold.

#include "fuzzsupport.h"

#include "core/media/artworkarchives.h"
#include "core/media/artworklookup.h"

#include <algorithm>
#include <cctype>

using namespace kestrune;

namespace {

std::string lowered(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The set names an entry name suggests: its base name without ".png", and the folder before it.
void addNames(std::vector<std::string> &names, std::string_view entry)
{
    const std::size_t slash = entry.find_last_of('/');
    std::string_view base = slash == std::string_view::npos ? entry : entry.substr(slash + 1);
    if (base.size() > 4)
        base.remove_suffix(4);
    names.emplace_back(base);
    if (slash != std::string_view::npos)
        names.emplace_back(entry.substr(0, slash));
}

void checkCandidates(const std::filesystem::path &folder, std::string_view romname, std::string_view cloneof)
{
    for (int kind = 0; kind < static_cast<int>(ArtworkKind::Count); ++kind) {
        for (const auto &path : FolderCandidates(static_cast<ArtworkKind>(kind), folder, romname, cloneof)) {
            // folder/<set>.png or folder/<set>/0000.png, with a set name in it.
            const auto relative = path.lexically_relative(folder);
            FUZZ_CHECK(!relative.empty() && *relative.begin() != "..");
            const std::string first = relative.begin()->string();
            const std::string set = first.size() > 4 && first.ends_with(".png") ? first.substr(0, first.size() - 4) : first;
            FUZZ_CHECK(isArtworkSetName(set));
            FUZZ_CHECK(set == romname || set == cloneof);
        }
    }
    for (int screen = 0; screen < 6; ++screen) {
        for (const auto &path : ScreenCycleCandidates(screen, screen == 0, folder, romname, cloneof))
            FUZZ_CHECK(path.lexically_relative(folder).begin()->string() != "..");
    }
    for (const std::string &entry : ArchiveCandidates(romname, cloneof)) {
        FUZZ_CHECK(entry.find('/') == std::string::npos && entry.ends_with(".png"));
        FUZZ_CHECK(isArtworkSetName(entry.substr(0, entry.size() - 4)));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::filesystem::path folder = fuzz::scratchFolder() / "artwork";
    static const bool made = std::filesystem::create_directories(folder);
    (void)made;
    fuzz::writeScratch(folder / "snap.zip", fuzz::bytes(data, size));
    fuzz::writeScratch(folder / "icons.zip", fuzz::bytes(data, size));

    ArtworkArchives archives;
    archives.open(ArtworkKind::Snap, folder);
    archives.open(ArtworkKind::Icons, folder);

    std::vector<std::string> names = {"pacman", "", "..", "../pacman", "pac man", "PACMAN", "snap"};
    if (archives.available(ArtworkKind::Snap)) {
        ZipArchive &zip = archives.archive(ArtworkKind::Snap);
        const std::int64_t count = std::min<std::int64_t>(zip.entryCount(), 16);
        for (std::int64_t i = 0; i < count; ++i)
            addNames(names, zip.nameAt(i));
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string &romname = names[i];
        const std::string &cloneof = names[(i + 1) % names.size()];
        checkCandidates(folder, romname, cloneof);
        archives.hasIconEntry(lowered(romname) + ".ico");
        if (!archives.available(ArtworkKind::Snap))
            continue;
        const std::int64_t index = archives.findPicture(ArtworkKind::Snap, romname + ".png");
        if (index >= 0) {
            // The entry found is the name looked for, at the root or one folder down.
            const std::string entry = lowered(archives.archive(ArtworkKind::Snap).nameAt(index));
            const std::string wanted = lowered(romname + ".png");
            FUZZ_CHECK(entry == wanted || entry.ends_with("/" + wanted));
            FUZZ_CHECK(std::count(entry.begin(), entry.end(), '/') <= 1);
        }
        const std::vector<std::string> candidates = ArchiveCandidates(romname, cloneof);
        if (archives.extractPicture(ArtworkKind::Snap, candidates))
            FUZZ_CHECK(archives.buffer().size() <= ArtworkArchives::kEntryLimit);
        else
            FUZZ_CHECK(archives.buffer().empty());
    }
    for (const std::string &icon : archives.iconEntryNames())
        FUZZ_CHECK(icon == lowered(icon));
    archives.closeAll();
    return 0;
}
