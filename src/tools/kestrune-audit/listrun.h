#pragma once

#include <filesystem>
#include <string>

namespace kestrune {

// Runs the emulator's machine list: the program itself (no shell) with the single argument
// -listxml, in the front-end folder, at idle priority, its standard output written to output.
// Returns false with the reason when the program cannot be started or the output not written;
// the emulator's exit code is not looked at.
bool RunListXml(const std::filesystem::path &emulator, const std::filesystem::path &workingFolder,
                const std::filesystem::path &output, std::string &error);

} // namespace kestrune
