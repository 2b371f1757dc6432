#pragma once

#include "core/software/softwareitem.h"

#include <string>
#include <vector>

namespace kestrune {

// Audits software items against the ROM folders by the emulator's rules for software lists.
// An item's files are looked for under four names in turn, each in every ROM folder: the
// item, <list>/<item>, its parent, <list>/<parent>; under each name first a folder of that
// name, then an archive <name>.zip. A ROM is found in an archive by its CRC-32 (whatever its
// entry is called), else by its name; in a folder by its name. The first place that holds a
// ROM decides it, also when its size or CRC is wrong. Disks are <name>/<disk>.chd in the same
// order. Names outside the set-name rule (list, item, parent) are never joined into a path,
// and a ROM or disk name that is not a plain file name is never looked for in a folder.
//
// Codes as the machine audit's: 0 good, 1 no good dump known (bad dumps, ROMs without a
// dump), 2 nothing of it found, 3 a ROM missing or wrong, 4 a disk missing, 6 a disk wrong.
// An item that needs no file at all is 0.
class SoftwareAuditor
{
public:
    explicit SoftwareAuditor(std::vector<std::string> romFolders);

    // Safe to call from several threads at once.
    int status(const SoftwareItem &item) const;

    const std::vector<std::string> &folders() const { return m_folders; }

private:
    std::vector<std::string> m_folders;
};

// The CRC-32 of the zip format.
std::uint32_t Crc32(const void *data, std::size_t size, std::uint32_t crc = 0);

} // namespace kestrune
