#pragma once

namespace kestrune {

class BadRomsDialog;
class EmulatorIniController;
class MainFrame;
class RunState;

// What the database flows (the setup wizard, Initialize Roms) read and fill: the run's state,
// the main window's frame, the emulator's folder values and the list of unusable archives.
struct DatabaseRun
{
    RunState *state = nullptr;
    MainFrame *frame = nullptr;
    EmulatorIniController *emulatorIni = nullptr;
    BadRomsDialog *badRoms = nullptr;
};

} // namespace kestrune
