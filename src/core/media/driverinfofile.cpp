/*
 * Looks up notes in a text held as lines, by two different routes. Game entries go through a hash
 * index of lower-cased "$info=" lines, built after each successful load or setText; driver entries
 * are found by scanning the lines from the end. Both routes yield a line number, from which
 * notesAfter collects the text as views into m_lines.
 */
#include "core/media/driverinfofile.h"

#include "core/text/textutil.h"

namespace kestrune {

namespace {

constexpr std::string_view kInfo = "$info";
constexpr std::string_view kInfoEquals = "$info=";
constexpr std::string_view kEnd = "$end";

} // namespace

bool DriverInfoFile::load(const std::filesystem::path &path, std::string *error)
{
    m_index.clear();
    m_loaded = m_lines.load(path, error);
    if (m_loaded)
        buildIndex();
    return m_loaded;
}

void DriverInfoFile::setText(std::string text)
{
    m_lines.setText(std::move(text));
    m_loaded = true;
    buildIndex();
}

void DriverInfoFile::buildIndex()
{
    m_index.clear();
    const auto &lines = m_lines.lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // emplace leaves an existing key alone, which is what makes the first of several equal
        // lines win.
        if (startsWithNoCase(lines[i], kInfoEquals))
            m_index.emplace(toLowerAscii(lines[i]), static_cast<std::uint32_t>(i));
    }
}

std::vector<std::string_view> DriverInfoFile::notesAfter(std::size_t infoLine) const
{
    std::vector<std::string_view> notes;
    // "$end" right after the entry line ends an empty entry: the notes never run on into the
    // next entry's.
    if (infoLine + 1 < m_lines.size() && m_lines[infoLine + 1] == kEnd)
        return notes;
    for (std::size_t i = infoLine + 2; i < m_lines.size() && m_lines[i] != kEnd; ++i)
        notes.push_back(m_lines[i]);
    return notes;
}

std::optional<std::vector<std::string_view>> DriverInfoFile::gameNotes(std::string_view key) const
{
    std::string wanted(kInfoEquals);
    wanted += toLowerAscii(key);
    const auto it = m_index.find(wanted);
    if (it == m_index.end())
        return std::nullopt;
    return notesAfter(it->second);
}

std::optional<std::size_t> DriverInfoFile::findDriverLine(std::string_view sourcefile) const
{
    std::string needle = "=";
    needle += sourcefile;
    const auto &lines = m_lines.lines();
    for (std::size_t i = lines.size(); i-- > 0;) {
        if (lines[i].find(kInfo) != std::string_view::npos && lines[i].find(needle) != std::string_view::npos)
            return i;
    }
    return std::nullopt;
}

std::optional<std::vector<std::string_view>> DriverInfoFile::driverNotes(std::string_view sourcefile) const
{
    // "=" alone is in every entry line: an empty source file would show some other driver.
    if (sourcefile.empty())
        return std::nullopt;
    auto line = findDriverLine(sourcefile);
    // For "atari/pong.cpp" the slash is at 5 and the second search uses "pong.cpp". A name ending
    // in a slash gets no second search, as its bare name would be empty.
    const std::size_t slash = sourcefile.find_last_of("/\\");
    if (!line && slash != std::string_view::npos && slash + 1 < sourcefile.size())
        line = findDriverLine(sourcefile.substr(slash + 1));
    if (!line)
        return std::nullopt;
    return notesAfter(*line);
}

} // namespace kestrune
