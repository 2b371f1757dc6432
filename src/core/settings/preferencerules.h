#pragma once

#include "core/options/emulatorfolders.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace kestrune {

// The rules behind the Preferences window that do not depend on a widget.

// The cycle timer's interval for the cycle-time text: its seconds times 1000, 2000 ms when the
// text is not a whole number from 1 up (a zero or a negative value would make the timer spin).
int CycleIntervalMs(std::string_view cycleTime);

// The emulator folders the window shows when mame.ini cannot be read: the front-end folder
// followed by roms, samples, ini, cfg, nvram, memcard, inp, sta, artwork, diff, ctrl, font and
// cheat. The snapshot folder is the front-end's own and stays empty here.
EmulatorFolders FallbackEmulatorFolders(std::string_view frontDir);

// The folders the window shows: read from the front-end folder's mame.ini over the current
// values, or the fallback folders when the file cannot be read. unreadable says which. A search
// list in inipath or input_directory gives its first usable folder (see SingleFolder).
EmulatorFolders ReadShownEmulatorFolders(const std::filesystem::path &mameIni, std::string_view frontDir,
                                         EmulatorFolders current, bool *unreadable = nullptr);

// A file chosen as the emulator.
struct EmulatorChoice
{
    enum Verdict { Accepted, Mame32, OutsideFrontEnd };
    Verdict verdict = Accepted;
    // With Accepted: the file name inside the front-end folder, letter case kept.
    std::string fileName;
};

// A Mame32 build (mame32, mame32pp, with or without .exe, any letter case) is refused; so is a
// file whose folder is not the front-end folder. Folders are compared as canonical paths, so a
// link to the front-end folder or a path with ".." is the same folder; the letter case counts,
// as it does on Linux.
EmulatorChoice CheckEmulatorChoice(const std::filesystem::path &chosen, const std::filesystem::path &frontDir);

} // namespace kestrune
