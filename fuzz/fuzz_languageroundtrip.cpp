// A language file read, written back out text by text (every window's section, each text in the
// quoting the files use) and read again: the second reading has exactly the translations of the
// first and finds nothing wrong with any line, so that a file the program or its language
// script writes from what it read never loses or changes a text.

#include "fuzzsupport.h"

#include "core/text/languagefile.h"
#include "core/text/textfile.h"

using namespace kestrune;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const LanguageFile first = ParseLanguageFile(decodeTextBytes(std::string(fuzz::bytes(data, size))));

    std::string written = "# written back\r\n";
    for (const auto &[context, texts] : first.texts) {
        written += "[" + (context.empty() ? std::string("*") : context) + "]\r\n";
        for (const auto &[english, translation] : texts)
            written += QuoteLanguageText(english) + " = " + QuoteLanguageText(translation) + "\n";
    }
    const LanguageFile second = ParseLanguageFile(written);
    FUZZ_CHECK(second.problems.empty());
    FUZZ_CHECK(second.texts == first.texts);
    FUZZ_CHECK(second.size() == first.size());
    return 0;
}
