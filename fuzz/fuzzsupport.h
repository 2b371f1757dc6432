#pragma once

// Helpers shared by the fuzz targets. A failed check aborts, which libFuzzer reports as a crash
// with the input that caused it.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <unistd.h>

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

namespace kestrune::fuzz {

inline std::string_view bytes(const std::uint8_t *data, std::size_t size)
{
    return {reinterpret_cast<const char *>(data), size};
}

// A scratch folder of this process (several fuzzing processes may run side by side), for the
// readers that take a path; in memory-backed /dev/shm when there is one, removed at exit.
inline const std::filesystem::path &scratchFolder()
{
    static const std::filesystem::path path = [] {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        const std::filesystem::path folder = base / ("kestrune-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder, ec);
        std::atexit([] {
            std::error_code removeError;
            std::filesystem::remove_all(path, removeError);
        });
        return folder;
    }();
    return path;
}

inline void writeScratch(const std::filesystem::path &path, std::string_view content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

// Splits fuzz input into two parts at the first NUL byte (the second empty without one).
inline std::pair<std::string_view, std::string_view> splitAtNul(std::string_view input)
{
    const std::size_t nul = input.find('\0');
    if (nul == std::string_view::npos)
        return {input, {}};
    return {input.substr(0, nul), input.substr(nul + 1)};
}

} // namespace kestrune::fuzz
