/*
 * Works out where a picture lands in a pane: FitRect() and ScaleRect() first settle the drawn
 * size, then leave the position to CentredRect(). MovieRect() picks between fitting and plain
 * centring. The functions keep no state, and all results are whole pixels.
 */
#include "core/media/artworkgeometry.h"

#include <algorithm>
#include <cmath>

namespace kestrune {

double ZoomForScaleChoice(long long choice)
{
    switch (choice) {
    case 1: return 1.5;
    case 2: return 2.0;
    case 3: return 2.5;
    default: return 1.0;
    }
}

DrawRect CentredRect(int paneWidth, int paneHeight, int drawnWidth, int drawnHeight)
{
    // Integer division truncates toward zero, also for a negative difference.
    return DrawRect{(paneWidth - drawnWidth) / 2, (paneHeight - drawnHeight) / 2, drawnWidth, drawnHeight};
}

DrawRect FitRect(int paneWidth, int paneHeight, int pictureWidth, int pictureHeight)
{
    if (pictureWidth <= 0 || pictureHeight <= 0 || paneWidth <= 0 || paneHeight <= 0)
        return DrawRect{};
    // The casts keep the ratios fractional. A 320 × 224 picture in a 400 × 300 pane gives 1.25 and
    // about 1.34; the smaller one draws it 400 × 280 at left 0, top 10.
    const double factor = std::min(static_cast<double>(paneWidth) / pictureWidth,
                                   static_cast<double>(paneHeight) / pictureHeight);
    // A very flat or narrow picture could round to 0 pixels; it keeps at least 1.
    const int w = std::max(1, static_cast<int>(std::lround(pictureWidth * factor)));
    const int h = std::max(1, static_cast<int>(std::lround(pictureHeight * factor)));
    return CentredRect(paneWidth, paneHeight, w, h);
}

DrawRect ScaleRect(int paneWidth, int paneHeight, int pictureWidth, int pictureHeight, double zoom)
{
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return DrawRect{};
    const int w = std::max(1, static_cast<int>(std::lround(pictureWidth * zoom)));
    const int h = std::max(1, static_cast<int>(std::lround(pictureHeight * zoom)));
    return CentredRect(paneWidth, paneHeight, w, h);
}

DrawRect MovieRect(int paneWidth, int paneHeight, int pictureWidth, int pictureHeight, bool stretch)
{
    if (stretch || pictureWidth > paneWidth || pictureHeight > paneHeight)
        return FitRect(paneWidth, paneHeight, pictureWidth, pictureHeight);
    return CentredRect(paneWidth, paneHeight, pictureWidth, pictureHeight);
}

} // namespace kestrune
