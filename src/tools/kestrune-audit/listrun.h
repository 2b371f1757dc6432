#pragma once

#include <filesystem>
#include <string>

namespace kestrune {

class StreamedMachineList;

// Runs the emulator's machine list: the program itself (no shell) with the single argument
// -listxml, in the front-end folder, at idle priority, its standard output written to output
// and read from there into list while the emulator is still printing. Returns false with the
// reason when the program cannot be started or its output not written or read; the emulator's
// exit code is not looked at (a list cut short is told by its missing closing tag).
// An emulator that writes nothing for quietSeconds (0: no limit) is taken for hung: it is
// stopped, with every process it started, and the run fails saying so.
bool ReadListXml(const std::filesystem::path &emulator, const std::filesystem::path &workingFolder,
                 const std::filesystem::path &output, StreamedMachineList &list, std::string &error,
                 int quietSeconds = 0);

// What the emulator's -showconfig prints (its configuration as installed), run in
// workingFolder; empty when it cannot be run or does not end within a few seconds.
std::string ReadShowConfig(const std::filesystem::path &emulator, const std::filesystem::path &workingFolder);

} // namespace kestrune
