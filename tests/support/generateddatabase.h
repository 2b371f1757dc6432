#pragma once

#include "core/database/gamedatabase.h"

#include <cstddef>

namespace kestrune::test {

// A database of count lines that looks like a real one: parents and clones, a mix of drivers,
// BIOS sets, video types, orientations, statuses and play counters, descriptions of realistic
// length. The same count always gives the same lines. Set names are "g" and the line number.
DatabaseList GenerateDatabase(std::size_t count);

} // namespace kestrune::test
