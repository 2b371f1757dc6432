#pragma once

#include <cstdint>
#include <filesystem>

namespace kestrune {

// What a file looked like when something was made from it: whether it was there, its size
// and its modification time. A picture prepared from a file is shown later only while the
// file still has the same stamp; a file rewritten or replaced since has another one.
struct FileStamp
{
    bool exists = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified{};

    bool operator==(const FileStamp &) const = default;
};

// The stamp of a file now; a missing or unreadable one is "not there".
FileStamp StampOf(const std::filesystem::path &file);

} // namespace kestrune
