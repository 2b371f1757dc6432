/*
 * Reads a regular file into one block of memory and cuts it into lines that are views into that
 * block. Loading runs from readWholeFile through decodeTextBytes to split; setText joins the same
 * path at the decoding step. The views point into the string that m_bytes owns, so replacing that
 * string means rebuilding the lines with it.
 */
#include "core/media/datafilelines.h"

#include "core/text/textfile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrune {

namespace {

void setError(std::string *error, const std::string &text)
{
    if (error)
        *error = text;
}

} // namespace

bool readWholeFile(const std::filesystem::path &path, std::string &bytes, std::uintmax_t maxSize, std::string *error)
{
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        setError(error, "Cannot open " + path.string() + ": " + std::strerror(errno));
        return false;
    }
    // The checks use the open descriptor, not the path, so they describe the very file that is
    // read below even if the path is replaced meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        setError(error, "Not a file: " + path.string());
        ::close(fd);
        return false;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > maxSize) {
        setError(error, "Too large: " + path.string());
        ::close(fd);
        return false;
    }
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // One read may deliver less than asked for, so each pass continues at offset got. Bytes
    // appended to the file after fstat are not read.
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            setError(error, "Cannot read " + path.string() + ": " + std::strerror(errno));
            ::close(fd);
            bytes.clear();
            return false;
        }
        if (n == 0)
            break; // the file shrank while we read it: keep what is there
        got += static_cast<std::size_t>(n);
    }
    // Cuts off the zero bytes that resize put in the part a shrunken file did not fill.
    bytes.resize(got);
    ::close(fd);
    return true;
}

// Appends to lines without clearing it, and the views stay valid only as long as the memory behind
// text. "a\rb\r\nc" gives a, b and c: the first pass stops at the LF and finds two CRs before it,
// the second takes the rest.
void splitLines(std::string_view text, std::vector<std::string_view> &lines)
{
    const char *p = text.data();
    const char *const end = p + text.size();
    while (p < end) {
        const char *lf = static_cast<const char *>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        const char *lineEnd = lf ? lf : end;
        const char *next = lf ? lf + 1 : end;
        // CR alone inside the stretch up to the LF also ends lines.
        const char *start = p;
        for (;;) {
            const char *cr = static_cast<const char *>(std::memchr(start, '\r', static_cast<std::size_t>(lineEnd - start)));
            if (!cr)
                break;
            lines.emplace_back(start, static_cast<std::size_t>(cr - start));
            start = cr + 1;
            if (start == lineEnd && lf) {
                // CR LF: the LF belongs to the CR already taken.
                start = nullptr;
                break;
            }
        }
        // With an LF the remainder counts even when empty, so "\n\n" gives two empty lines.
        // Without one, an empty remainder, as after "a\r", is no line.
        if (start && (start < lineEnd || lf))
            lines.emplace_back(start, static_cast<std::size_t>(lineEnd - start));
        p = next;
    }
}

bool DataFileLines::load(const std::filesystem::path &path, std::string *error)
{
    m_lines.clear();
    auto bytes = std::make_unique<std::string>();
    if (!readWholeFile(path, *bytes, kMaxSize, error)) {
        m_bytes.reset();
        return false;
    }
    m_bytes = std::make_unique<std::string>(decodeTextBytes(std::move(*bytes)));
    split();
    return true;
}

void DataFileLines::setText(std::string text)
{
    m_bytes = std::make_unique<std::string>(decodeTextBytes(std::move(text)));
    m_lines.clear();
    split();
}

void DataFileLines::split()
{
    const std::string_view text = *m_bytes;
    // Data files have lines of some 40 bytes on average; one reservation saves the regrowth.
    m_lines.reserve(text.size() / 32 + 1);
    splitLines(text, m_lines);
}

} // namespace kestrune
