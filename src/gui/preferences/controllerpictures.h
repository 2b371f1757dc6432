#pragma once

#include <QPixmap>

namespace kestrune {

// The arcade controllers the list can be driven with.
enum class ArcadeController { XArcade, HotRod, SlikStik };

// A drawing of the controller's panel: sticks and buttons as the maker lays them out.
QPixmap controllerPicture(ArcadeController controller);

// The keys the list reacts to with that controller and what each does. The X-Arcade and the
// HotRod send the same keys; the SlikStik lists favourites and available games on 5 and 6.
QPixmap keyLayoutPicture(ArcadeController controller);

} // namespace kestrune
