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
// stopped, with every process it started, and the run fails saying so; so is one running when a
// stop signal arrives (see CatchStopSignals).
// A stop asked for by SIGINT (Ctrl+C), SIGTERM (a service manager, a desktop session ending) or
// SIGHUP (a terminal closed) is only noted when it arrives, so that the run can stop the
// emulator it started and remove its work files before it ends; the database is never left
// half written (it is saved whole or not at all). StopSignal gives the signal, 0 until one came.
void CatchStopSignals();
int StopSignal();
// "SIGTERM" and the others, for the messages.
std::string StopSignalName();

bool ReadListXml(const std::filesystem::path &emulator, const std::filesystem::path &workingFolder,
                 const std::filesystem::path &output, StreamedMachineList &list, std::string &error,
                 int quietSeconds = 0);

// What the emulator's -showconfig prints (its configuration as installed), run in
// workingFolder; empty when it cannot be run or does not end within a few seconds.
std::string ReadShowConfig(const std::filesystem::path &emulator, const std::filesystem::path &workingFolder);

} // namespace kestrune
