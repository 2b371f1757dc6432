/*
 * Starts a child program, waits for it to end and returns its exit code and printed text. Both
 * streams go to files in a temporary folder, not pipes, so a child that prints a lot cannot block
 * on a full pipe.
 */
#include "runprogram.h"

#include "tempdir.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace kestrune::test {

ProgramRun runProgram(const std::string &program, const std::vector<std::string> &arguments)
{
    TempDir outputs;
    const std::string outPath = (outputs / "out").string();
    const std::string errPath = (outputs / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.c_str()));
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    ProgramRun run;
    pid_t pid = 0;
    // posix_spawn does not search PATH, so program must be a path.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A child killed by a signal keeps exitCode at -1, yet what it printed until then is still
        // collected.
        if (WIFEXITED(status))
            run.exitCode = WEXITSTATUS(status);
        run.out = readFile(outPath);
        run.err = readFile(errPath);
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

} // namespace kestrune::test
