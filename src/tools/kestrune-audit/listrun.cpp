#include "listrun.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrune {

bool RunListXml(const std::filesystem::path &emulator, const std::filesystem::path &workingFolder,
                const std::filesystem::path &output, std::string &error)
{
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        error = "cannot write " + output.string() + ": " + std::strerror(errno);
        return false;
    }
    // The child reports a failed exec through this pipe; a successful exec closes it unseen.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        error = std::string("cannot start the emulator: ") + std::strerror(errno);
        ::close(out);
        return false;
    }
    const std::string program = emulator.string();
    const std::string folder = workingFolder.string();
    const pid_t pid = ::fork();
    if (pid < 0) {
        error = std::string("cannot start the emulator: ") + std::strerror(errno);
        ::close(out);
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (pid == 0) {
        ::close(report[0]);
        int failure = 0;
        if (::chdir(folder.c_str()) != 0 || ::dup2(out, STDOUT_FILENO) < 0)
            failure = errno;
        if (!failure) {
            ::setpriority(PRIO_PROCESS, 0, 19);
            char *const argv[] = {const_cast<char *>(program.c_str()), const_cast<char *>("-listxml"), nullptr};
            ::execv(program.c_str(), argv);
            failure = errno;
        }
        [[maybe_unused]] const ssize_t written = ::write(report[1], &failure, sizeof failure);
        ::_exit(127);
    }
    ::close(report[1]);
    ::close(out);
    int failure = 0;
    ssize_t got;
    do {
        got = ::read(report[0], &failure, sizeof failure);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (got == static_cast<ssize_t>(sizeof failure)) {
        error = "cannot start " + program + ": " + std::strerror(failure);
        return false;
    }
    return true;
}

} // namespace kestrune
