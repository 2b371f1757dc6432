#pragma once

#include "core/database/gamedatabase.h"

namespace kestrune {

// The counter resets of the preferences. They work on every line of the database list, not on
// the listed games, and find the fields by counting the separators from the end of the line:
// played lies between the fifth-last and the fourth-last '|', playtime between the fourth-last
// and the third-last. Everything else on the line stays byte for byte; a line with fewer
// separators is left alone. Return the number of lines changed.
std::size_t ResetPlayCounters(DatabaseList &lines);
std::size_t ResetTimeCounters(DatabaseList &lines);

} // namespace kestrune
