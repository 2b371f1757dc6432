/*
 * Keeps the newest part of a byte stream and cuts it into lines on request. The buffer may run
 * past the limit between trims, so readers go through text(), which shows only the last bytes
 * within the limit. The dropped flag stays set until clear(), and lastLines uses it to judge
 * whether the oldest line is whole.
 */
#include "core/emulator/outputtail.h"

#include "core/text/textutil.h"

#include <algorithm>

namespace kestrune {

OutputTail::OutputTail(std::size_t limit)
    : m_limit(std::max<std::size_t>(limit, 1))
{
}

void OutputTail::append(std::string_view bytes)
{
    if (bytes.size() >= m_limit) {
        // A chunk of exactly the limit arriving in an empty buffer loses nothing, so the flag
        // stays as it was.
        m_dropped = m_dropped || !m_data.empty() || bytes.size() > m_limit;
        m_data.assign(bytes.substr(bytes.size() - m_limit));
        return;
    }
    m_data.append(bytes);
    // Trimming only once twice the limit is reached keeps appends cheap: each byte is moved at
    // most once more.
    if (m_data.size() > 2 * m_limit) {
        m_data.erase(0, m_data.size() - m_limit);
        m_dropped = true;
    }
}

void OutputTail::clear()
{
    m_data.clear();
    m_dropped = false;
}

std::string_view OutputTail::text() const
{
    const std::string_view all = m_data;
    // The view points into m_data, so the next append or clear can invalidate it.
    return all.size() > m_limit ? all.substr(all.size() - m_limit) : all;
}

std::vector<std::string> OutputTail::lastLines(std::size_t count) const
{
    std::string_view rest = text();
    const bool cutAtFront = truncated();
    std::vector<std::string> lines;
    while (!rest.empty() && lines.size() < count) {
        const std::size_t end = rest.find_last_of('\n', rest.size() - 1);
        std::string_view line;
        if (end == std::string_view::npos) {
            // No line feed is left before this piece, so after a cut its beginning can't be
            // trusted to be a line's beginning. It is left out even if the cut happened to fall
            // between two lines.
            if (cutAtFront)
                break;
            line = rest;
            rest = {};
        } else if (end + 1 == rest.size()) {
            // The line feed left at the end by the previous pass is taken off here. "a\r\nb"
            // yields "b", then loses its line feed, then yields "a".
            rest.remove_suffix(1);
            continue;
        } else {
            line = rest.substr(end + 1);
            rest = rest.substr(0, end + 1);
        }
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!trimBlanks(line).empty())
            lines.emplace_back(line);
    }
    std::reverse(lines.begin(), lines.end());
    return lines;
}

} // namespace kestrune
