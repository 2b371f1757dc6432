#pragma once

namespace kestrune::bench {

// The main of a benchmark of the real windows: the program's own application object, without a
// display unless QT_QPA_PLATFORM names one, then every benchmark registered.
int RunWindowBenchmarks(int argc, char **argv);

} // namespace kestrune::bench
