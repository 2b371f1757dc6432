// A machine list as the emulator's -listxml writes it (and, after a NUL byte, a catver.ini):
// the in-place line cleaning, the head scan, the database build and the audit's reading of the
// list against an empty ROM folder.

#include "fuzzsupport.h"

#include "core/database/catalogueimport.h"
#include "core/database/inilookup.h"
#include "core/database/listline.h"
#include "core/database/machinelist.h"
#include "core/database/romaudit.h"
#include "core/database/streamedmachinelist.h"
#include "core/text/textfile.h"
#include "core/text/textutil.h"

#include <algorithm>

using namespace kestrune;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto [listText, catverText] = fuzz::splitAtNul(fuzz::bytes(data, size));

    MachineList list;
    list.assign(std::string(listText));

    // The in-place cleaning gives what cleaning each line on its own gives.
    std::string_view rest = listText.substr(utf8BomLength(listText));
    std::size_t index = 0;
    while (!rest.empty() || index < list.lines().size()) {
        FUZZ_CHECK(index < list.lines().size());
        const std::size_t nl = rest.find('\n');
        const std::string_view raw = rest.substr(0, nl);
        FUZZ_CHECK(list.lines()[index] == CleanListLine(raw));
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
        ++index;
    }
    FUZZ_CHECK(index == list.lines().size());
    list.endsWithRootClose();

    IniLookup catver;
    catver.parse(decodeTextBytes(std::string(catverText)), {"Category", "VerAdded"});

    const MachineListHead head = ScanMachineList(list.lines());
    if (head.build)
        ShortVersionText(VersionText(*head.build, "12/21/26"));
    const StatusLookup status = [](std::string_view set) { return static_cast<int>(set.size() % 7); };
    BuildResult built = BuildDatabase(list.lines(), head.biosMap, status, &catver, nullptr);
    int counted = 0;
    for (const std::string &line : built.lines) {
        // The format has no escape: a separator inside a value would shift every field after it.
        FUZZ_CHECK(std::count(line.begin(), line.end(), '|') == kLineFieldCount - 1);
        FUZZ_CHECK(line.find('\n') == std::string::npos && line.find('\r') == std::string::npos);
        ++counted;
    }
    int statusTotal = 0;
    for (int n : built.statusCounts)
        statusTotal += n;
    FUZZ_CHECK(statusTotal == counted);

    // The import reads the list as a stream and keeps only the lines it needs: cut into chunks
    // anywhere, it must build the same database.
    StreamedMachineList streamed;
    std::string_view chunks = listText;
    std::size_t step = 1 + (listText.size() % 97);
    while (!chunks.empty()) {
        streamed.feed(chunks.substr(0, step));
        chunks.remove_prefix(std::min(step, chunks.size()));
        step = step * 7 % 4099 + 1;
    }
    streamed.finish();
    FUZZ_CHECK(streamed.endsWithRootClose() == list.endsWithRootClose());
    const MachineListHead streamedHead = ScanMachineList(streamed.lines());
    FUZZ_CHECK(streamedHead.build == head.build);
    const BuildResult streamedBuild = BuildDatabase(streamed.lines(), streamedHead.biosMap, status, &catver, nullptr);
    FUZZ_CHECK(streamedBuild.lines == built.lines);
    FUZZ_CHECK(streamedBuild.badRoms == built.badRoms);

    const std::vector<std::string> counters = CollectCounterLines(built.lines);
    DatabaseList again = built.lines;
    CarryOverCounters(again, counters);
    FUZZ_CHECK(again.size() == built.lines.size());

    const std::string romFolder = (fuzz::scratchFolder() / "roms").string() + "/";
    static const bool made = std::filesystem::create_directories(romFolder);
    (void)made;
    RunRomAudit(list.lines(), {romFolder}, InitFlow::Reinitialise);
    return 0;
}
