#pragma once

#include <QByteArray>
#include <QImage>

#include <vector>

namespace kestrune {

// Sets the image reader's memory limit to the program's own (kPictureMemoryMiB) for every
// picture decoded from then on, movies included. Qt's default of 128 MB would refuse artwork
// the program means to show (anything over about 32 million pixels).
void ApplyPictureLimits();

// A picture in format ("png", "mng", ...) decoded from memory within the limits: its size is
// read from the header first and an oversized one is refused before anything is inflated.
// Null when it cannot be decoded.
QImage DecodePicture(const QByteArray &bytes, const char *format);

// Every image an .ico file holds (each size an image list may pick), within the same limits.
std::vector<QImage> DecodeIconImages(const QByteArray &bytes);

} // namespace kestrune
