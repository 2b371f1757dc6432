// The front-end folder's mame.ini as the ROM folder readers take it (the re-initialisation, the
// bad-ROM move, the options' folders), and the same bytes as a machine list for the BIOS sets.
// Every folder read is one usable path: no NUL byte to cut a system call short, no line end, and
// never an empty piece taken for the file system's root.

#include "fuzzsupport.h"

#include "core/database/badroms.h"
#include "core/database/romaudit.h"
#include "core/options/biosinifiles.h"
#include "core/options/emulatorfolders.h"
#include "core/text/textfile.h"

using namespace kestrune;

namespace {

bool usable(std::string_view folder)
{
    return !folder.empty() && folder.find_first_of(std::string_view("\0\r\n", 3)) == std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::filesystem::path frontDir = fuzz::scratchFolder() / "front";
    static const bool made = std::filesystem::create_directories(frontDir);
    (void)made;
    const std::string_view input = fuzz::bytes(data, size);
    fuzz::writeScratch(frontDir / "mame.ini", input);

    for (const InitFlow flow : {InitFlow::Wizard, InitFlow::Reinitialise}) {
        for (const std::string &folder : ReadRomFolders(flow, frontDir, "roms;/tmp/other")) {
            FUZZ_CHECK(usable(folder));
            FUZZ_CHECK(folder.back() == std::filesystem::path::preferred_separator);
        }
    }
    for (const std::string &folder : ReadBadRomFolders(frontDir))
        FUZZ_CHECK(usable(folder));
    for (const std::string &folder : ReadRomFolders(frontDir, std::string("mame.ini")))
        FUZZ_CHECK(usable(folder));

    EmulatorFolders folders;
    LoadEmulatorFolders(splitTextLines(input), folders);
    for (const auto &key : kEmulatorFolderKeys)
        FUZZ_CHECK((folders.*key.folder).find('\0') == std::string::npos);
    DefaultEmptyFolders(folders, frontDir.string() + "/");
    for (const auto &key : kEmulatorFolderKeys)
        FUZZ_CHECK(!(folders.*key.folder).empty());

    for (const auto &[bios, list] : ParseBiosSets(input)) {
        FUZZ_CHECK(!bios.empty() && !list.entries.empty());
        FUZZ_CHECK(list.defaultIndex >= 0 && static_cast<std::size_t>(list.defaultIndex) < list.entries.size());
        for (const auto &entry : list.entries)
            FUZZ_CHECK(BiosChoiceIndex(list, entry.value) >= 0);
        FUZZ_CHECK(BiosChoiceIndex(list, "default") >= 0);
    }
    OptionSet options;
    SetBiosLists(options, ParseBiosSets(input));
    return 0;
}
