// A zip archive: the directory listing and extraction the artwork panes use, and the audit's
// reading of an archive in a ROM folder against a small machine list.

#include "fuzzsupport.h"

#include "core/database/romaudit.h"
#include "core/media/ziparchive.h"

using namespace kestrune;

namespace {

// Two sets whose archive is the input: a parent with a ROM and a BIOS, and its clone.
constexpr const char *kList[] = {
    "<mame build=\"0.251\">",
    "<machine name=\"neogeo\" isbios=\"yes\">",
    "<rom name=\"sp-s2.sp1\" size=\"131072\" crc=\"9036d879\"/>",
    "</machine>",
    "<machine name=\"pacman\" romof=\"neogeo\">",
    "<rom name=\"pacman.6e\" size=\"4096\" crc=\"c1e6ab10\"/>",
    "<rom name=\"pacman.6f\" size=\"4096\" crc=\"1a6fb2d4\" status=\"baddump\"/>",
    "<disk name=\"pacdisk\" sha1=\"0123456789abcdef0123456789abcdef01234567\"/>",
    "</machine>",
    "<machine name=\"puckman\" cloneof=\"pacman\" romof=\"pacman\">",
    "<rom name=\"pm1.6e\" size=\"4096\" crc=\"f36e88ab\"/>",
    "</machine>",
    "</mame>",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::filesystem::path folder = fuzz::scratchFolder() / "roms";
    static const bool made = std::filesystem::create_directories(folder);
    (void)made;
    const std::filesystem::path archivePath = folder / "pacman.zip";
    fuzz::writeScratch(archivePath, fuzz::bytes(data, size));

    ZipArchive archive;
    if (archive.open(archivePath)) {
        const auto entries = archive.entries();
        const std::vector<std::string> names = archive.entryNames();
        if (entries)
            FUZZ_CHECK(names.size() <= entries->size());
        for (std::size_t i = 0; i < names.size() && i < 8; ++i) {
            FUZZ_CHECK(archive.findEntry(names[i]) >= 0);
            archive.extract(names[i]);
        }
        archive.extract("0000.png");
    }

    std::vector<std::string_view> lines(std::begin(kList), std::end(kList));
    const AuditResult result = RunRomAudit(lines, {folder.string() + "/"}, InitFlow::Reinitialise);
    for (const auto &[set, code] : result.sets)
        FUZZ_CHECK(code >= 0 && code <= 6);
    return 0;
}
