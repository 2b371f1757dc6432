#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrune {

// One line of the emulator's machine list made readable: tab, line feed, carriage return and
// blank off both ends, then every character reference replaced. A numeric reference ("&#65;",
// "&#x41") becomes the UTF-8 form of its code point, a number that does not parse (or names
// no character) a blank; the six named references quot, lt, gt, apos, amp and nbsp become their
// characters; any other name stays as it is. A reference ends at the first ';', blank or the
// end of the line, and that end character goes with it. The scan resumes after the character
// put in, so "&amp;lt;" cleans to "&lt;" and never to "<".
std::string CleanListLine(std::string_view line);

// The same cleaning, written to out (which may be line's own storage: the cleaned text is never
// longer than what it was made from, so cleaning in place is safe). Returns the cleaned length.
std::size_t CleanListLineInto(std::string_view line, char *out);

// The text after the first occurrence of name, '=' and a double quote, up to the next double
// quote; empty when the name is absent. A plain substring search, so the name may carry the
// element in front of it ("machine name", "control type").
std::string_view AttributeValue(std::string_view line, std::string_view name);

// First character upper case, the rest lower case. Only ASCII letters change: the text is UTF-8
// bytes, and folding the bytes of a multi-byte character one by one would break it.
std::string Capitalize(std::string_view text);

} // namespace kestrune
