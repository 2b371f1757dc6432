#pragma once

#include <QSize>

class QWidget;

namespace kestrune {

// A window at the size its texts need in the language shown, never smaller than its design
// size, and no larger than the screen it stands on allows. Its place is left as it is.
// Called when the window is about to show: a language with longer captions makes it wider, the
// next language gives the smaller size back.
void FitWindowToTexts(QWidget *window, QSize designSize);

} // namespace kestrune
