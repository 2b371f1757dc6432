/*
 * Finds, for a raw HID device file, the event file of the same pad by walking its sysfs folder.
 * Each input below the device is tested by its key bitmap, and the first one with a gamepad button
 * and an event entry wins. Any failure on the way, such as a missing folder or an unreadable
 * bitmap, ends in the original file name being returned.
 */
#include "core/gamepad/devicefile.h"

#include "core/text/textfile.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace kestrune {

namespace fs = std::filesystem;

namespace {

// The kernel's numbers of the gamepad buttons.
constexpr int kFirstGamepadButton = 0x130;
constexpr int kLastGamepadButton = 0x13e;

bool startsWith(const std::string &text, std::string_view prefix)
{
    // The text must be longer than the prefix, so a bare "event" or "hidraw" without a number does
    // not match.
    return text.size() > prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

std::vector<std::string> entriesStartingWith(const fs::path &folder, std::string_view prefix)
{
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (startsWith(name, prefix))
            names.push_back(name);
    }
    // A directory lists its entries in no fixed order; sorting makes the choice repeatable. It
    // sorts as text, so "event10" comes before "event2".
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

bool HasGamepadButtons(std::string_view keyBitmap, int bitsPerWord)
{
    std::vector<unsigned long long> words;
    std::size_t at = 0;
    while (at < keyBitmap.size()) {
        const std::size_t end = std::min(keyBitmap.find_first_of(" \n", at), keyBitmap.size());
        if (end > at) {
            unsigned long long word = 0;
            const auto [stop, error] = std::from_chars(keyBitmap.data() + at, keyBitmap.data() + end, word, 16);
            // One malformed word voids the whole bitmap, since the place of every other word
            // depends on the count.
            if (error != std::errc() || stop != keyBitmap.data() + end)
                return false;
            words.push_back(word);
        }
        at = end + 1;
    }
    // The lowest word comes last.
    std::reverse(words.begin(), words.end());
    // Button 0x130 is bit 304: with 64-bit words that is word 4, bit 48, with 32-bit words word 9,
    // bit 16. Words the bitmap does not have count as zero.
    for (int bit = kFirstGamepadButton; bit <= kLastGamepadButton; ++bit) {
        const std::size_t word = static_cast<std::size_t>(bit / bitsPerWord);
        if (word < words.size() && (words[word] >> (bit % bitsPerWord)) & 1U)
            return true;
    }
    return false;
}

std::string QuietDeviceFile(const fs::path &sysRoot, const std::string &file)
{
    const fs::path path(file);
    const std::string name = path.filename().string();
    if (path.parent_path() != "/dev" || !startsWith(name, "hidraw"))
        return file;
    const fs::path inputs = sysRoot / "class" / "hidraw" / name / "device" / "input";
    for (const std::string &input : entriesStartingWith(inputs, "input")) {
        std::string keys;
        if (!readTextFile(inputs / input / "capabilities" / "key", keys) || !HasGamepadButtons(keys))
            continue;
        const std::vector<std::string> events = entriesStartingWith(inputs / input, "event");
        if (!events.empty())
            return "/dev/input/" + events.front();
    }
    return file;
}

} // namespace kestrune
