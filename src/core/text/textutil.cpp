/*
 * Case folding, searching, trimming, splitting and checking of text, done byte by byte and without
 * shared state. The case-blind comparisons all rest on the single-character fold, so bytes that
 * are not ASCII letters must match exactly. Functions that return views copy nothing: their
 * results point into the caller's characters and must not outlive them.
 */
#include "core/text/textutil.h"

namespace kestrune {

char toLowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string toLowerAscii(std::string_view text)
{
    std::string result(text);
    for (char &c : result)
        c = toLowerAscii(c);
    return result;
}

std::string toUpperAscii(std::string_view text)
{
    std::string result(text);
    for (char &c : result) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (toLowerAscii(a[i]) != toLowerAscii(b[i]))
            return false;
    }
    return true;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

std::size_t findNoCase(std::string_view haystack, std::string_view needle)
{
    if (needle.empty())
        return 0;
    // Must come before the subtraction below: sizes are unsigned, so 3 - 5 would wrap to a huge
    // last start and the loop would read past the end.
    if (needle.size() > haystack.size())
        return std::string_view::npos;
    const char first = toLowerAscii(needle.front());
    const std::size_t last = haystack.size() - needle.size();
    for (std::size_t i = 0; i <= last; ++i) {
        // Comparing one folded character first spares the full comparison at most positions.
        if (toLowerAscii(haystack[i]) == first && equalsNoCase(haystack.substr(i, needle.size()), needle))
            return i;
    }
    return std::string_view::npos;
}

std::string_view trimBlanks(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would count as a blank
    // without the cast.
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ')
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ')
        --end;
    return text.substr(begin, end - begin);
}

// Empty parts are kept: "a;;b;" split at ';' gives "a", "", "b" and "", and an empty text gives
// one empty part.
std::vector<std::string_view> splitView(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t pos = text.find(separator, start);
        if (pos == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, pos - start));
        start = pos + 1;
    }
}

std::string withoutLineBreaks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != '\r' && c != '\n')
            out += c;
    }
    return out;
}

bool holdsLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

bool isUsablePathText(std::string_view text)
{
    // The length 3 is needed: without it the view would end at the leading NUL and the set would
    // be empty.
    return !text.empty() && text.find_first_of(std::string_view("\0\r\n", 3)) == std::string_view::npos;
}

std::string_view unquoted(std::string_view value)
{
    if (value.starts_with('"'))
        value.remove_prefix(1);
    // Tests what the first cut left, so a lone quote is not removed twice.
    if (value.ends_with('"'))
        value.remove_suffix(1);
    return value;
}

bool isSetName(std::string_view name)
{
    if (name.empty())
        return false;
    for (char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!allowed)
            return false;
    }
    return true;
}

bool isPlainFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos)
        return false;
    return name.find('\0') == std::string_view::npos;
}

} // namespace kestrune
