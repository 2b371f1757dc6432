#include "core/gamelist/gamelinecursor.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestrune {

namespace {

constexpr int kStatusField = static_cast<int>(LineField::Status);

// Sixteen-bit population count without the popcnt instruction, which the baseline x86-64 target
// lacks (the compiler would call a library routine for every block).
int bitCount16(unsigned x)
{
    x = x - ((x >> 1) & 0x5555u);
    x = (x & 0x3333u) + ((x >> 2) & 0x3333u);
    x = (x + (x >> 4)) & 0x0f0fu;
    return static_cast<int>((x + (x >> 8)) & 0x1fu);
}

// Position of the count-th separator (1 = the next one) at or after from, or npos.
std::size_t nthSeparator(std::string_view text, std::size_t from, int count)
{
    const char *base = text.data();
    const std::size_t size = text.size();
    std::size_t i = from;
#if defined(__SSE2__)
    // Sixteen bytes at a time: whole blocks whose separators are all before the one wanted
    // are skipped by their count alone.
    const __m128i bar = _mm_set1_epi8('|');
    while (i + 16 <= size) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(base + i));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, bar)));
        const int inBlock = bitCount16(mask);
        if (inBlock >= count) {
            while (--count > 0)
                mask &= mask - 1;
            return i + static_cast<std::size_t>(__builtin_ctz(mask));
        }
        count -= inBlock;
        i += 16;
    }
#endif
    while (i < size) {
        const void *hit = std::memchr(base + i, '|', size - i);
        if (!hit)
            return std::string_view::npos;
        const auto pos = static_cast<std::size_t>(static_cast<const char *>(hit) - base);
        if (--count == 0)
            return pos;
        i = pos + 1;
    }
    return std::string_view::npos;
}

} // namespace

GameLineCursor::GameLineCursor(std::string_view line)
    : m_line(line)
{
}

bool GameLineCursor::seek(int target)
{
    if (target < m_field) {
        m_field = 1;
        m_start = 2;
    }
    if (target == m_field)
        return true;
    const std::size_t bar = nthSeparator(m_line, m_start, target - m_field);
    if (bar == std::string_view::npos)
        return false;
    m_field = target;
    m_start = bar + 1;
    return true;
}

std::string_view GameLineCursor::field(LineField which)
{
    const int target = static_cast<int>(which);
    if (target <= 0)
        return m_line.substr(0, m_line.empty() ? 0 : 1);
    if (m_line.size() <= 2 || target > kStatusField || !seek(target))
        return {};
    const std::string_view rest = m_line.substr(m_start);
    if (target == kStatusField)
        return rest;
    return rest.substr(0, rest.find('|'));
}

} // namespace kestrune
