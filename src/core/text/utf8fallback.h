#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrune {

// The length of the well-formed UTF-8 sequence at the start of text (1 to 4), or 0 when the
// bytes there are not one: a stray continuation byte, an overlong form, a surrogate, a code
// point above U+10FFFF or a sequence cut short by the end of text.
std::size_t utf8SequenceLength(std::string_view text);

bool isValidUtf8(std::string_view text);
// The length of the longest valid start of text.
std::size_t validUtf8Prefix(std::string_view text);

// Turns bytes into valid UTF-8: well-formed sequences are kept, every other byte is read as
// Latin-1 (older data files were written in an 8-bit code page) and written in its UTF-8 form.
// Works on a stream in pieces: a sequence cut by the end of a piece waits for the next one;
// finish() flushes what is left at the very end.
class Utf8Fallback
{
public:
    void feed(std::string_view piece, std::string &out);
    void finish(std::string &out);
    // The same without a copy where the piece is valid already (the usual case): the result
    // is either a part of piece or the contents of buffer.
    std::string_view feedView(std::string_view piece, std::string &buffer);

private:
    std::string m_pending;
};

// The whole text at once.
std::string utf8WithLatin1Fallback(std::string_view text);

} // namespace kestrune
