/*
 * Turns ini text into sections that live in memory and back into text. Each section keeps its
 * lines in a vector, which sets the order of the output, and a hash index from key to position,
 * which serves the lookups; every change of a section has to keep the two in step. Loading or
 * assigning replaces all content, the edit methods work on memory, and flushing writes the whole
 * text. Comment lines and lines without '=' are not kept, so they are gone from the file after a
 * flush.
 */
#include "core/settings/settingsstore.h"

#include "core/text/textfile.h"
#include "core/text/textutil.h"


namespace kestrune {

// FNV-1a over the lower-cased bytes. Names that NoCaseEqual takes as equal must hash alike, or the
// index would miss "WinWidth" when asked for "winwidth".
std::size_t SettingsStore::NoCaseHash::operator()(std::string_view text) const
{
    std::size_t hash = 14695981039346656037ull;
    for (char c : text) {
        // Without the cast a negative char would be sign-extended and flip all the upper bits of
        // the hash as well.
        hash ^= static_cast<unsigned char>(toLowerAscii(c));
        hash *= 1099511628211ull;
    }
    return hash;
}

bool SettingsStore::NoCaseEqual::operator()(std::string_view a, std::string_view b) const
{
    return equalsNoCase(a, b);
}

// Needed whenever lines change position. Appending does not need it, since the earlier positions
// stay right.
void SettingsStore::Section::reindex()
{
    index.clear();
    for (std::size_t i = 0; i < lines.size(); ++i)
        index.emplace(lines[i].first, i);
}

SettingsStore::SettingsStore(std::filesystem::path path)
    : m_path(std::move(path))
{
}

bool SettingsStore::load(std::string *error)
{
    // Cleared before anything can fail, so each early return leaves an empty store and not the
    // settings of a previous load.
    m_sections.clear();
    // A save of an earlier run that was killed half way left its temporary file beside ours.
    removeStaleTemporaryFiles(m_path);
    std::error_code ec;
    if (!std::filesystem::exists(m_path, ec))
        return true;
    // A folder (or anything else) in the file's place opens but reads as empty: taken for an
    // empty file, its settings would be run on defaults and "saved" over it at close.
    if (!std::filesystem::is_regular_file(m_path, ec)) {
        if (error)
            *error = m_path.string() + " is not a file";
        return false;
    }
    std::string content;
    if (!readTextFile(m_path, content, error))
        return false;
    parse(content);
    return true;
}

void SettingsStore::assign(std::string_view text)
{
    m_sections.clear();
    parse(text);
}

// Adds to the sections already there, so both callers clear them first. Where a key occurs twice
// in a section the first one wins: "a=1" followed by "A=2" reads as 1.
void SettingsStore::parse(std::string_view text)
{
    // An editor's byte-order mark would otherwise make the first section header unreadable and
    // every line up to the next header would be dropped (and lost at the next flush).
    text.remove_prefix(utf8BomLength(text));
    Section *current = nullptr;
    for (std::string_view raw : splitView(text, '\n')) {
        const std::string_view line = trimBlanks(raw);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            const std::string_view name = trimBlanks(line.substr(1, line.size() - 2));
            // A header that comes again, in whatever case, reopens the earlier section, so lookups
            // by name find the lines of both blocks.
            current = findSection(name);
            if (!current) {
                m_sections.push_back(std::make_unique<Section>());
                // The sections are held by pointer, so this address stays valid while the vector
                // of sections grows.
                current = m_sections.back().get();
                current->name = std::string(name);
            }
            continue;
        }
        if (!current)
            continue;
        // The value keeps its own blanks: only the line end is taken off.
        std::string_view full = raw;
        if (!full.empty() && full.back() == '\r')
            full.remove_suffix(1);
        // Only the first '=' divides the line: "colorder=0=270,1=50" has the key colorder and the
        // value "0=270,1=50".
        const std::size_t eq = full.find('=');
        if (eq == std::string_view::npos)
            continue;
        const std::string_view key = trimBlanks(full.substr(0, eq));
        if (key.empty() || current->index.find(key) != current->index.end())
            continue;
        current->lines.emplace_back(std::string(key), std::string(full.substr(eq + 1)));
        // Must follow the append, as the position stored is that of the line just added.
        current->index.emplace(current->lines.back().first, current->lines.size() - 1);
    }
}

SettingsStore::Section *SettingsStore::findSection(std::string_view name)
{
    for (auto &section : m_sections) {
        if (equalsNoCase(section->name, name))
            return section.get();
    }
    return nullptr;
}

const SettingsStore::Section *SettingsStore::findSection(std::string_view name) const
{
    for (const auto &section : m_sections) {
        if (equalsNoCase(section->name, name))
            return section.get();
    }
    return nullptr;
}

// The fallback stands in for a missing section or key only; a key stored with an empty value
// returns empty text.
std::string SettingsStore::readText(std::string_view section, std::string_view key, std::string_view fallback) const
{
    if (const Section *s = findSection(section)) {
        const auto it = s->index.find(key);
        if (it != s->index.end())
            return s->lines[it->second].second;
    }
    return std::string(fallback);
}

void SettingsStore::writeText(std::string_view sectionText, std::string_view keyText, std::string_view valueText)
{
    // Line breaks are removed before the lookup, so the name searched for is the name that gets
    // stored.
    const std::string section = withoutLineBreaks(sectionText);
    const std::string key = withoutLineBreaks(keyText);
    const std::string value = withoutLineBreaks(valueText);
    Section *s = findSection(section);
    if (!s) {
        m_sections.push_back(std::make_unique<Section>());
        s = m_sections.back().get();
        s->name = section;
    }
    const auto it = s->index.find(key);
    if (it != s->index.end()) {
        // An existing key keeps its position and its first spelling; only the value changes.
        s->lines[it->second].second = value;
        return;
    }
    s->lines.emplace_back(key, value);
    s->index.emplace(s->lines.back().first, s->lines.size() - 1);
}

bool SettingsStore::keyExists(std::string_view section, std::string_view key) const
{
    const Section *s = findSection(section);
    return s && s->index.find(key) != s->index.end();
}

bool SettingsStore::sectionExists(std::string_view section) const
{
    return findSection(section) != nullptr;
}

void SettingsStore::deleteKey(std::string_view section, std::string_view key)
{
    Section *s = findSection(section);
    if (!s)
        return;
    const auto it = s->index.find(key);
    if (it == s->index.end())
        return;
    // Every later line moves up by one, so with five lines, removing position 2 turns 3 and 4 into
    // 2 and 3. The index is rebuilt for that reason, and only after the iterator into it has been
    // used. The section stays even when this was its last key.
    s->lines.erase(s->lines.begin() + static_cast<std::ptrdiff_t>(it->second));
    s->reindex();
}

void SettingsStore::eraseSection(std::string_view section)
{
    for (auto it = m_sections.begin(); it != m_sections.end(); ++it) {
        if (equalsNoCase((*it)->name, section)) {
            m_sections.erase(it);
            // Erasing invalidates the iterator, so the loop must not go on.
            return;
        }
    }
}

std::vector<std::string> SettingsStore::sectionKeys(std::string_view section) const
{
    // The names are copies, so a caller may delete keys while walking through the list.
    std::vector<std::string> keys;
    if (const Section *s = findSection(section)) {
        keys.reserve(s->lines.size());
        for (const auto &line : s->lines)
            keys.push_back(line.first);
    }
    return keys;
}

std::string SettingsStore::serialize() const
{
    std::string text;
    for (const auto &section : m_sections) {
        text += '[';
        text += section->name;
        text += "]\r\n";
        for (const auto &[key, value] : section->lines) {
            text += key;
            // No blank is put around '=': parse keeps the blanks of a value, so each load and
            // flush would add one more.
            text += '=';
            text += value;
            text += "\r\n";
        }
        text += "\r\n";
    }
    return text;
}

bool SettingsStore::flush(std::string *error) const
{
    return writeFileAtomically(m_path, serialize(), error);
}

} // namespace kestrune
