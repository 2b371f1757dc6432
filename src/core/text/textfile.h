#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// Reads a text file's lines as bytes; LF and CR LF both end a line, and a last line without a
// line end still counts. Returns false (lines left empty) when the file cannot be opened.
bool readTextLines(const std::filesystem::path &path, std::vector<std::string> &lines, std::string *error = nullptr);

// Joins lines with CR LF after every line, the line end of every file the program writes.
std::string joinCrLf(const std::vector<std::string> &lines);

// Writes the whole content to a temporary file beside the target and renames it over the
// target, so that a crash or a full disk leaves either the old file or the new one.
bool writeFileAtomically(const std::filesystem::path &path, std::string_view content, std::string *error = nullptr);

} // namespace kestrune
