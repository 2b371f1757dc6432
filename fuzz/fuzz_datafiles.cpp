// The data files beside the emulator, catver.ini and nplayers.ini, in any encoding a user's
// editor may have saved them in (and, after a NUL byte, the set name looked up).

#include "fuzzsupport.h"

#include "core/database/inilookup.h"
#include "core/text/textfile.h"

using namespace kestrune;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto [fileBytes, name] = fuzz::splitAtNul(fuzz::bytes(data, size));
    const std::string text = decodeTextBytes(std::string(fileBytes));
    // Bytes without a byte-order mark are left exactly as they are.
    const bool marked = utf8BomLength(fileBytes) != 0 || fileBytes.starts_with("\xFF\xFE") || fileBytes.starts_with("\xFE\xFF");
    FUZZ_CHECK(marked || text == fileBytes);

    IniLookup catver;
    catver.parse(text, {"Category", "VerAdded"});
    catver.value("Category", name);
    catver.value("veradded", name);
    IniLookup nplayers;
    nplayers.parse(text, {"NPlayers"});
    const std::string_view players = nplayers.value("NPlayers", name);
    FUZZ_CHECK(players.find('\n') == std::string_view::npos);

    // The file reader gives what decoding the same bytes in memory gives.
    if (size < 4096) {
        const std::filesystem::path file = fuzz::scratchFolder() / "catver.ini";
        fuzz::writeScratch(file, fileBytes);
        std::string content;
        FUZZ_CHECK(readTextFile(file, content));
        FUZZ_CHECK(content == text);
        IniLookup loaded;
        FUZZ_CHECK(loaded.load(file, {"Category", "VerAdded"}));
        FUZZ_CHECK(loaded.value("Category", name) == catver.value("Category", name));
    }
    return 0;
}
