// The settings file ini/kestrune.ini (and, after a NUL byte, values to write into it): the
// reader, the writer and the rule that no written value can add a line, a key or a section.

#include "fuzzsupport.h"

#include "core/settings/columnorder.h"
#include "core/settings/settingsstore.h"
#include "core/text/strictconversion.h"
#include "core/text/textfile.h"
#include "core/text/textutil.h"

using namespace kestrune;

namespace {

std::size_t keyCount(const SettingsStore &store, std::initializer_list<std::string_view> sections)
{
    std::size_t count = 0;
    for (std::string_view section : sections)
        count += store.sectionKeys(section).size();
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto [fileText, values] = fuzz::splitAtNul(fuzz::bytes(data, size));

    SettingsStore store("/nonexistent/kestrune.ini");
    store.assign(decodeTextBytes(std::string(fileText)));
    // What the store writes reads back as the same store.
    const std::string first = store.serialize();
    SettingsStore again("/nonexistent/kestrune.ini");
    again.assign(first);
    FUZZ_CHECK(again.serialize() == first);

    // The values the program reads as numbers: converted strictly, never wrapped.
    for (std::string_view key : {"winwidth", "winleft", "splitter", "selected", "cycletime", "language"}) {
        const std::string text = store.readText("kestruneui", key);
        if (const auto value = parseDecimal(text))
            FUZZ_CHECK(std::to_string(*value).size() <= text.size());
        toIntOr(text, 0);
    }
    ColumnLayout layout = DefaultColumnLayout();
    ReadColumnOrder(store.readText("kestruneui", "colorder"), layout);
    ColumnLayout written = DefaultColumnLayout();
    ReadColumnOrder(WriteColumnOrder(layout), written);
    NormalizedPositions(layout.positions);

    // Whatever the values hold, each write is one key of one line.
    const std::size_t keysBefore = keyCount(again, {"kestruneui", "mame", "favorites"});
    again.writeText("kestruneui", "keyword", values);
    again.writeText("mame", "snapdir", values);
    again.writeText("favorites", "count", values.substr(0, values.size() / 2));
    const std::size_t keysAfter = keyCount(again, {"kestruneui", "mame", "favorites"});
    SettingsStore reread("/nonexistent/kestrune.ini");
    reread.assign(again.serialize());
    FUZZ_CHECK(keyCount(reread, {"kestruneui", "mame", "favorites"}) == keysAfter);
    FUZZ_CHECK(keysAfter <= keysBefore + 3);
    FUZZ_CHECK(reread.sectionKeys("kestruneui").size() == again.sectionKeys("kestruneui").size());
    FUZZ_CHECK(reread.readText("mame", "snapdir") == again.readText("mame", "snapdir"));
    FUZZ_CHECK(again.readText("mame", "snapdir").find_first_of("\r\n") == std::string::npos);
    return 0;
}
