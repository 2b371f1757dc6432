// An emulator ini file (mame.ini or a game's file): the reader, then the writer (with the keys
// mame.ini carries over), then the reader again on what the writer wrote. What we write must
// read without an error, and a second round must write the same text as the first.

#include "fuzzsupport.h"

#include "core/options/emulatoriniread.h"
#include "core/options/emulatoriniwrite.h"
#include "core/options/optionset.h"
#include "core/text/strictconversion.h"
#include "core/text/textfile.h"

using namespace kestrune;

namespace {

std::string writeBack(const std::vector<std::string> &lines, OptionsTarget target, bool mustRead)
{
    OptionSet options;
    ResetOptions(options);
    EmulatorFolders folders;
    OptionsContext context;
    context.target = target;
    context.frontDir = "/front/";
    context.romname = "pong";
    try {
        ReadEmulatorIniLines(lines, options, folders, context);
        PrepareOptionsForWrite(options);
    } catch (const ConversionError &) {
        FUZZ_CHECK(!mustRead);
        return {};
    }
    // mame.ini carries over every other key the file held; a game's file carries nothing.
    EmulatorIniExtras extras;
    if (target == OptionsTarget::Defaults)
        extras.carried = CarriedOptions(lines, nullptr);
    for (const CarriedOption &option : extras.carried)
        FUZZ_CHECK(!option.key.empty() && option.key.front() != '#' && !IsFormatKey(option.key));
    return EmulatorIniText(options, folders, target, context.romname, extras);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::vector<std::string> lines = splitTextLines(decodeTextBytes(std::string(fuzz::bytes(data, size))));
    // One target per input (its length decides), since reading back the written file is most of
    // the cost of a run.
    {
        const OptionsTarget target = size % 2 ? OptionsTarget::Game : OptionsTarget::Defaults;
        const std::string first = writeBack(lines, target, false);
        if (first.empty())
            return 0;
        // Every line ends in CR LF and no value carries a line break of its own.
        for (std::size_t at = first.find_first_of("\r\n"); at != std::string::npos; at = first.find_first_of("\r\n", at + 2))
            FUZZ_CHECK(first.compare(at, 2, "\r\n") == 0);
        const std::string second = writeBack(splitTextLines(first), target, true);
        if (second != first) {
            const std::vector<std::string> a = splitTextLines(first), b = splitTextLines(second);
            for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
                if (a[i] != b[i]) {
                    std::fprintf(stderr, "first round:  '%s'\nsecond round: '%s'\n", a[i].c_str(), b[i].c_str());
                    break;
                }
        }
        FUZZ_CHECK(second == first);
    }
    return 0;
}
