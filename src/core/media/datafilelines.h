#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// The community data files (history, driver notes) are large and read once at start: they are
// held as one block of bytes with the lines as views into it, so that loading is one read and
// one pass, not a string per line.
class DataFileLines
{
public:
    // Files beyond this size are not data files of ours; reading one would only eat memory.
    static constexpr std::uintmax_t kMaxSize = 256u * 1024u * 1024u;

    DataFileLines() = default;
    DataFileLines(DataFileLines &&) noexcept = default;
    DataFileLines &operator=(DataFileLines &&) noexcept = default;
    DataFileLines(const DataFileLines &) = delete;
    DataFileLines &operator=(const DataFileLines &) = delete;

    // Reads the whole file, its bytes as every text reader takes them (decodeTextBytes: a
    // byte-order mark is skipped, UTF-16 becomes UTF-8); LF, CR LF and a CR on its own
    // end a line (files from old Mac tools use CR alone); a last line without a line end still
    // counts. False, with no lines, when the file cannot be read or is larger than kMaxSize.
    bool load(const std::filesystem::path &path, std::string *error = nullptr);
    // The same from bytes already in memory.
    void setText(std::string text);

    std::size_t size() const { return m_lines.size(); }
    bool empty() const { return m_lines.empty(); }
    std::string_view operator[](std::size_t index) const { return m_lines[index]; }
    const std::vector<std::string_view> &lines() const { return m_lines; }

private:
    void split();

    // Behind a pointer so that the views stay valid when the object moves.
    std::unique_ptr<std::string> m_bytes;
    std::vector<std::string_view> m_lines;
};

// Reads a whole file into bytes, refusing files larger than maxSize.
bool readWholeFile(const std::filesystem::path &path, std::string &bytes, std::uintmax_t maxSize,
                   std::string *error = nullptr);

// Splits text into lines at LF, CR LF and a lone CR; no empty line after a final line end.
void splitLines(std::string_view text, std::vector<std::string_view> &lines);

} // namespace kestrune
