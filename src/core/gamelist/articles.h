#pragma once

#include "core/database/gamedatabase.h"

namespace kestrune {

// "No 'The' Prefix": a game name beginning with "The " is stored as "Name,The" inside the
// database lines themselves, so it is shown and sorted under its main word. Lines without a
// separator after the name are left alone; the order of the lines does not change.
void MoveArticles(DatabaseList &lines);

// Puts "The " back in front of every name ending with ",The".
void RestoreArticles(DatabaseList &lines);

} // namespace kestrune
