#pragma once

#include "core/database/gamedatabase.h"

namespace kestrune::bench {

// Database lines shaped like the real emulator's: descriptions with manufacturers in brackets,
// clones of every third game, years with question marks now and then, played counters on some.
DatabaseList GenerateDatabase(int count, unsigned seed = 1);

} // namespace kestrune::bench
