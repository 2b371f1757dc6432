// A machine list as the emulator's -listxml writes it (and, after a NUL byte, a catver.ini):
// the in-place line cleaning, the head scan, the database build and the audit's reading of the
// list against an empty ROM folder.

#include "fuzzsupport.h"

#include "core/database/catalogueimport.h"
#include "core/database/inilookup.h"
#include "core/database/listline.h"
#include "core/database/machinelist.h"
#include "core/database/romaudit.h"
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
        FUZZ_CHECK(list.lines()[index].find('\n') == std::string_view::npos);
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
