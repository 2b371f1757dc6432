#pragma once

#include "core/media/datafilelines.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestrune {

// mameinfo.dat: notes per game ("$info=pacman") and per driver source file ("$info=pacman.cpp",
// ".c" in older files), each entry a section marker line ("$mame", "$drv") after the "$info="
// line, the text, then "$end". Loaded once at start.
class DriverInfoFile
{
public:
    bool load(const std::filesystem::path &path, std::string *error = nullptr);
    void setText(std::string text);
    bool loaded() const { return m_loaded; }

    // The notes of the entry whose line is exactly "$info=" + key, without regard to case (the
    // first such line): the lines after its section marker up to "$end", or to the end of the
    // file when "$end" is missing. nullopt when there is no such line.
    std::optional<std::vector<std::string_view>> gameNotes(std::string_view key) const;

    // The notes of a driver: the last line of the file that contains "$info" and "=" + the
    // source file (so driver entries, which follow the game entries, win). Today's machine
    // list names the source file with its folder ("atari/pong.cpp") while the notes use the
    // bare file name ("pong.cpp"): when the full name finds nothing, the bare one is tried.
    // nullopt for an empty source file or when nothing matches.
    std::optional<std::vector<std::string_view>> driverNotes(std::string_view sourcefile) const;

private:
    void buildIndex();
    std::optional<std::size_t> findDriverLine(std::string_view sourcefile) const;
    std::vector<std::string_view> notesAfter(std::size_t infoLine) const;

    DataFileLines m_lines;
    bool m_loaded = false;
    // "$info=" lines, lower-cased, to the first line that has them.
    std::unordered_map<std::string, std::uint32_t> m_index;
};

} // namespace kestrune
