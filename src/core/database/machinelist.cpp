#include "core/database/machinelist.h"

#include "core/database/listline.h"
#include "core/text/textfile.h"
#include "core/text/textutil.h"

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace kestrune {

namespace {

struct FileCloser
{
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

void MachineList::BufferFree::operator()(char *p) const
{
    std::free(p);
}

MachineList::Buffer MachineList::allocate(std::size_t size)
{
#ifdef __linux__
    // Large pages: touching 270 MB in 4 KB pages costs more page faults than the cleaning costs.
    constexpr std::size_t kLargePage = 2u << 20;
    if (size >= kLargePage) {
        void *p = nullptr;
        const std::size_t rounded = (size + kLargePage - 1) / kLargePage * kLargePage;
        if (::posix_memalign(&p, kLargePage, rounded) == 0) {
            ::madvise(p, rounded, MADV_HUGEPAGE);
            return Buffer(static_cast<char *>(p));
        }
    }
#endif
    char *p = static_cast<char *>(std::malloc(size ? size : 1));
    if (!p)
        throw std::bad_alloc();
    return Buffer(p);
}

bool MachineList::load(const std::filesystem::path &path, std::string *error)
{
    m_lines.clear();
    m_text.reset();
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        if (error)
            *error = "Cannot open " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    std::error_code ec;
    std::size_t capacity = std::filesystem::file_size(path, ec);
    if (ec)
        capacity = 0;
    capacity += 1; // one byte more tells a file that has grown since it was measured
    Buffer text = allocate(capacity);
    std::size_t size = 0;
    while (true) {
        size += std::fread(text.get() + size, 1, capacity - size, file.get());
        if (size < capacity || std::ferror(file.get()) || std::feof(file.get()))
            break;
        // Still more: a file written while we read, or one whose size was not known.
        Buffer bigger = allocate(capacity * 2);
        std::memcpy(bigger.get(), text.get(), size);
        text = std::move(bigger);
        capacity *= 2;
    }
    if (std::ferror(file.get())) {
        if (error)
            *error = "Cannot read " + path.string();
        return false;
    }
    m_text = std::move(text);
    cleanLines(size);
    return true;
}

void MachineList::assign(std::string text)
{
    m_lines.clear();
    m_text = allocate(text.size() + 1);
    std::memcpy(m_text.get(), text.data(), text.size());
    cleanLines(text.size());
}

void MachineList::cleanLines(std::size_t size)
{
    char *const base = m_text.get();
    // The emulator's lines average about 45 bytes; a guess on the low side only costs a regrowth.
    m_lines.reserve(size / 40 + 16);

    // Each line is cleaned in its own place: a cleaned line is never longer than the raw one.
    // Only a few thousand of the millions of lines hold a reference at all, so the next '&' is
    // looked for once over the whole text rather than once per line.
    const auto isEnd = [](char c) { return c == '\t' || c == '\r' || c == ' '; };
    const char *nextAmp = static_cast<const char *>(std::memchr(base, '&', size));
    // A list saved by an editor may start with a byte-order mark; it is no part of the first line.
    std::size_t read = utf8BomLength(std::string_view(base, size));
    while (read < size) {
        const char *nl = static_cast<const char *>(std::memchr(base + read, '\n', size - read));
        const std::size_t lineEnd = nl ? static_cast<std::size_t>(nl - base) : size;
        std::size_t begin = read;
        std::size_t end = lineEnd;
        while (begin < end && isEnd(base[begin]))
            ++begin;
        while (end > begin && isEnd(base[end - 1]))
            --end;
        if (nextAmp && nextAmp < base + end) {
            const std::size_t length = CleanListLineInto(std::string_view(base + begin, end - begin), base + begin);
            m_lines.emplace_back(base + begin, length);
            nextAmp = lineEnd < size ? static_cast<const char *>(std::memchr(base + lineEnd, '&', size - lineEnd)) : nullptr;
        } else {
            m_lines.emplace_back(base + begin, end - begin);
        }
        read = lineEnd + 1;
    }
}

bool MachineList::save(const std::filesystem::path &path, std::string *error) const
{
    FilePtr file(std::fopen(path.c_str(), "wb"));
    bool ok = static_cast<bool>(file);
    // Millions of short lines: gathered into large blocks rather than written one by one.
    std::string block;
    block.reserve(1u << 20);
    const auto flushBlock = [&] {
        ok = ok && std::fwrite(block.data(), 1, block.size(), file.get()) == block.size();
        block.clear();
    };
    for (std::size_t i = 0; ok && i < m_lines.size(); ++i) {
        block.append(m_lines[i]);
        block.append("\r\n");
        if (block.size() >= (1u << 20) - 4096)
            flushBlock();
    }
    if (ok)
        flushBlock();
    if (file && std::fclose(file.release()) != 0)
        ok = false;
    if (!ok && error)
        *error = "Cannot write " + path.string();
    return ok;
}

bool MachineList::endsWithRootClose() const
{
    for (auto it = m_lines.rbegin(); it != m_lines.rend(); ++it) {
        const std::string_view line = trimBlanks(*it);
        if (line.empty())
            continue;
        return line.starts_with("</mame") || line.starts_with("</mess");
    }
    return false;
}

} // namespace kestrune
