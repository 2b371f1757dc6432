#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// The hashpath line of the front-end folder's mame.ini; nullopt when it has none (or an empty
// one), and the installed emulator's value has to be asked for.
std::optional<std::string> FrontEndHashPath(const std::filesystem::path &frontDir);

// The emulator's hashpath as this front-end takes it: the hashpath line of the front-end
// folder's mame.ini, else the installed emulator's own value (installedValue, from its
// -showconfig), else Debian's folder of the installed lists.
std::string HashPathValue(const std::filesystem::path &frontDir, std::string_view installedValue);

// The folders of a hashpath value, taken apart as every search list of the emulator is
// (SplitSearchList), relative folders taken from the front-end folder, where the emulator runs.
std::vector<std::filesystem::path> HashFolders(std::string_view hashpathValue, const std::filesystem::path &frontDir);

// The hash files of the folders: every <list>.xml, a list found in an earlier folder hiding
// the same list in a later one as the emulator's search does; sorted by list name.
std::vector<std::filesystem::path> HashFiles(const std::vector<std::filesystem::path> &hashFolders);

struct SoftwareBuild
{
    std::vector<std::string> lines;  // software.dat, list by list (handed to the file by WriteSoftwareFiles)
    std::size_t items = 0;
    std::vector<std::string> faults; // "<file>: <why>" for every hash file that did not read whole
    std::size_t lists = 0;
    std::array<std::size_t, 7> statusCounts{};
};

// Reads every hash file on all cores and audits each item against romFolders (see
// SoftwareAuditor). filesDone is called on the calling thread now and then with the files read.
SoftwareBuild BuildSoftwareLines(const std::vector<std::filesystem::path> &hashFiles,
                                 const std::vector<std::string> &romFolders,
                                 const std::function<void(std::size_t done, std::size_t total)> &filesDone = {});

struct SoftwareFilesResult
{
    bool written = false;
    std::string error; // why nothing was written; the files of the last build stay as they were
    SoftwareBuild build;
};

// Builds ini/software.dat from the hash folders and writes it with ini/softwarelists.dat (the
// machines' lists, machineListLines), each atomically. Hash folders that hold no hash file at
// all, or a write that fails, leave both files as they were. The lines go into the file's text
// one by one, so that a list of any size is held once: result.build.lines is empty afterwards.
SoftwareFilesResult WriteSoftwareFiles(const std::filesystem::path &frontDir,
                                       const std::vector<std::filesystem::path> &hashFolders,
                                       const std::vector<std::string> &romFolders,
                                       const std::vector<std::string> &machineListLines,
                                       const std::function<void(std::size_t done, std::size_t total)> &filesDone = {});

} // namespace kestrune
