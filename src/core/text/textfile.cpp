#include "core/text/textfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace kestrune {

namespace {

void setError(std::string *error, const std::string &text)
{
    if (error)
        *error = text;
}

std::string systemError(const std::string &what, const std::filesystem::path &path)
{
    return what + " " + path.string() + ": " + std::strerror(errno);
}

} // namespace

bool readTextLines(const std::filesystem::path &path, std::vector<std::string> &lines, std::string *error)
{
    lines.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        setError(error, systemError("Cannot open", path));
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        line.clear();
    }
    if (in.bad()) {
        setError(error, systemError("Cannot read", path));
        return false;
    }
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

bool writeFileAtomically(const std::filesystem::path &path, std::string_view content, std::string *error)
{
    std::filesystem::path temp = path;
    temp += ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        setError(error, systemError("Cannot create", temp));
        return false;
    }
    const char *data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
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
    const bool synced = ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        setError(error, systemError("Cannot write", temp));
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        setError(error, systemError("Cannot replace", path));
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

} // namespace kestrune
