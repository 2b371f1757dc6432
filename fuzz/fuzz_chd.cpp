// A CHD image's header: the hash comparison the audit makes for each listed disk.

#include "fuzzsupport.h"

#include "core/database/romaudit.h"

using namespace kestrune;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::filesystem::path image = fuzz::scratchFolder() / "disk.chd";
    fuzz::writeScratch(image, fuzz::bytes(data, size));
    // The hashes the list may give: a real-looking one, an empty one, and ones of odd lengths or
    // with characters that are no hex digits.
    static const char *const kHashes[] = {"", "0123456789abcdef0123456789abcdef01234567", "0123456789abcdef0123456789abcdef",
                                          "ABCDEF", "zz23456789abcdef0123456789abcdef01234567"};
    for (const char *md5 : kHashes)
        for (const char *sha1 : kHashes)
            ChdMatches(image, md5, sha1);
    // And the bytes of the image itself, read as the expected hash.
    const std::string_view text = fuzz::bytes(data, size);
    ChdMatches(image, text.substr(0, 32), text.substr(0, 40));
    return 0;
}
