// A language file lang/<name>.lng as a player downloads or edits it (and, after a NUL byte, a
// text looked up in it): the reader never fails on it, and every translation it keeps is valid
// UTF-8 text, as the windows need it.

#include "fuzzsupport.h"

#include "core/text/languagefile.h"
#include "core/text/textfile.h"

using namespace kestrune;

namespace {

bool validUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int follow = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (follow < 0 || i + static_cast<std::size_t>(follow) >= text.size() + (follow == 0 ? 1 : 0))
            return false;
        for (int k = 1; k <= follow; ++k)
            if ((static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) >> 6) != 0x2)
                return false;
        i += static_cast<std::size_t>(follow) + 1;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto [fileBytes, source] = fuzz::splitAtNul(fuzz::bytes(data, size));
    const LanguageFile file = ParseLanguageFile(decodeTextBytes(std::string(fileBytes)));
    for (const auto &[context, texts] : file.texts) {
        for (const auto &[english, translation] : texts) {
            FUZZ_CHECK(validUtf8(translation));
            FUZZ_CHECK(file.find(context, english) != nullptr);
        }
    }
    file.find("kestrune::MainWindow", source);
    file.find("", source);
    return 0;
}
