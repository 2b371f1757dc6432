#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// The emulator's machine list read as it arrives, keeping only what the database build and the
// ROM audit read: the lines they recognise, cleaned (CleanListLine), each ROM line cut down to
// the attributes the audit takes from it. The full list runs to 270 MB; what is kept is a
// fraction of that, and the build and the audit give the same result on it as on every line.
// Chunks may end anywhere, also inside a line. Not copyable or movable: the views point into
// the object's own storage.
class StreamedMachineList
{
public:
    StreamedMachineList() = default;
    StreamedMachineList(const StreamedMachineList &) = delete;
    StreamedMachineList &operator=(const StreamedMachineList &) = delete;

    // Called with each set's name as its line arrives (to start reading its archive early).
    void setSetNameHandler(std::function<void(std::string_view)> handler) { m_onSetName = std::move(handler); }
    // Called on the feeding thread with lines() whenever lines were added (to follow the sets
    // as they complete).
    void setLinesHandler(std::function<void(const std::vector<std::string_view> &)> handler)
    {
        m_onLines = std::move(handler);
    }

    void feed(std::string_view bytes);
    // The last line, when the text does not end with a line feed.
    void finish();

    // Reads a whole file through feed and finish. Returns false with an error text when the
    // file cannot be opened or read.
    bool readFile(const std::filesystem::path &path, std::string *error = nullptr);
    // Reads a file descriptor to its end through feed and finish.
    bool readDescriptor(int fd, std::string *error = nullptr);
    // Feeds what can be read from fd now, up to its present end (a file another process is
    // still writing), or up to limit bytes, whichever comes first: a writer faster than the
    // reading would otherwise keep the caller here until it ends. finish follows once the writer
    // is done. Returns the bytes read, or -1 on an error.
    long long readAvailable(int fd, std::string *error = nullptr, long long limit = -1);

    const std::vector<std::string_view> &lines() const { return m_lines; }
    // Whether the last non-empty line of the whole text is the root element's closing tag, as a
    // run that finished writes.
    bool endsWithRootClose() const { return m_endsWithRootClose; }
    std::size_t bytesRead() const { return m_bytes; }
    std::size_t linesRead() const { return m_lineCount; }

private:
    void takeLine(std::string_view raw);
    void linesAdded(std::size_t before);
    // Feeds the bytes from begin to end of fd, then finish.
    bool readRange(int fd, long long begin, long long end);
    std::string_view store(std::string_view text);

    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::size_t m_blockUsed = 0;
    std::size_t m_blockSize = 0;
    std::vector<std::string_view> m_lines;
    std::string m_partial;  // a line cut by the end of a chunk
    std::string m_cleaned;  // scratch for one cleaned line
    std::string m_rom;      // scratch for one shortened ROM line
    std::unique_ptr<char[]> m_readBuffer;
    std::function<void(std::string_view)> m_onSetName;
    std::function<void(const std::vector<std::string_view> &)> m_onLines;
    std::size_t m_bytes = 0;
    std::size_t m_lineCount = 0;
    bool m_endsWithRootClose = false;
    bool m_sawLine = false; // a non-empty line has been read
};

} // namespace kestrune
