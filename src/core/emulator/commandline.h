#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// Splits a command text into arguments the way the emulator's own start-up would: blanks
// separate, double quotes group (and are dropped), runs of blanks give no empty arguments.
// The text is never handed to a shell.
std::vector<std::string> splitCommandLine(std::string_view text);

// The value given after -inipath on every run that starts a game: the front-end folder and the
// ini folder joined by ';', so that a distribution build reads the files Kestrune wrote.
std::string inipathValue(std::string_view frontDir, std::string_view iniDir);

// The emulator file names looked for in the front-end folder on a first run, in order.
const std::vector<std::string> &emulatorCandidateNames();

// The first candidate present in the folder (a link to the installed emulator counts, as does
// an executable file of that name); empty when none is.
std::string detectEmulator(const std::filesystem::path &frontDir);

} // namespace kestrune
