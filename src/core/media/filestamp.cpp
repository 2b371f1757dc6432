/*
 * Takes a file's size and modification time through the error_code overloads, returning the
 * default stamp when any query fails, so that a half-filled one is not handed out.
 */
#include "core/media/filestamp.h"

namespace kestrune {

FileStamp StampOf(const std::filesystem::path &file)
{
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::is_regular_file(status))
        return {};
    FileStamp stamp;
    stamp.size = std::filesystem::file_size(file, ec);
    if (ec)
        return {};
    stamp.modified = std::filesystem::last_write_time(file, ec);
    if (ec)
        return {};
    stamp.exists = true;
    return stamp;
}

} // namespace kestrune
