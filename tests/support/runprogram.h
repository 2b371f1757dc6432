#pragma once

#include <string>
#include <vector>

namespace kestrune::test {

struct ProgramRun
{
    int exitCode = -1; // -1 when the program could not be started or did not exit normally
    std::string out;
    std::string err;
};

// Runs a program with an argument list (no shell) and collects what it printed.
ProgramRun runProgram(const std::string &program, const std::vector<std::string> &arguments);

} // namespace kestrune::test
