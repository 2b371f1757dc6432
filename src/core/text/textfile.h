#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// The bytes of a text file as every reader wants them: a leading UTF-8 byte-order mark (which
// some editors put in front of a file they save) is dropped, and a file that starts with a
// UTF-16 byte-order mark, little or big endian, is decoded to UTF-8. Anything else is left as it
// is: text files are bytes.
std::string decodeTextBytes(std::string bytes);

// Length of a UTF-8 byte-order mark at the start of text: 3 or 0.
std::size_t utf8BomLength(std::string_view text);

// Reads a whole text file through decodeTextBytes. Returns false with an error text when the
// file cannot be opened or read; content is then empty.
bool readTextFile(const std::filesystem::path &path, std::string &content, std::string *error = nullptr);

// Reads a text file's lines (through readTextFile); LF and CR LF both end a line, and a last
// line without a line end still counts. Returns false (lines left empty) when the file cannot be
// opened.
bool readTextLines(const std::filesystem::path &path, std::vector<std::string> &lines, std::string *error = nullptr);
// The same cut into lines for text already in memory.
std::vector<std::string> splitTextLines(std::string_view text);

// Joins lines with CR LF after every line, the line end of every file the program writes.
std::string joinCrLf(const std::vector<std::string> &lines);

// Writes the whole content to a temporary file beside the target and renames it over the
// target, so that a crash or a full disk leaves either the old file or the new one. A symbolic
// link is written through: its final target is replaced and the link stays. The new file gets
// the permissions of the file it replaces. Temporary files left by saves of the same file that
// were killed half way are removed first (see removeStaleTemporaryFiles).
bool writeFileAtomically(const std::filesystem::path &path, std::string_view content, std::string *error = nullptr);

// The file a write of path replaces: path itself, or the end of its chain of symbolic links
// (relative links taken from the folder of the link). A dangling link gives the file it names.
std::filesystem::path resolveWriteTarget(const std::filesystem::path &path);

// The temporary name writeFileAtomically uses for a target while the given process writes it.
std::filesystem::path temporaryFileName(const std::filesystem::path &target, long pid);

// Removes the temporary files beside path (resolved as above) that a save of it left behind
// when its process was killed: names of exactly our own form whose process no longer runs.
// A save still running in another process keeps its file. Returns how many were removed.
int removeStaleTemporaryFiles(const std::filesystem::path &path);

// The same for every target in folder whose name ends in one of endings (".ini" for every ini
// file saved there): the temporary files of saves killed half way whose process is gone.
int removeStaleTemporaryFilesIn(const std::filesystem::path &folder, std::initializer_list<std::string_view> endings);

} // namespace kestrune
