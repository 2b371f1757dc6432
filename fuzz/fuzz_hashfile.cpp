// The software lists' hash files: read as a stream whatever their bytes, each item handed over
// turned into a software.dat line that reads back with the same fields, and the audit of it
// never looking outside the ROM folder for names that fail the set-name rule.

#include "fuzzsupport.h"

#include "core/software/hashfile.h"
#include "core/software/softwareaudit.h"
#include "core/software/softwaredatabase.h"
#include "core/text/textutil.h"

using namespace kestrune;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text = fuzz::bytes(data, size);
    // A folder that does not exist: the audit may only ever ask below it.
    static const SoftwareAuditor auditor({"/nonexistent-kestrune-fuzz-roms/"});
    std::size_t handed = 0;
    const HashFileResult result = ReadHashText(text, [&](SoftwareItem &&item) {
        ++handed;
        FUZZ_CHECK(item.description.size() <= 4096 && item.name.size() <= 4096);
        const int status = auditor.status(item);
        FUZZ_CHECK(status >= 0 && status <= 6);
        FUZZ_CHECK(status <= 2); // nothing is found where nothing is
        const std::string line = FormatSoftwareLine(item, status);
        FUZZ_CHECK(line.find('\n') == std::string::npos && line.find('\r') == std::string::npos);
        const std::optional<SoftwareEntry> back = ParseSoftwareLine(line);
        FUZZ_CHECK(back.has_value());
        FUZZ_CHECK(back->status == status);
        if (item.name.find('|') == std::string::npos && item.name.find('\n') == std::string::npos
            && item.name.find('\r') == std::string::npos)
            FUZZ_CHECK(back->name == item.name);
    }, "fuzz");
    FUZZ_CHECK(result.items == handed);
    FUZZ_CHECK(result.ok || !result.error.empty());
    return 0;
}
