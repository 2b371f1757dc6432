/*
 * Makes test videos by running the emulator and ffmpeg through runProgram, and turns a failure
 * into a text that ends with the program's standard error.
 */
#include "support/videofiles.h"

#include "support/runprogram.h"

#include <tuple>

namespace kestrune::test {

std::string recordPong(const std::filesystem::path &folder, int seconds)
{
    std::filesystem::create_directories(folder);
    // The emulator writes one recording per run: the AVI, then a shorter MNG.
    for (const auto &[option, file, length] : {std::tuple{"-aviwrite", "pong.avi", seconds},
                                               std::tuple{"-mngwrite", "pong.mng", 3}}) {
        const ProgramRun run = runProgram("/usr/games/mame",
                                          {"pong", "-video", "none", "-sound", "none", "-seconds_to_run",
                                           std::to_string(length), "-nothrottle", "-snapshot_directory",
                                           folder.string(), option, file});
        // Success is judged by the recorded file, not by the exit code, which only goes into the
        // message. A missing AVI ends the function before the MNG run.
        if (!std::filesystem::is_regular_file(folder / file))
            return std::string("the emulator wrote no ") + file + " (exit code " + std::to_string(run.exitCode) +
                   "): " + run.err;
    }
    return {};
}

std::string runFfmpeg(const std::vector<std::string> &arguments)
{
    // These come before the caller's arguments, whose last one is the output file. With -nostdin
    // ffmpeg does not read from the terminal, and -y overwrites without asking.
    std::vector<std::string> all = {"-hide_banner", "-loglevel", "error", "-nostdin", "-y"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    const ProgramRun run = runProgram("/usr/bin/ffmpeg", all);
    if (run.exitCode != 0)
        return "ffmpeg failed (exit code " + std::to_string(run.exitCode) + "): " + run.err;
    return {};
}

} // namespace kestrune::test
