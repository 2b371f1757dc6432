#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// The emulator's machine list, cleaned: one buffer holding the text and one view per line into
// it. The list runs to hundreds of megabytes, so each line is cleaned once, in place, while the
// views are made, and no second copy is ever held. Not copyable or movable: the views point into
// the object's own buffer.
class MachineList
{
public:
    MachineList() = default;
    MachineList(const MachineList &) = delete;
    MachineList &operator=(const MachineList &) = delete;

    // Reads the whole file and cleans every line (CleanListLine). Returns false with an error
    // text when the file is missing or unreadable; the list is then empty.
    bool load(const std::filesystem::path &path, std::string *error = nullptr);
    // The same for text already in memory (tests, generated lists).
    void assign(std::string text);

    const std::vector<std::string_view> &lines() const { return m_lines; }
    // Whether the list ends with the root element's closing tag, as a run that finished writes.
    bool endsWithRootClose() const;

    // Writes the cleaned lines, each followed by CR LF.
    bool save(const std::filesystem::path &path, std::string *error = nullptr) const;

private:
    void cleanLines(std::size_t size);

    struct BufferFree
    {
        void operator()(char *p) const;
    };
    using Buffer = std::unique_ptr<char, BufferFree>;
    // Not a std::string: growing one to the list's size would first fill it with zeros.
    static Buffer allocate(std::size_t size);

    Buffer m_text;
    std::vector<std::string_view> m_lines;
};

} // namespace kestrune
