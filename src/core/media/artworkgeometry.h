#pragma once

namespace kestrune {

// Where a picture of w × h pixels is drawn in a pane of W × H pixels; the rest is white.
struct DrawRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const DrawRect &) const = default;
};

// The zoom of a stored scale choice: "None" 1, "2x" 1.5, "3x" 2, "4x" 2.5; anything else 1.
double ZoomForScaleChoice(long long choice);

// Fit mode: the picture enlarged or reduced by min(W / w, H / h), its sizes rounded, centred.
DrawRect FitRect(int paneWidth, int paneHeight, int pictureWidth, int pictureHeight);
// Scale mode: the picture at its size times the zoom, rounded, centred (it may overhang).
DrawRect ScaleRect(int paneWidth, int paneHeight, int pictureWidth, int pictureHeight, double zoom);
// Centring: (W − drawn) / 2 on each axis, truncated toward zero, so an overhanging picture is
// cut evenly on both sides.
DrawRect CentredRect(int paneWidth, int paneHeight, int drawnWidth, int drawnHeight);

// The movie pane: fitted with stretching on; with it off at its own size, unless larger than
// the pane, when it is reduced to fit.
DrawRect MovieRect(int paneWidth, int paneHeight, int pictureWidth, int pictureHeight, bool stretch);

} // namespace kestrune
