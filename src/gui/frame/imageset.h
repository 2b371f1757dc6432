#pragma once

#include <QIcon>
#include <QPixmap>
#include <QStringList>

namespace kestrune {

// The program's own pictures, drawn as SVG and kept in the resources, so that the program looks
// complete without a skin and every picture pane has something to show.

// The tool-bar image names in index order. A skin archive replaces image i by the entry
// "<name>.ico" (large set) or "<name>_small.ico" (small set).
QStringList toolbarImageNames();

// Tool-bar image `index` from the 32x32 set (large) or the separately drawn 16x16 set; a null
// icon for an index outside the set.
QIcon toolbarIcon(int index, bool large);

// A skin's image for tool-bar image `index` of the large or small set; toolbarIcon() returns it
// from then on. A null icon gives the built-in image back.
void setSkinnedToolbarIcon(int index, bool large, const QIcon &icon);
void clearSkinnedToolbarIcons();

// The starting images of the game list's image lists: 0 and 1 the ROM-working image, 2 the
// ROM-not-working image; a null icon for any other index. Sharp at 16x16 and 32x32.
QIcon listIcon(int index);

// The 400 x 76 logo, the placeholder of the picture panes.
QPixmap logoPixmap();

} // namespace kestrune
