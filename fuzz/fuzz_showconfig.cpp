// What the installed emulator printed for -showconfig, and every value of it taken apart as a
// search list; the same bytes as the cache that keeps it. The configuration holds each key once, with a name of the emulator's letters, and
// no piece of a list is empty or keeps a separator or a quote.

#include "fuzzsupport.h"

#include "core/options/emulatorconfiguration.h"
#include "core/options/installationcache.h"
#include "core/options/searchlist.h"

using namespace kestrune;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const EmulatorConfiguration config = ParseShowConfig(fuzz::bytes(data, size));
    const EnvironmentLookup environment = [](std::string_view name) -> std::optional<std::string> {
        if (name.size() % 2)
            return std::nullopt;
        return std::string("/env/") + std::string(name);
    };
    for (const auto &[key, value] : config.entries()) {
        FUZZ_CHECK(!key.empty());
        FUZZ_CHECK(config.find(key) == &value);
        FUZZ_CHECK(value.find('\n') == std::string::npos);
        for (const std::string &piece : SplitSearchList(value, environment)) {
            FUZZ_CHECK(!piece.empty());
            FUZZ_CHECK(piece.find(';') == std::string::npos);
            FUZZ_CHECK(piece.find('"') == std::string::npos);
        }
        const std::string appended = AppendMissingPieces(value, value);
        FUZZ_CHECK(SplitSearchList(appended, environment).size() >= SplitSearchList(value, environment).size());
    }
    // The same bytes as a cache of the emulator's options: read back, written again, the same.
    const EmulatorFileIdentity identity{"/usr/games/mame", 1234, 5678};
    if (const auto cached = ParseInstallationCache(fuzz::bytes(data, size), identity)) {
        const auto again = ParseInstallationCache(InstallationCacheText(identity, *cached), identity);
        FUZZ_CHECK(again && again->installed.entries() == cached->installed.entries()
                   && again->defaults.entries() == cached->defaults.entries());
    }
    return 0;
}
