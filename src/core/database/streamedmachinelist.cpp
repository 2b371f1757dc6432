#include "core/database/streamedmachinelist.h"

#include "core/database/catalogueimport.h"
#include "core/database/listline.h"
#include "core/text/textfile.h"
#include "core/text/textutil.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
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
    // Judged on the line without blanks and control characters at its ends, as the whole-list
    // reader judges it.
    if (const std::string_view bare = trimBlanks(line); !bare.empty())
        m_endsWithRootClose = bare.starts_with("</mame") || bare.starts_with("</mess");
    if (line.find('&') != std::string_view::npos) {
        m_cleaned.resize(line.size());
        m_cleaned.resize(CleanListLineInto(line, m_cleaned.data()));
        line = m_cleaned;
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

void StreamedMachineList::feed(std::string_view bytes)
{
    m_bytes += bytes.size();
    while (!bytes.empty()) {
        const char *nl = static_cast<const char *>(std::memchr(bytes.data(), '\n', bytes.size()));
        if (!nl) {
            m_partial.append(bytes);
            return;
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
}

void StreamedMachineList::finish()
{
    if (!m_partial.empty()) {
        const std::string last = std::move(m_partial);
        m_partial.clear();
        takeLine(last);
    }
}

long long StreamedMachineList::readAvailable(int fd, std::string *error)
{
    if (!m_readBuffer)
        m_readBuffer = std::make_unique<char[]>(kReadSize);
    long long total = 0;
    while (true) {
        const ssize_t got = ::read(fd, m_readBuffer.get(), kReadSize);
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
}

bool StreamedMachineList::readDescriptor(int fd, std::string *error)
{
    if (readAvailable(fd, error) < 0)
        return false;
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
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    const bool ok = readDescriptor(fd, error);
    ::close(fd);
    if (!ok && error)
        *error = "Cannot read " + path.string();
    return ok;
}

} // namespace kestrune
