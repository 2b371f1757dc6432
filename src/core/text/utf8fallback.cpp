#include "core/text/utf8fallback.h"

#include <cstdint>
#include <cstring>

namespace kestrune {

namespace {

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// How many bytes a sequence starting with lead must have; 0 for bytes that never start one.
std::size_t expectedLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// The allowed range of the second byte narrows for E0, ED, F0 and F4: that is what rules out
// overlong forms, surrogates and code points past U+10FFFF.
bool secondByteFits(unsigned char lead, unsigned char second)
{
    switch (lead) {
    case 0xE0: return second >= 0xA0 && second <= 0xBF;
    case 0xED: return second >= 0x80 && second <= 0x9F;
    case 0xF0: return second >= 0x90 && second <= 0xBF;
    case 0xF4: return second >= 0x80 && second <= 0x8F;
    default: return isContinuation(second);
    }
}

// Whether text (shorter than the sequence its first byte announces) could still become a
// well-formed sequence once more bytes arrive.
bool couldComplete(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t need = expectedLength(lead);
    if (need < 2 || text.size() >= need)
        return false;
    if (text.size() >= 2 && !secondByteFits(lead, static_cast<unsigned char>(text[1])))
        return false;
    for (std::size_t i = 2; i < text.size(); ++i) {
        if (!isContinuation(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

void appendLatin1(std::string &out, unsigned char c)
{
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
}

// Converts text; when keepTail is set, an unfinished sequence at the very end is returned
// instead of being converted.
std::string_view convert(std::string_view text, std::string &out, bool keepTail)
{
    std::size_t i = 0;
    std::size_t runStart = 0;
    while (i < text.size()) {
        i += validUtf8Prefix(text.substr(i));
        if (i >= text.size())
            break;
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = utf8SequenceLength(text.substr(i));
        if (length > 0) {
            i += length;
            continue;
        }
        if (keepTail && couldComplete(text.substr(i))) {
            out.append(text.data() + runStart, i - runStart);
            return text.substr(i);
        }
        out.append(text.data() + runStart, i - runStart);
        appendLatin1(out, c);
        ++i;
        runStart = i;
    }
    out.append(text.data() + runStart, text.size() - runStart);
    return {};
}

} // namespace

std::size_t utf8SequenceLength(std::string_view text)
{
    if (text.empty())
        return 0;
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t need = expectedLength(lead);
    if (need <= 1 || text.size() < need)
        return need == 1 ? 1 : 0;
    if (!secondByteFits(lead, static_cast<unsigned char>(text[1])))
        return 0;
    for (std::size_t i = 2; i < need; ++i) {
        if (!isContinuation(static_cast<unsigned char>(text[i])))
            return 0;
    }
    return need;
}

bool isValidUtf8(std::string_view text)
{
    return validUtf8Prefix(text) == text.size();
}

std::size_t validUtf8Prefix(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        // Plain ASCII runs are the bulk of every data file: eight bytes at a time.
        if (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = utf8SequenceLength(text.substr(i));
        if (length == 0)
            return i;
        i += length;
    }
    return i;
}

std::string_view Utf8Fallback::feedView(std::string_view piece, std::string &buffer)
{
    if (m_pending.empty()) {
        const std::size_t valid = validUtf8Prefix(piece);
        if (valid == piece.size())
            return piece;
        if (couldComplete(piece.substr(valid))) {
            m_pending.assign(piece.substr(valid));
            return piece.substr(0, valid);
        }
    }
    buffer.clear();
    feed(piece, buffer);
    return buffer;
}

void Utf8Fallback::feed(std::string_view piece, std::string &out)
{
    if (m_pending.empty()) {
        m_pending.assign(convert(piece, out, true));
        return;
    }
    // A sequence was cut by the end of the last piece: it is read again with this one. That
    // copy is rare (only at a cut), so the common path converts in place.
    std::string joined = std::move(m_pending);
    joined.append(piece);
    m_pending.assign(convert(joined, out, true));
}

void Utf8Fallback::finish(std::string &out)
{
    convert(m_pending, out, false);
    m_pending.clear();
}

std::string utf8WithLatin1Fallback(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    convert(text, out, false);
    return out;
}

} // namespace kestrune
