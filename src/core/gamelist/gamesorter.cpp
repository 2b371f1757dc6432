#include "core/gamelist/gamesorter.h"

#include "core/emulator/launchplan.h"
#include "core/gamelist/gamelinecursor.h"
#include "core/text/strictconversion.h"
#include "core/text/textutil.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kestrune {

int CompareSortText(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(toLowerAscii(a[i]));
        const auto cb = static_cast<unsigned char>(toLowerAscii(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool GameSorter::isDescending(int column) const
{
    return column >= 0 && column < kGameColumnCount && m_descending[static_cast<std::size_t>(column)];
}

namespace {

// The line field a column sorts by (the column table's order differs from the line's).
LineField sortField(int column)
{
    static constexpr LineField fields[kGameColumnCount] = {
        LineField::Description, LineField::Year, LineField::Manufacturer, LineField::Category, LineField::Bios,
        LineField::Sound, LineField::Video, LineField::Resolution, LineField::Orientation, LineField::ControlType,
        LineField::Frequency, LineField::VerAdded, LineField::SourceFile, LineField::Players, LineField::Played,
        LineField::PlayTime, LineField::CloneOf, LineField::RomName, LineField::Status,
    };
    return fields[column];
}

// The separators of a line, eight bytes at a time: every line is counted at every click.
std::size_t countSeparators(std::string_view text)
{
    constexpr std::uint64_t kLow7 = 0x7f7f7f7f7f7f7f7full;
    constexpr std::uint64_t kBars = 0x7c7c7c7c7c7c7c7cull; // '|' in every byte
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    std::size_t count = 0;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        word ^= kBars;
        // The high bit of every byte that is zero now, and of no other byte, moved to the low
        // bit and summed over the bytes by the multiplication.
        const std::uint64_t zeros = (~(((word & kLow7) + kLow7) | word | kLow7) >> 7) & kOnes;
        count += static_cast<std::size_t>((zeros * kOnes) >> 56);
    }
    for (; i < text.size(); ++i)
        count += text[i] == '|';
    return count;
}

// Writing a line again from its record gives the same text when the line has the flag, a
// separator, all 24 fields and a year of at most four characters; most lines do, and moving them
// saves building 40,000 records on every click.
bool rewritesToItself(std::string_view line)
{
    if (line.size() < 2 || line[1] != '|')
        return false;
    GameLineCursor cursor(line);
    if (cursor.field(LineField::Year).size() > 4)
        return false;
    // The status is found only when all 23 separators after the flag's are there.
    return countSeparators(line.substr(2)) >= 23;
}

// Play counts and play times are numbers to a player: 9 plays come before 10, twenty hours
// before a hundred. A value that does not read as a number sorts before every number, among its
// kind by text, so an empty field stays where text order put it.
struct NumericKey
{
    bool readable = false;
    std::uint64_t value = 0;
};

NumericKey numericKey(LineField field, std::string_view text)
{
    if (field == LineField::PlayTime) {
        if (const auto ms = ParsePlayTime(text))
            return {true, *ms};
        return {};
    }
    const auto n = parseDecimal(text);
    if (n && *n >= 0)
        return {true, static_cast<std::uint64_t>(*n)};
    return {};
}

bool sortsByValue(LineField field)
{
    return field == LineField::Played || field == LineField::PlayTime;
}

// One line's sort key, built once per sort and kept with the others in one block, so that
// most comparisons touch a few neighbouring bytes instead of two lines far apart in memory.
// For text the first sixteen bytes, lowered, are packed big-end first into two words: packed
// words that differ order their texts as the full comparison does (a shorter text pads with
// zero bytes, which sort below everything); texts of at most sixteen bytes whose words are
// equal order by their length; only longer texts with the same first sixteen bytes go on to
// the full comparison. Played and Play Time put their value into the first word instead, the
// unreadable ones first as a class of their own.
struct SortKey
{
    std::uint64_t first;
    std::uint64_t second;
    std::uint32_t line;
    std::uint32_t size;
    std::uint32_t valueClass; // 1: first holds a value; 0: the words hold a text's start
};

constexpr std::size_t kPackedBytes = 16;

std::uint64_t packedWord(std::string_view text, std::size_t from)
{
    std::uint64_t packed = 0;
    for (std::size_t i = from; i < from + 8; ++i) {
        packed <<= 8;
        if (i < text.size())
            packed |= static_cast<unsigned char>(toLowerAscii(text[i]));
    }
    return packed;
}

} // namespace

void GameSorter::columnClick(DatabaseList &lines, int column, bool rowsShown)
{
    const bool sorting = rowsShown && column >= 0 && column < kGameColumnCount;
    const LineField field = sorting ? sortField(column) : LineField::Description;
    const bool byValue = sortsByValue(field);
    // One pass over the lines in their order, where memory runs on: which lines read back as
    // they are, and the keys cut from them once (the year as the record holds it, cut to four).
    std::vector<char> kept(lines.size());
    std::vector<std::string_view> texts(sorting ? lines.size() : 0);
    std::vector<SortKey> keys(sorting ? lines.size() : 0);
    constexpr std::size_t kAhead = 12;
    for (std::size_t i = 0; i < lines.size(); ++i) {
#if defined(__GNUC__)
        // The lines' bytes lie wherever earlier sorts left them: asking for them a few lines
        // ahead hides most of the wait for memory.
        if (i + kAhead < lines.size()) {
            const std::string &ahead = lines[i + kAhead];
            for (std::size_t at = 0; at < ahead.size(); at += 64)
                __builtin_prefetch(ahead.data() + at);
        }
#endif
        const std::string_view line = lines[i];
        kept[i] = rewritesToItself(line);
        if (!sorting)
            continue;
        std::string_view text = GameLineCursor(line).field(field);
        if (field == LineField::Year)
            text = text.substr(0, 4);
        texts[i] = text;
        const NumericKey value = byValue ? numericKey(field, text) : NumericKey{};
        if (value.readable)
            keys[i] = {value.value, 0, static_cast<std::uint32_t>(i), 0, 1};
        else
            keys[i] = {packedWord(text, 0), packedWord(text, 8), static_cast<std::uint32_t>(i),
                       static_cast<std::uint32_t>(std::min<std::size_t>(text.size(), kPackedBytes + 1)), 0};
    }
    if (sorting) {
        auto &descending = m_descending[static_cast<std::size_t>(column)];
        if (column == m_lastColumn)
            descending = !descending;
        const bool down = descending;
        const auto compare = [&](const SortKey &a, const SortKey &b) {
            if (a.valueClass != b.valueClass)
                return a.valueClass < b.valueClass ? -1 : 1;
            if (a.first != b.first)
                return a.first < b.first ? -1 : 1;
            if (a.second != b.second)
                return a.second < b.second ? -1 : 1;
            if (a.size <= kPackedBytes && b.size <= kPackedBytes)
                return a.size == b.size ? 0 : a.size < b.size ? -1 : 1;
            return CompareSortText(texts[a.line], texts[b.line]);
        };
        // The order of equal keys is left as it falls; there is no second key.
        std::sort(keys.begin(), keys.end(), [&](const SortKey &x, const SortKey &y) {
            const int c = compare(x, y);
            return down ? c > 0 : c < 0;
        });
        m_lastColumn = column;
    }
    // Every line is written again from its record, so the file keeps the sort and the cuts the
    // records make (years of four characters); the keys no longer look at the lines.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!kept[i])
            lines[i] = FullGameLine(ParseGameLine(lines[i]));
    }
    if (!sorting)
        return;
    DatabaseList sorted;
    sorted.reserve(lines.size());
    for (const SortKey &key : keys)
        sorted.push_back(std::move(lines[key.line]));
    lines.swap(sorted);
}

} // namespace kestrune
