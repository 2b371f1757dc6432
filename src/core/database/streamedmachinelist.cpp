#include "core/database/streamedmachinelist.h"

#include "core/database/catalogueimport.h"
#include "core/database/listline.h"
#include "core/text/textfile.h"
#include "core/text/textutil.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrune {

namespace {

constexpr std::size_t kBlockSize = 1u << 20;
constexpr std::size_t kReadSize = 1u << 20;

bool isEdge(char c)
{
    return c == '\t' || c == '\r' || c == ' ' || c == '\n';
}

} // namespace

std::string_view StreamedMachineList::store(std::string_view text)
{
    if (m_blocks.empty() || m_blockSize - m_blockUsed < text.size()) {
        const std::size_t size = text.size() > kBlockSize ? text.size() : kBlockSize;
        // Not zeroed: only what store copies in is ever read, and zeroing touches every page.
        m_blocks.push_back(std::unique_ptr<char[]>(new char[size]));
        m_blockSize = size;
        m_blockUsed = 0;
    }
    char *at = m_blocks.back().get() + m_blockUsed;
    std::memcpy(at, text.data(), text.size());
    m_blockUsed += text.size();
    return {at, text.size()};
}

void StreamedMachineList::takeLine(std::string_view raw)
{
    const std::size_t index = m_lineCount++;
    // A list saved by an editor may start with a byte-order mark; it is no part of the first line.
    if (index == 0)
        raw.remove_prefix(utf8BomLength(raw));
    std::size_t begin = 0, end = raw.size();
    while (begin < end && isEdge(raw[begin]))
        ++begin;
    while (end > begin && isEdge(raw[end - 1]))
        --end;
    std::string_view line = raw.substr(begin, end - begin);
    if (line.find('&') != std::string_view::npos) {
        m_cleaned.resize(line.size());
        m_cleaned.resize(CleanListLineInto(line, m_cleaned.data()));
        line = m_cleaned;
    }
    // Judged on the cleaned line without blanks and control characters at its ends, as the
    // whole-list reader judges it.
    if (const std::string_view bare = trimBlanks(line); !bare.empty()) {
        m_endsWithRootClose = bare.starts_with("</mame") || bare.starts_with("</mess");
        m_sawLine = true;
    }
    // The first line stays whatever it holds: the audit starts reading after it.
    const ImportLineUse use = index == 0 ? ImportLineUse::Keep : LineUseForImport(line);
    if (use == ImportLineUse::Drop)
        return;
    if (use == ImportLineUse::RomOnly) {
        ShortRomLineInto(line, m_rom);
        m_lines.push_back(store(m_rom));
        return;
    }
    m_lines.push_back(store(line));
    if (m_onSetName) {
        if (line.find("<machine name") != std::string_view::npos)
            m_onSetName(AttributeValue(line, "machine name"));
        else if (line.find("<game name") != std::string_view::npos)
            m_onSetName(AttributeValue(line, "game name"));
    }
}

void StreamedMachineList::linesAdded(std::size_t before)
{
    if (m_onLines && m_lines.size() != before)
        m_onLines(m_lines);
}

void StreamedMachineList::feed(std::string_view bytes)
{
    m_bytes += bytes.size();
    const std::size_t before = m_lines.size();
    while (!bytes.empty()) {
        const char *nl = static_cast<const char *>(std::memchr(bytes.data(), '\n', bytes.size()));
        if (!nl) {
            m_partial.append(bytes);
            break;
        }
        const std::size_t length = static_cast<std::size_t>(nl - bytes.data());
        if (m_partial.empty()) {
            takeLine(bytes.substr(0, length));
        } else {
            m_partial.append(bytes.substr(0, length));
            const std::string whole = std::move(m_partial);
            m_partial.clear();
            takeLine(whole);
        }
        bytes.remove_prefix(length + 1);
    }
    linesAdded(before);
}

void StreamedMachineList::finish()
{
    if (!m_partial.empty()) {
        const std::size_t before = m_lines.size();
        const std::string last = std::move(m_partial);
        m_partial.clear();
        takeLine(last);
        linesAdded(before);
    }
}

long long StreamedMachineList::readAvailable(int fd, std::string *error, long long limit)
{
    if (!m_readBuffer)
        m_readBuffer = std::make_unique<char[]>(kReadSize);
    long long total = 0;
    while (limit < 0 || total < limit) {
        const std::size_t want = limit < 0 ? kReadSize : static_cast<std::size_t>(std::min<long long>(kReadSize, limit - total));
        const ssize_t got = ::read(fd, m_readBuffer.get(), want);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            if (error)
                *error = std::string("cannot read the machine list: ") + std::strerror(errno);
            return -1;
        }
        if (got == 0)
            return total;
        feed(std::string_view(m_readBuffer.get(), static_cast<std::size_t>(got)));
        total += got;
    }
    return total;
}

bool StreamedMachineList::readDescriptor(int fd, std::string *error)
{
    if (readAvailable(fd, error) < 0)
        return false;
    finish();
    m_readBuffer.reset();
    return true;
}

namespace {

// Where the part of a file that starts near offset really starts: just after the first line
// feed at or after offset (the line under way belongs to the part before).
std::optional<off_t> partStart(int fd, off_t offset, off_t size)
{
    char buffer[4096];
    while (offset < size) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, offset);
        if (got <= 0)
            return got == 0 ? std::optional<off_t>(size) : std::nullopt;
        if (const void *nl = std::memchr(buffer, '\n', static_cast<std::size_t>(got)))
            return offset + (static_cast<const char *>(nl) - buffer) + 1;
        offset += got;
    }
    return size;
}

} // namespace

bool StreamedMachineList::readRange(int fd, long long begin, long long end)
{
    if (!m_readBuffer)
        m_readBuffer = std::make_unique<char[]>(kReadSize);
    while (begin < end) {
        const std::size_t want = static_cast<std::size_t>(std::min<off_t>(end - begin, static_cast<off_t>(kReadSize)));
        const ssize_t got = ::pread(fd, m_readBuffer.get(), want, begin);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        feed(std::string_view(m_readBuffer.get(), static_cast<std::size_t>(got)));
        begin += got;
    }
    finish();
    m_readBuffer.reset();
    return true;
}

bool StreamedMachineList::readFile(const std::filesystem::path &path, std::string *error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = "Cannot open " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    struct stat info{};
    const off_t size = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? info.st_size : 0;
    constexpr off_t kPartSize = 32 << 20;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t partCount = std::min<std::size_t>({cores, 8, static_cast<std::size_t>(size / kPartSize)});
    bool ok = true;
    if (partCount < 2) {
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
        ok = readDescriptor(fd, error);
    } else {
        // A saved list is there whole: its parts are read on several cores, each into a list of
        // its own, and joined in order. The lines come out as one reading would give them.
        std::vector<off_t> starts{0};
        for (std::size_t k = 1; k < partCount && ok; ++k) {
            const std::optional<off_t> start = partStart(fd, size / static_cast<off_t>(partCount) * static_cast<off_t>(k), size);
            ok = start.has_value();
            starts.push_back(std::max(start.value_or(size), starts.back()));
        }
        starts.push_back(size);
        std::vector<std::unique_ptr<StreamedMachineList>> parts;
        std::vector<std::thread> readers;
        std::vector<char> partOk(partCount, 0);
        for (std::size_t k = 0; k < partCount && ok; ++k) {
            parts.push_back(std::make_unique<StreamedMachineList>());
            parts.back()->m_onSetName = m_onSetName;
            // Only the very first line of the file is the first line.
            parts.back()->m_lineCount = k == 0 ? 0 : 1;
        }
        for (std::size_t k = 0; k < parts.size(); ++k)
            readers.emplace_back([&, k] { partOk[k] = parts[k]->readRange(fd, starts[k], starts[k + 1]); });
        for (std::thread &reader : readers)
            reader.join();
        for (std::size_t k = 0; k < parts.size(); ++k) {
            ok = ok && partOk[k];
            StreamedMachineList &part = *parts[k];
            m_lines.insert(m_lines.end(), part.m_lines.begin(), part.m_lines.end());
            for (auto &block : part.m_blocks)
                m_blocks.push_back(std::move(block));
            m_blockUsed = m_blockSize = 0; // new lines of our own go into a block of their own
            m_lineCount += part.m_lineCount - (k == 0 ? 0 : 1);
            m_bytes += part.m_bytes;
            if (part.m_sawLine) {
                m_endsWithRootClose = part.m_endsWithRootClose;
                m_sawLine = true;
            }
        }
        if (!ok && error)
            *error = "Cannot read " + path.string();
        // The parts were read without it: their lines were not ours yet.
        linesAdded(0);
    }
    ::close(fd);
    if (!ok && error && error->empty())
        *error = "Cannot read " + path.string();
    return ok;
}

} // namespace kestrune
