/*
 * Resets one counter field in each database line by counting '|' from the end, so extra separators
 * earlier in the line do not shift the target. Both public functions share one loop that tallies
 * the rewritten lines.
 */
#include "core/database/playcounters.h"

#include <string_view>

namespace kestrune {

namespace {

// Replaces the text between the n-th-last and the (n-1)-th-last separator.
bool replaceFieldFromEnd(std::string &line, int n, std::string_view value)
{
    std::size_t end = std::string::npos;   // the (n-1)-th-last separator
    std::size_t start = line.size();
    for (int i = 1; i <= n; ++i) {
        // A separator at position 0 leaves nothing before it to search; start - 1 would wrap round
        // and rfind would begin again from the end.
        if (start == 0)
            return false;
        const std::size_t found = line.rfind('|', start - 1);
        if (found == std::string::npos)
            return false;
        if (i == n - 1)
            end = found;
        start = found;
    }
    const std::size_t length = end - start - 1;
    // A field already holding the value does not count as a change.
    if (std::string_view(line).substr(start + 1, length) == value)
        return false;
    line.replace(start + 1, length, value);
    return true;
}

std::size_t resetField(DatabaseList &lines, int n, std::string_view value)
{
    std::size_t changed = 0;
    for (std::string &line : lines)
        changed += replaceFieldFromEnd(line, n, value) ? 1 : 0;
    return changed;
}

} // namespace

std::size_t ResetPlayCounters(DatabaseList &lines)
{
    return resetField(lines, 5, "0");
}

std::size_t ResetTimeCounters(DatabaseList &lines)
{
    return resetField(lines, 4, "00:00:00");
}

} // namespace kestrune
