#include "core/database/machinelist.h"

#include "core/database/listline.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace kestrune {

namespace {

struct FileCloser
{
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

bool MachineList::load(const std::filesystem::path &path, std::string *error)
{
    m_lines.clear();
    m_text.clear();
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        if (error)
            *error = "Cannot open " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    std::string text;
    if (!ec)
        text.resize(size);
    std::size_t got = text.empty() ? 0 : std::fread(text.data(), 1, text.size(), file.get());
    text.resize(got);
    // A file still growing (or a pipe) holds more than its size said.
    char chunk[65536];
    while (std::size_t more = std::fread(chunk, 1, sizeof chunk, file.get()))
        text.append(chunk, more);
    if (std::ferror(file.get())) {
        if (error)
            *error = "Cannot read " + path.string();
        return false;
    }
    assign(std::move(text));
    return true;
}

void MachineList::assign(std::string text)
{
    m_text = std::move(text);
    m_lines.clear();
    cleanLines();
}

void MachineList::cleanLines()
{
    char *const base = m_text.data();
    const std::size_t size = m_text.size();
    std::size_t lineCount = 0;
    for (const char *p = base, *end = base + size; (p = static_cast<const char *>(std::memchr(p, '\n', end - p))); ++p)
        ++lineCount;
    m_lines.reserve(lineCount + 1);

    // Cleaned lines are packed to the front of the buffer; each is at most as long as the raw
    // line it came from, so the write position never passes the read position.
    std::size_t read = 0;
    std::size_t write = 0;
    while (read < size) {
        const char *nl = static_cast<const char *>(std::memchr(base + read, '\n', size - read));
        const std::size_t lineEnd = nl ? static_cast<std::size_t>(nl - base) : size;
        const std::size_t length =
            CleanListLineInto(std::string_view(base + read, lineEnd - read), base + write);
        m_lines.emplace_back(base + write, length);
        write += length;
        read = lineEnd + 1;
    }
    // The views stay valid: the buffer is only shortened, never reallocated.
    m_text.resize(write);
}

bool MachineList::save(const std::filesystem::path &path, std::string *error) const
{
    FilePtr file(std::fopen(path.c_str(), "wb"));
    bool ok = static_cast<bool>(file);
    for (std::size_t i = 0; ok && i < m_lines.size(); ++i) {
        const std::string_view line = m_lines[i];
        ok = std::fwrite(line.data(), 1, line.size(), file.get()) == line.size()
            && std::fwrite("\r\n", 1, 2, file.get()) == 2;
    }
    if (file && std::fclose(file.release()) != 0)
        ok = false;
    if (!ok && error)
        *error = "Cannot write " + path.string();
    return ok;
}

} // namespace kestrune
