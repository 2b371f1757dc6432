#pragma once

#include "core/options/emulatorconfiguration.h"

#include <QString>

namespace kestrune {

// Asks the emulator for its options: -showconfig without -inipath (its standard ini files
// count) and -noreadconfig -showconfig (its built-in defaults). Each run is stopped after
// timeoutMs; it runs in an empty temporary folder, so that an emulator whose ini folder is the
// current one reads no mame.ini of ours. What is not a configuration leaves the result empty
// and says why in error.
EmulatorInstallation ProbeEmulatorInstallation(const QString &emulator, int timeoutMs, QString *error = nullptr);

} // namespace kestrune
