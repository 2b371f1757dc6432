#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// The emulator's search and output folders that mame.ini holds. They are program-wide: the
// preferences edit them, the reader takes rompath, the writer writes them all. inipath is the
// front-end's ini folder (setting inidir) and input_directory its recording folder (inpdir).
struct EmulatorFolders
{
    std::string rompath;
    std::string samplepath;
    std::string artpath;
    std::string ctrlrpath;
    std::string inipath;
    std::string fontpath;
    std::string cheatpath;
    std::string cfg_directory;
    std::string nvram_directory;
    std::string memcard_directory;
    std::string input_directory;
    std::string state_directory;
    std::string snapshot_directory;
    std::string diff_directory;

    bool operator==(const EmulatorFolders &) const = default;
};

// One folder line of mame.ini: its key, the member holding it and the subfolder of the
// front-end folder it falls back to when empty.
struct EmulatorFolderKey
{
    std::string_view key;
    std::string EmulatorFolders::*folder;
    std::string_view defaultSubfolder;
};

// In the order the writer puts them: the search paths, then the output directories.
extern const std::array<EmulatorFolderKey, 14> kEmulatorFolderKeys;

// Gives every empty folder the front-end folder followed by its default subfolder, so that the
// file never holds an empty path and the same value is used for the rest of the run.
void DefaultEmptyFolders(EmulatorFolders &folders, std::string_view frontDir);

// Takes the folders from the lines of an existing mame.ini, the way the preferences do: a line
// beginning with a folder's key (case-sensitive; "cfg_d", "input_d" … for the directories)
// gives its value without surrounding double quotes; a later line wins; folders without a line
// keep their value. snapshot_directory is the front-end's own snapshot folder and is not read.
void LoadEmulatorFolders(const std::vector<std::string> &mameIniLines, EmulatorFolders &folders);

// A value as mame.ini holds it, without the double quotes the writer puts around paths.
std::string UnquotedFolderValue(std::string_view value);

} // namespace kestrune
