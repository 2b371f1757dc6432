#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// The last bytes a child process wrote, bounded so that an emulator printing for hours (or a
// machine list) never grows the front-end's memory. What is kept is what the player needs when
// a run fails: the emulator's own last lines.
class OutputTail
{
public:
    static constexpr std::size_t kDefaultLimit = 64 * 1024;

    explicit OutputTail(std::size_t limit = kDefaultLimit);

    void append(std::string_view bytes);
    void clear();

    // The kept bytes: at most the limit, the newest last.
    std::string_view text() const;
    // Whether older bytes were dropped to stay within the limit.
    bool truncated() const { return m_dropped || m_data.size() > m_limit; }

    // The last count lines that hold anything but blanks, oldest first, without their line ends
    // (LF or CR LF). A line cut at the front by the limit is left out: half a line misleads.
    std::vector<std::string> lastLines(std::size_t count) const;

private:
    std::size_t m_limit;
    std::string m_data; // may hold up to twice the limit between trims
    bool m_dropped = false;
};

} // namespace kestrune
