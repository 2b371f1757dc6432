#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace kestrune {

// One zip archive opened read-only through libzip. Only the central directory is read on
// opening; a damaged archive fails to open or to list instead of being repaired. Entries are looked up by name without regard to case, as the archives made on
// Windows name them freely.
class ZipArchive
{
public:
    ZipArchive();
    ~ZipArchive();
    ZipArchive(ZipArchive &&) noexcept;
    ZipArchive &operator=(ZipArchive &&) noexcept;

    bool open(const std::filesystem::path &path, std::string *error = nullptr);
    void close();
    // Sets up what every open needs from the environment (the local time zone); open() does it
    // too, but a program that opens archives on other threads calls this first, on its main
    // thread, since changing the environment while another thread reads it is not safe.
    static void prepareForThreads();
    bool isOpen() const { return m_zip != nullptr; }

    struct Entry
    {
        std::string name;
        std::uint32_t crc = 0;
        bool hasCrc = false;
        std::uint64_t size = 0;
    };
    // Every entry from the central directory, without decompressing anything; nothing when
    // the directory cannot be read whole.
    std::optional<std::vector<Entry>> entries() const;
    std::vector<std::string> entryNames() const;

    // The index of the entry with this name, compared without regard to case; -1 when absent.
    std::int64_t findEntry(std::string_view name) const;
    // The entry's bytes, decompressed into memory; nothing when absent or unreadable.
    std::optional<std::string> extract(std::string_view name) const;

    // How many entries the central directory lists; 0 when closed or unreadable.
    std::int64_t entryCount() const;
    // The name of entry index as stored in the directory; empty when there is none.
    std::string_view nameAt(std::int64_t index) const;
    // Decompresses entry index into buffer, replacing its contents but keeping its memory, so
    // that one buffer serves every extraction. Fails (buffer left empty) for an entry larger
    // than limit bytes, for a short read and for a CRC mismatch found at the entry's end.
    bool extractInto(std::int64_t index, std::string &buffer, std::uint64_t limit) const;

private:
    struct Closer
    {
        void operator()(zip *archive) const;
    };
    std::unique_ptr<zip, Closer> m_zip;
};

} // namespace kestrune
