// The side file that names the software item a recording was made with (and, after a NUL byte,
// the set name of the machine): what is read back is a set name or nothing, and what a recording
// run writes reads back as itself.

#include "fuzzsupport.h"

#include "core/emulator/recordingfile.h"
#include "core/text/textutil.h"

using namespace kestrune;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto [content, romname] = fuzz::splitAtNul(fuzz::bytes(data, size));
    const std::filesystem::path &folder = fuzz::scratchFolder();
    const std::string inp = folder.string();
    const auto anything = [](std::string_view) { return true; };

    if (isSetName(romname))
        fuzz::writeScratch(folder / RecordingSoftwareName(romname), content);
    const std::optional<std::string> item = RecordedSoftware(inp, romname, anything);
    FUZZ_CHECK(!item || isSetName(*item));
    FUZZ_CHECK(!RecordedSoftware(inp, romname, [](std::string_view) { return false; }));

    // A name the writer takes reads back unchanged; one it refuses leaves no file behind.
    const std::string_view name = trimBlanks(content);
    const bool kept = KeepRecordingSoftware(inp, romname, name);
    FUZZ_CHECK(!kept || (isSetName(romname) && (name.empty() || isSetName(name))));
    if (kept && !name.empty())
        FUZZ_CHECK(RecordedSoftware(inp, romname, anything) == std::optional<std::string>(name));
    if (isSetName(romname))
        KeepRecordingSoftware(inp, romname, {});
    return 0;
}
