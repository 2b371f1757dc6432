/*
 * Holds the decisions behind the Preferences window: the timer interval, the emulator folders to
 * show and whether a chosen file may be the emulator. The folders come from mame.ini laid over the
 * current values, or from names under the front-end folder when the file cannot be read. Bad input
 * gives a fallback or a verdict instead of an error.
 */
#include "core/settings/preferencerules.h"

#include "core/options/searchlist.h"
#include "core/text/textfile.h"
#include "core/text/textutil.h"

#include <charconv>

namespace kestrune {

int CycleIntervalMs(std::string_view cycleTime)
{
    const std::string_view text = trimBlanks(cycleTime);
    int seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // The number must use up the whole trimmed text, so "5" gives 5000 while "5s", "+5" and an
    // empty text give 2000. The upper limit of one day keeps the product, at most 86400000, within
    // an int.
    if (error != std::errc() || end != text.data() + text.size() || seconds < 1 || seconds > 86400)
        return 2000;
    return seconds * 1000;
}

EmulatorFolders FallbackEmulatorFolders(std::string_view frontDir)
{
    // The names are appended directly, so frontDir has to end with a slash.
    const std::string front(frontDir);
    EmulatorFolders folders;
    folders.rompath = front + "roms";
    folders.samplepath = front + "samples";
    folders.inipath = front + "ini";
    folders.cfg_directory = front + "cfg";
    folders.nvram_directory = front + "nvram";
    folders.memcard_directory = front + "memcard";
    folders.input_directory = front + "inp";
    folders.state_directory = front + "sta";
    folders.artpath = front + "artwork";
    folders.diff_directory = front + "diff";
    folders.ctrlrpath = front + "ctrl";
    folders.fontpath = front + "font";
    folders.cheatpath = front + "cheat";
    return folders;
}

EmulatorFolders ReadShownEmulatorFolders(const std::filesystem::path &mameIni, std::string_view frontDir,
                                         EmulatorFolders current, bool *unreadable)
{
    std::vector<std::string> lines;
    if (!readTextLines(mameIni, lines)) {
        if (unreadable)
            *unreadable = true;
        EmulatorFolders fallback = FallbackEmulatorFolders(frontDir);
        // The fallback leaves the snapshot folder empty, so the caller's value is carried over.
        fallback.snapshot_directory = current.snapshot_directory;
        return fallback;
    }
    if (unreadable)
        *unreadable = false;
    LoadEmulatorFolders(lines, current);
    // The ini and recording folders are one folder each for the front-end; the emulator's own
    // file holds search lists there ("$HOME/.mame;/etc/mame").
    const std::string front(frontDir);
    // This can create a folder on disk: when no piece of a search list exists yet, SingleFolder
    // makes the first one it can.
    current.inipath = SingleFolder(current.inipath, front + "ini");
    current.input_directory = SingleFolder(current.input_directory, front + "inp");
    return current;
}

EmulatorChoice CheckEmulatorChoice(const std::filesystem::path &chosen, const std::filesystem::path &frontDir)
{
    EmulatorChoice choice;
    const std::string name = chosen.filename().string();
    const std::string lower = toLowerAscii(name);
    // The name is tested before the folder, so such a build gets this verdict wherever it lies.
    if (lower == "mame32" || lower == "mame32.exe" || lower == "mame32pp" || lower == "mame32pp.exe") {
        choice.verdict = EmulatorChoice::Mame32;
        return choice;
    }
    // Each call has its own error code, because a successful second call would clear the error of
    // the first.
    std::error_code ec;
    const auto folder = std::filesystem::weakly_canonical(chosen.parent_path(), ec);
    std::error_code ec2;
    const auto front = std::filesystem::weakly_canonical(frontDir, ec2);
    auto withoutSlash = [](std::filesystem::path p) {
        std::string text = p.string();
        // A trailing slash would make equal folders differ as text; the size test keeps the root
        // "/" from becoming empty.
        while (text.size() > 1 && text.back() == '/')
            text.pop_back();
        return text;
    };
    // The name is empty when the chosen path ends in a slash. A folder that could not be resolved
    // counts as outside.
    if (name.empty() || ec || ec2 || withoutSlash(folder) != withoutSlash(front)) {
        choice.verdict = EmulatorChoice::OutsideFrontEnd;
        return choice;
    }
    choice.fileName = name;
    return choice;
}

} // namespace kestrune
