/*
 * Turns raw lines of the machine list into plain text and picks attribute values out of a line.
 * Cleaning trims the line, copies the stretches between '&' characters and puts a character in
 * place of each reference it knows, with numbers and names decoded by separate helpers. An
 * attribute value is a view into the line given, so that line must outlive it.
 */
#include "core/database/listline.h"

#include "core/text/textutil.h"

#include <cstring>

namespace kestrune {

namespace {

bool isListBlank(char c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

std::string_view trimListBlanks(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isListBlank(text[begin]))
        ++begin;
    while (end > begin && isListBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The code point of the text between "&#" and the end character; -1 when it does not parse.
long codePoint(std::string_view number)
{
    int base = 10;
    if (!number.empty() && (number[0] == 'x' || number[0] == 'X')) {
        base = 16;
        number.remove_prefix(1);
    }
    if (number.empty())
        return -1;
    long value = 0;
    for (char c : number) {
        const int digit = hexDigit(c);
        // hexDigit accepts letters in either base, so this is what turns down "4A" as a decimal
        // number. In base 16, "x41" gives 4 * 16 + 1 = 65.
        if (digit < 0 || digit >= base)
            return -1;
        value = value * base + digit;
        // Checked after each digit, so a long run of digits stops here before value can overflow.
        if (value > 0x10FFFF)
            return -1;
    }
    return value;
}

// Writes the UTF-8 form of a character reference's code point; a blank for one that names no
// character (zero, a surrogate, beyond Unicode).
char *putCodePoint(long cp, char *out)
{
    // The -1 of a failed parse takes this branch too. Code point 0xE9 takes the two-byte one and
    // gives 0xC3 0xA9.
    if (cp <= 0 || (cp >= 0xD800 && cp <= 0xDFFF)) {
        *out++ = ' ';
    } else if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

char namedReference(std::string_view name)
{
    if (name == "quot")
        return '"';
    if (name == "lt")
        return '<';
    if (name == "gt")
        return '>';
    if (name == "apos")
        return '\'';
    if (name == "amp")
        return '&';
    if (name == "nbsp")
        return ' ';
    // Zero tells the caller that the name is unknown. Case counts, so "LT" ends here.
    return 0;
}

} // namespace

std::size_t CleanListLineInto(std::string_view line, char *out)
{
    const std::string_view text = trimListBlanks(line);
    const char *src = text.data();
    const char *const end = src + text.size();
    char *const start = out;
    // Reads always run ahead of writes (a reference is never shorter than what replaces it),
    // so out may be the line's own storage.
    while (src < end) {
        const char *amp = static_cast<const char *>(std::memchr(src, '&', end - src));
        if (!amp) {
            std::memmove(out, src, end - src);
            out += end - src;
            break;
        }
        // memmove, because source and target can overlap when a line is cleaned in its own
        // storage.
        std::memmove(out, src, amp - src);
        out += amp - src;
        const char *stop = amp + 1;
        while (stop < end && *stop != ';' && *stop != ' ')
            ++stop;
        const char *after = stop < end ? stop + 1 : end;
        if (amp + 1 < end && amp[1] == '#') {
            // The '#' does not end the search for stop, so stop is at least amp + 2 and the length
            // cannot be negative.
            out = putCodePoint(codePoint(std::string_view(amp + 2, stop - amp - 2)), out);
            src = after;
        } else if (const char c = namedReference(std::string_view(amp + 1, stop - amp - 1))) {
            *out++ = c;
            src = after;
        } else {
            *out++ = '&';
            // Steps over the '&' alone, so a reference within the unknown name is still found:
            // "&x&lt;" gives "&x<".
            src = amp + 1;
        }
    }
    return static_cast<std::size_t>(out - start);
}

std::string CleanListLine(std::string_view line)
{
    // The raw length is room enough for the cleaned text; the surplus is cut off afterwards.
    std::string cleaned(line.size(), '\0');
    cleaned.resize(CleanListLineInto(line, cleaned.data()));
    return cleaned;
}

std::string_view AttributeValue(std::string_view line, std::string_view name)
{
    std::size_t pos = 0;
    while ((pos = line.find(name, pos)) != std::string_view::npos) {
        const std::size_t eq = pos + name.size();
        if (line.size() >= eq + 2 && line[eq] == '=' && line[eq + 1] == '"') {
            const std::size_t begin = eq + 2;
            const std::size_t close = line.find('"', begin);
            // A value without a closing quote runs to the end of the line.
            return line.substr(begin, close == std::string_view::npos ? std::string_view::npos : close - begin);
        }
        // The name stood here without '=' and a quote behind it, so the search goes on. In rom
        // name="a" romof="b" the name "rom" is met twice and fits neither time, which gives an
        // empty result.
        ++pos;
    }
    return {};
}

std::string Capitalize(std::string_view text)
{
    // A first character that is no letter stays as it is: "3D GAME" becomes "3d game".
    std::string result = toLowerAscii(text);
    if (!result.empty() && result[0] >= 'a' && result[0] <= 'z')
        result[0] = static_cast<char>(result[0] - 'a' + 'A');
    return result;
}

} // namespace kestrune
