#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kestrune {

// The file whose readability tells that a controller read from `file` sent something. A pad SDL
// reads through its HID drivers (`/dev/hidrawN`) may report hundreds of times a second, with
// motion data, while the event file the kernel's own driver gives the same pad changes only with
// its buttons and sticks: for a raw HID file this is that event file (the pad's input with the
// gamepad buttons, `/dev/input/eventM`) when there is one. Any other file is kept. sysRoot is
// where sysfs is mounted.
std::string QuietDeviceFile(const std::filesystem::path &sysRoot, const std::string &file);

// Whether an input's key bitmap as sysfs prints it (hexadecimal words, the highest first) has a
// gamepad button (BTN_SOUTH to BTN_THUMBR). bitsPerWord: the kernel's long.
bool HasGamepadButtons(std::string_view keyBitmap, int bitsPerWord = 8 * static_cast<int>(sizeof(long)));

} // namespace kestrune
