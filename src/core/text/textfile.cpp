/*
 * Reads text files into UTF-8 strings and replaces files by way of a temporary one. Reading runs
 * from readTextFile through decodeTextBytes and, for lines, on to splitTextLines. Saving resolves
 * links first, clears leftovers of dead processes, writes and syncs the temporary file and renames
 * it last. The temporary name carries the process number; temporaryFileName, which builds it, and
 * temporaryNamePid, which takes it apart, have to agree on its form or leftovers go unrecognised.
 * Failed reads and saves come back as false with a text built from errno.
 */
#include "core/text/textfile.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrune {

namespace fs = std::filesystem;

namespace {

void setError(std::string *error, const std::string &text)
{
    if (error)
        *error = text;
}

// Reads errno, so it has to be called right after the failed call, before close or unlink can
// overwrite the value.
std::string systemError(const std::string &what, const fs::path &path)
{
    return what + " " + path.string() + ": " + std::strerror(errno);
}

// The first byte tells the length and the others carry six bits each: U+20AC becomes E2 82 AC.
// Surrogates are not checked for; decodeUtf16 swaps lone ones for U+FFFD before calling.
void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 after its byte-order mark. A lone surrogate, or an odd last byte, becomes U+FFFD: the
// rest of the file still reads.
std::string decodeUtf16(std::string_view bytes, bool bigEndian)
{
    std::string out;
    out.reserve(bytes.size() / 2 + bytes.size() / 8);
    const auto unit = [&](std::size_t at) -> char16_t {
        const auto a = static_cast<unsigned char>(bytes[at]);
        const auto b = static_cast<unsigned char>(bytes[at + 1]);
        return static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    };
    std::size_t at = 0;
    while (at + 1 < bytes.size()) {
        const char16_t u = unit(at);
        at += 2;
        // A pair makes one code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        // When the second unit is no low surrogate, at stays before it, so it is decoded by itself
        // in the next round.
        if (u >= 0xD800 && u <= 0xDBFF && at + 1 < bytes.size()) {
            const char16_t low = unit(at);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                at += 2;
                appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
                continue;
            }
        }
        appendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? 0xFFFD : char32_t(u));
    }
    if (at < bytes.size())
        appendUtf8(out, 0xFFFD);
    return out;
}

bool processRuns(long pid)
{
    // To kill, zero and negative numbers mean process groups, not one process.
    if (pid <= 0)
        return false;
    if (pid == static_cast<long>(::getpid()))
        return true;
    // Signal 0 sends nothing and only tests for the process. EPERM means that it exists but may
    // not be signalled by us, so its file must stay.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// The process number in a temporary name of ours for target, or -1 when name is not one.
long temporaryNamePid(const std::string &name, const std::string &targetName)
{
    const std::string prefix = targetName + ".tmp-";
    // At most nine digits, so the number fits even a 32-bit pid_t and the sum below cannot
    // overflow. For target a.ini, a.ini.tmp-4711 gives 4711, and a.ini.tmp-47x gives -1.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 || name.size() - prefix.size() > 9)
        return -1;
    long pid = 0;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9')
            return -1;
        pid = pid * 10 + (name[i] - '0');
    }
    return pid;
}

} // namespace

std::size_t utf8BomLength(std::string_view text)
{
    return text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
}

std::string decodeTextBytes(std::string bytes)
{
    // UTF-16 comes first: a second mark in such a file decodes to EF BB BF, which the loop below
    // then removes.
    if (bytes.size() >= 2) {
        const auto a = static_cast<unsigned char>(bytes[0]);
        const auto b = static_cast<unsigned char>(bytes[1]);
        if ((a == 0xFF && b == 0xFE) || (a == 0xFE && b == 0xFF))
            bytes = decodeUtf16(std::string_view(bytes).substr(2), a == 0xFE);
    }
    // Every mark at the start goes, not just the first: nothing is written with one, so a file
    // read and saved again must not begin with a mark that the next reading would drop.
    std::size_t marks = 0;
    while (const std::size_t bom = utf8BomLength(std::string_view(bytes).substr(marks)))
        marks += bom;
    bytes.erase(0, marks);
    return bytes;
}

bool readTextFile(const fs::path &path, std::string &content, std::string *error)
{
    content.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        setError(error, systemError("Cannot open", path));
        return false;
    }
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (!ec && size < (std::uintmax_t(1) << 34))
        content.reserve(static_cast<std::size_t>(size));
    char buffer[65536];
    // The last block is usually short, which makes read fail although bytes arrived, so gcount
    // decides: 70000 bytes come as 65536, then 4464, then 0.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        content.append(buffer, static_cast<std::size_t>(in.gcount()));
    // bad() marks a real read error; reaching the end sets only eof and fail.
    if (in.bad()) {
        content.clear();
        setError(error, systemError("Cannot read", path));
        return false;
    }
    content = decodeTextBytes(std::move(content));
    return true;
}

// A line end closes a line and starts none, so "a\n" is one line and an empty text has none. Only
// one CR is taken off before each LF, which makes this undo joinCrLf for lines without an LF
// inside.
std::vector<std::string> splitTextLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        start = next;
    }
    return lines;
}

bool readTextLines(const fs::path &path, std::vector<std::string> &lines, std::string *error)
{
    lines.clear();
    std::string content;
    if (!readTextFile(path, content, error))
        return false;
    lines = splitTextLines(content);
    return true;
}

std::string joinCrLf(const std::vector<std::string> &lines)
{
    std::size_t size = 0;
    for (const auto &line : lines)
        size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const auto &line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

fs::path resolveWriteTarget(const fs::path &path)
{
    fs::path target = path;
    // The same bound the system puts on a chain of links: a loop ends here and the open fails.
    for (int depth = 0; depth < 40; ++depth) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(target, ec)))
            break;
        const fs::path link = fs::read_symlink(target, ec);
        if (ec)
            break;
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    return target;
}

fs::path temporaryFileName(const fs::path &target, long pid)
{
    fs::path temp = target;
    temp += ".tmp-" + std::to_string(pid);
    return temp;
}

namespace {

// A temporary file of a save whose process (pid, -1 for a name not of our making) is gone.
// Only files: a link or a folder of that name is not something a save of ours made.
bool removeIfStale(const fs::directory_entry &entry, long pid)
{
    if (pid < 0 || processRuns(pid))
        return false;
    std::error_code typeError;
    if (!fs::is_regular_file(entry.symlink_status(typeError)))
        return false;
    std::error_code removeError;
    return fs::remove(entry.path(), removeError);
}

} // namespace

int removeStaleTemporaryFiles(const fs::path &path)
{
    const fs::path target = resolveWriteTarget(path);
    const std::string targetName = target.filename().string();
    if (targetName.empty())
        return 0;
    // A bare file name has no parent, and an empty path cannot be opened for listing.
    fs::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    int removed = 0;
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (removeIfStale(*it, temporaryNamePid(it->path().filename().string(), targetName)))
            ++removed;
    }
    return removed;
}

int removeStaleTemporaryFilesIn(const fs::path &folder, std::initializer_list<std::string_view> endings)
{
    int removed = 0;
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The target is not known here, so the name is cut at its last mark: game.ini.tmp-812
        // gives game.ini, which has to be longer than the ending it matches.
        const std::size_t mark = name.rfind(".tmp-");
        if (mark == std::string::npos)
            continue;
        const std::string targetName = name.substr(0, mark);
        bool ours = false;
        for (const std::string_view ending : endings)
            ours = ours || (targetName.size() > ending.size() && targetName.ends_with(ending));
        if (ours && removeIfStale(*it, temporaryNamePid(name, targetName)))
            ++removed;
    }
    return removed;
}

bool writeFileAtomically(const fs::path &path, std::string_view content, std::string *error)
{
    // Written through a link, so that a user's link to a shared copy stays a link; the
    // temporary file sits in the target's folder, since a rename cannot cross file systems.
    const fs::path target = resolveWriteTarget(path);
    removeStaleTemporaryFiles(target);
    // The name depends on target and process alone, so saves of one target within a process must
    // not overlap.
    const fs::path temp = temporaryFileName(target, static_cast<long>(::getpid()));
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    // O_NOFOLLOW refuses a link under the temporary name, and O_TRUNC empties a leftover that
    // bears our own process number, which the removal above keeps.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        setError(error, systemError("Cannot create", temp));
        return false;
    }
    // A private file stays private: the new one takes the old one's permission bits.
    if (replacing && ::fchmod(fd, old.st_mode & 07777) != 0) {
        setError(error, systemError("Cannot set the permissions of", temp));
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    const char *data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        // write may take fewer bytes than asked, so data and left move on by what it took.
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            setError(error, systemError("Cannot write", temp));
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    // Synced before the rename, so the new name cannot reach the disk ahead of its data. close
    // runs even after a failed fsync, or the descriptor would leak.
    const bool synced = ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        setError(error, systemError("Cannot write", temp));
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        setError(error, systemError("Cannot replace", target));
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

} // namespace kestrune
