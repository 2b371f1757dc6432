/*
 * Runs the emulator as a child process and collects what it prints: ReadListXml through a work
 * file that the parent reads while the child writes, ReadShowConfig through a pipe. Each child
 * gets a process group of its own, so a single kill can stop it with its helpers. The signal
 * handler only stores a number, which ReadListXml polls between reads; CatchStopSignals has to run
 * first for a stop to be noticed there. ReadShowConfig does not look at the number and relies on
 * its own time limit.
 */
#include "listrun.h"

#include "core/database/streamedmachinelist.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace kestrune {

namespace {

// volatile sig_atomic_t is what the language lets a handler store to while the normal flow reads
// it. A second signal overwrites the first.
volatile std::sig_atomic_t g_stopSignal = 0;

void noteStop(int signal)
{
    g_stopSignal = signal;
}

// Stops the emulator and every process it started (its group), and waits for it.
void stopEmulator(pid_t pid, int &status)
{
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    // A stop signal can interrupt this wait too; trying again keeps the killed child from staying
    // behind as a zombie.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

void CatchStopSignals()
{
    // The zeroed flags leave out SA_RESTART, so a blocking read or waitpid returns with EINTR when
    // a stop arrives, and the loops below test for it. The emulator does not inherit the handler:
    // exec sets caught signals back to their default.
    struct sigaction action {};
    action.sa_handler = &noteStop;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

int StopSignal()
{
    return g_stopSignal;
}

std::string StopSignalName()
{
    // With no stop noted this gives "signal 0", so callers ask StopSignal first.
    switch (StopSignal()) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "signal " + std::to_string(StopSignal());
    }
}

bool ReadListXml(const std::filesystem::path &emulator, const std::filesystem::path &workingFolder,
                 const std::filesystem::path &output, StreamedMachineList &list, std::string &error,
                 int quietSeconds)
{
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        error = "cannot write " + output.string() + ": " + std::strerror(errno);
        return false;
    }
    // A second open rather than a dup: the reader needs its own file position, or its reads would
    // move the place where the emulator writes next.
    const int in = ::open(output.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        error = "cannot read " + output.string() + ": " + std::strerror(errno);
        ::close(out);
        return false;
    }
    // The child reports a failed exec through this pipe; a successful exec closes it unseen.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        error = std::string("cannot start the emulator: ") + std::strerror(errno);
        ::close(out);
        ::close(in);
        return false;
    }
    // Built before the fork, so that the child allocates no memory before exec; another thread
    // might hold the allocator's lock at the moment of the fork.
    const std::string program = emulator.string();
    const std::string folder = workingFolder.string();
    const pid_t pid = ::fork();
    if (pid < 0) {
        error = std::string("cannot start the emulator: ") + std::strerror(errno);
        for (int fd : {out, in, report[0], report[1]})
            ::close(fd);
        return false;
    }
    if (pid == 0) {
        ::close(report[0]);
        // A group of its own, so that a hung emulator is stopped with whatever it started.
        ::setpgid(0, 0);
        int failure = 0;
        // The folder changes before execv, so a relative program path would be looked up inside
        // workingFolder. The copy dup2 makes does not carry O_CLOEXEC and so stays open in the
        // emulator.
        if (::chdir(folder.c_str()) != 0 || ::dup2(out, STDOUT_FILENO) < 0)
            failure = errno;
        if (!failure) {
            ::setpriority(PRIO_PROCESS, 0, 19);
            char *const argv[] = {const_cast<char *>(program.c_str()), const_cast<char *>("-listxml"), nullptr};
            ::execv(program.c_str(), argv);
            failure = errno;
        }
        // An int is far below the size a pipe writes in one piece, so the parent gets all of it or
        // nothing. _exit then leaves the buffers and exit handlers copied from the parent alone.
        [[maybe_unused]] const ssize_t written = ::write(report[1], &failure, sizeof failure);
        ::_exit(127);
    }
    ::close(report[1]);
    ::close(out);
    int failure = 0;
    ssize_t got;
    // Waits until exec has worked or failed. It can only end because the parent closed its own
    // write end above: 0 bytes mean the emulator runs, a whole int is the errno of the failed
    // step.
    do {
        got = ::read(report[0], &failure, sizeof failure);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    bool ok = got != static_cast<ssize_t>(sizeof failure);
    if (!ok)
        error = "cannot start " + program + ": " + std::strerror(failure);

    // The list is read as the file grows. The emulator writes to a file much faster than to a
    // pipe (it writes in small pieces, and each one wakes a pipe's reader), so it prints into
    // the work file and we follow it.
    int status = 0;
    bool exited = false;
    auto lastOutput = std::chrono::steady_clock::now();
    // A failed start also passes through here, without reading, so that the child is reaped.
    while (!exited) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        // An error other than EINTR means there is no child left to wait for, which counts as
        // ended.
        exited = done == pid || (done < 0 && errno != EINTR);
        const long long read = ok ? list.readAvailable(in, &error) : 0;
        if (read < 0)
            ok = false;
        // Taken after the read, so time spent working through a large piece is not counted as
        // silence. With a limit of 300, output at second 290 moves the end to 590.
        const auto now = std::chrono::steady_clock::now();
        if (read > 0)
            lastOutput = now;
        // Nothing is killed once the child has been reaped, because its number may by then belong
        // to another process.
        if (!exited && StopSignal() != 0) {
            stopEmulator(pid, status);
            error = "stopped by " + StopSignalName() + " while the emulator listed its machines";
            ::close(in);
            return false;
        }
        if (!exited && quietSeconds > 0 && now - lastOutput >= std::chrono::seconds(quietSeconds)) {
            stopEmulator(pid, status);
            error = "the emulator wrote nothing for " + std::to_string(quietSeconds) +
                    " seconds and was stopped (--timeout changes the limit)";
            ::close(in);
            return false;
        }
        // While output keeps coming the loop goes on at once; it sleeps 5 ms only when the file
        // has not grown.
        if (!exited && read <= 0) {
            const timespec pause{0, 5'000'000};
            ::nanosleep(&pause, nullptr);
        }
    }
    // What the emulator wrote after the last look.
    if (ok && list.readAvailable(in, &error) < 0)
        ok = false;
    if (ok)
        list.finish();
    ::close(in);
    return ok;
}

} // namespace kestrune

namespace kestrune {

std::string ReadShowConfig(const std::filesystem::path &emulator, const std::filesystem::path &workingFolder)
{
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return {};
    const std::string program = emulator.string();
    const std::string folder = workingFolder.string();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return {};
    }
    if (pid == 0) {
        ::setpgid(0, 0);
        // A failed chdir or exec is not reported separately: the child ends, the pipe closes and
        // the caller gets an empty string.
        if (::chdir(folder.c_str()) == 0 && ::dup2(pipeFds[1], STDOUT_FILENO) >= 0) {
            char *const argv[] = {const_cast<char *>(program.c_str()), const_cast<char *>("-showconfig"), nullptr};
            ::execv(program.c_str(), argv);
        }
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    // It prints a few kilobytes in a tenth of a second; one that hangs is stopped after five.
    std::string output;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    ::fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
    char buffer[4096];
    for (;;) {
        // The pipe does not block: a positive count is a piece of text, 0 means the last writer
        // has closed it, and EAGAIN means nothing has come yet.
        const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
        if (got > 0) {
            output.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got == 0)
            break;
        if (errno != EAGAIN && errno != EINTR)
            break;
        if (std::chrono::steady_clock::now() > until) {
            ::kill(-pid, SIGKILL);
            // Half a configuration could pass for a whole one, so a run that was stopped returns
            // nothing.
            output.clear();
            break;
        }
        const timespec pause{0, 10'000'000};
        ::nanosleep(&pause, nullptr);
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return output;
}

} // namespace kestrune
