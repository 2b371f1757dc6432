#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// ASCII-only case folding: the emulator's names and our keys are ASCII, and folding bytes of
// UTF-8 text one by one would corrupt them.
char toLowerAscii(char c);
std::string toLowerAscii(std::string_view text);
std::string toUpperAscii(std::string_view text);
bool equalsNoCase(std::string_view a, std::string_view b);
bool startsWithNoCase(std::string_view text, std::string_view prefix);
// Finds needle in haystack without regard to ASCII case; npos when absent.
std::size_t findNoCase(std::string_view haystack, std::string_view needle);

// Blanks and control characters (bytes up to 32) off both ends.
std::string_view trimBlanks(std::string_view text);

std::vector<std::string_view> splitView(std::string_view text, char separator);

// The text without its CR and LF characters: what a line-based file may hold of a value.
std::string withoutLineBreaks(std::string_view text);
bool holdsLineBreak(std::string_view text);

// A path the program may hand to the system: not empty, no NUL byte (the system call would stop
// there and act on another, shorter path) and no line break (no line-based file could keep it).
bool isUsablePathText(std::string_view text);

// A value that may stand in double quotes ("C:\roms;roms"): the quote at its start and the one
// at its end, each only where it is there. A lone quote gives the empty text.
std::string_view unquoted(std::string_view value);

// A set name taken from the emulator's list (game, parent, BIOS) is used as an emulator
// argument or in a file name only when it is made of ASCII letters, digits and '_': such a name
// has no blank that would split it into several arguments, no leading '-' that would make it an
// option and nothing that would make a path of it. Every name of today's list passes.
bool isSetName(std::string_view name);

// A name taken from the emulator's list may become part of a file name only when it is plain:
// not empty, no path separator, not "." or "..".
bool isPlainFileName(std::string_view name);

} // namespace kestrune
