#include "core/media/historyfile.h"

#include "core/text/xmlpieces.h"

#include <libxml/parser.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrune {

namespace {

constexpr std::string_view kInfo = "$info";
constexpr std::string_view kEnd = "$end";

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Whether line lists romname: "=" or "," in front of it and "," behind, as plain byte
// comparisons (set names are case-sensitive here).
bool listsName(std::string_view line, std::string_view romname)
{
    const std::size_t need = romname.size() + 2;
    std::size_t from = 0;
    while (from + need <= line.size()) {
        const std::size_t at = line.find(romname, from + 1);
        if (at == std::string_view::npos || at + romname.size() >= line.size())
            return false;
        const char before = line[at - 1];
        if ((before == '=' || before == ',') && line[at + romname.size()] == ',')
            return true;
        from = at;
    }
    return false;
}

} // namespace

// Collects entries while the XML reader walks the file. Entries are kept only once their end tag is
// seen, so a file cut half way keeps everything before the cut and nothing of the torn entry.
struct HistoryXmlReader
{
    explicit HistoryXmlReader(HistoryFile &target)
        : file(target)
    {
    }

    HistoryFile &file;
    int depth = 0;
    int entryDepth = -1;   // depth of the open <entry>, -1 outside one
    int systemsDepth = -1; // depth of the open <systems> inside it
    int textDepth = -1;    // depth of the open <text> inside it
    HistoryFile::XmlEntry pending;
    std::uint32_t pendingStart = 0; // where the entry's text began in the shared block

    static void start(void *data, const xmlChar *name, const xmlChar *, const xmlChar *, int, const xmlChar **, int attributeCount,
                      int, const xmlChar **attributes)
    {
        // Attributes come as five pointers each: name, prefix, URI, value, end of value.
        std::string_view systemName;
        bool haveName = false;
        for (int a = 0; a < attributeCount; ++a) {
            const xmlChar **attribute = attributes + 5 * a;
            if (std::string_view(reinterpret_cast<const char *>(attribute[0])) == "name") {
                systemName = std::string_view(reinterpret_cast<const char *>(attribute[3]),
                                              static_cast<std::size_t>(attribute[4] - attribute[3]));
                haveName = true;
                break;
            }
        }
        static_cast<HistoryXmlReader *>(data)->onStart(reinterpret_cast<const char *>(name), haveName ? &systemName : nullptr);
    }
    static void end(void *data, const xmlChar *, const xmlChar *, const xmlChar *)
    {
        static_cast<HistoryXmlReader *>(data)->onEnd();
    }
    static void characters(void *data, const xmlChar *text, int length)
    {
        auto *self = static_cast<HistoryXmlReader *>(data);
        if (self->textDepth >= 0)
            self->file.m_xmlText->append(reinterpret_cast<const char *>(text), static_cast<std::size_t>(length));
    }

    void onStart(std::string_view element, const std::string_view *nameAttribute)
    {
        ++depth;
        if (entryDepth < 0) {
            if (element == "entry") {
                entryDepth = depth;
                pending = {};
                pending.firstSystem = static_cast<std::uint32_t>(file.m_xmlNameEnds.size());
                pending.textOffset = static_cast<std::uint32_t>(file.m_xmlText->size());
                pendingStart = pending.textOffset;
            }
            return;
        }
        if (element == "systems" && depth == entryDepth + 1) {
            systemsDepth = depth;
        } else if (element == "system" && systemsDepth >= 0 && depth == systemsDepth + 1) {
            if (nameAttribute) {
                file.m_xmlNames->append(*nameAttribute);
                file.m_xmlNameEnds.push_back(static_cast<std::uint32_t>(file.m_xmlNames->size()));
            }
        } else if (element == "text" && depth == entryDepth + 1 && textDepth < 0) {
            // A second <text> in one entry continues the first on a new line.
            if (file.m_xmlText->size() > pending.textOffset)
                file.m_xmlText->push_back('\n');
            textDepth = depth;
        }
    }

    void onEnd()
    {
        if (depth == textDepth)
            textDepth = -1;
        else if (depth == systemsDepth)
            systemsDepth = -1;
        else if (depth == entryDepth) {
            entryDepth = -1;
            finishEntry();
        }
        --depth;
    }

    void finishEntry()
    {
        std::string &text = *file.m_xmlText;
        std::size_t begin = pending.textOffset;
        std::size_t stop = text.size();
        // The text usually starts on the line after <text> and ends with the indentation of
        // </text>: neither is part of what the player reads.
        while (begin < stop && isLineEnd(text[begin]))
            ++begin;
        while (stop > begin && isBlank(text[stop - 1]))
            --stop;
        pending.textOffset = static_cast<std::uint32_t>(begin);
        pending.textLength = static_cast<std::uint32_t>(stop - begin);
        text.resize(stop);
        pending.systemCount = static_cast<std::uint32_t>(file.m_xmlNameEnds.size()) - pending.firstSystem;
        // An entry only for software lists covers no system: nothing to keep.
        if (pending.systemCount == 0) {
            text.resize(pendingStart);
            return;
        }
        file.m_xmlEntries.push_back(pending);
    }

    // The parse stopped inside an entry: what that entry collected goes.
    void dropTornEntry()
    {
        if (entryDepth < 0)
            return;
        file.m_xmlText->resize(pendingStart);
        file.m_xmlNameEnds.resize(pending.firstSystem);
        file.m_xmlNames->resize(pending.firstSystem == 0 ? 0 : file.m_xmlNameEnds.back());
    }
};

namespace {

// The history.xml reader over a source of pieces; false with the reader's message on a fault,
// the entry it stopped in dropped.
template <typename NextPiece>
bool parseXml(HistoryXmlReader &reader, NextPiece nextPiece, std::string *error)
{
    xmlSAXHandler sax{};
    sax.startElementNs = &HistoryXmlReader::start;
    sax.endElementNs = &HistoryXmlReader::end;
    sax.characters = &HistoryXmlReader::characters;
    sax.cdataBlock = &HistoryXmlReader::characters;
    const bool ok = ParseXmlPieces(sax, &reader, nextPiece, error);
    if (!ok)
        reader.dropTornEntry();
    return ok;
}

} // namespace

void HistoryFile::NameIndex::clear()
{
    m_slots.clear();
    m_used = 0;
}

void HistoryFile::NameIndex::reserve(std::size_t names)
{
    std::size_t capacity = 16;
    while (capacity < names * 2)
        capacity *= 2;
    if (capacity <= m_slots.size())
        return;
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(capacity, Slot{});
    m_used = 0;
    for (const Slot &slot : old) {
        if (slot.data)
            addFirst(std::string_view(slot.data, slot.size), slot.position);
    }
}

void HistoryFile::NameIndex::grow()
{
    reserve(std::max<std::size_t>(m_slots.size(), 8));
}

std::uint64_t HistoryFile::NameIndex::hash(std::string_view name)
{
    // FNV-1a: set names are short, and this is all a look-up costs.
    std::uint64_t h = 1469598103934665603ULL;
    for (const char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return h ^ (h >> 29);
}

void HistoryFile::NameIndex::addFirst(std::string_view name, std::uint32_t position)
{
    if ((m_used + 1) * 2 > m_slots.size())
        grow();
    const std::size_t mask = m_slots.size() - 1;
    // An empty name is held by a non-null pointer like any other.
    const char *data = name.data() ? name.data() : "";
    for (std::size_t i = hash(name) & mask;; i = (i + 1) & mask) {
        Slot &slot = m_slots[i];
        if (!slot.data) {
            slot = Slot{data, static_cast<std::uint32_t>(name.size()), position};
            ++m_used;
            return;
        }
        if (std::string_view(slot.data, slot.size) == name)
            return;
    }
}

std::optional<std::uint32_t> HistoryFile::NameIndex::find(std::string_view name) const
{
    if (m_slots.empty())
        return std::nullopt;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash(name) & mask;; i = (i + 1) & mask) {
        const Slot &slot = m_slots[i];
        if (!slot.data)
            return std::nullopt;
        if (std::string_view(slot.data, slot.size) == name)
            return slot.position;
    }
}

void HistoryFile::clear()
{
    m_format = Format::None;
    m_lines = DataFileLines();
    m_xmlText.reset();
    m_xmlNames.reset();
    m_xmlNameEnds.clear();
    m_xmlEntries.clear();
    m_index.clear();
}

bool HistoryFile::loadFromFolder(const std::filesystem::path &folder)
{
    std::error_code ec;
    const auto xml = folder / "history.xml";
    const auto dat = folder / "history.dat";
    const bool haveDat = std::filesystem::is_regular_file(dat, ec);
    if (std::filesystem::is_regular_file(xml, ec)) {
        loadXml(xml);
        if (entryCount() > 0 || !haveDat)
            return loaded();
    }
    if (haveDat)
        return loadDat(dat);
    clear();
    return false;
}

bool HistoryFile::loadDat(const std::filesystem::path &path, std::string *error)
{
    clear();
    if (!m_lines.load(path, error))
        return false;
    m_format = Format::Dat;
    buildDatIndex();
    return true;
}

void HistoryFile::setDatText(std::string text)
{
    clear();
    m_lines.setText(std::move(text));
    m_format = Format::Dat;
    buildDatIndex();
}

bool HistoryFile::loadXml(const std::filesystem::path &path, std::string *error)
{
    clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = "Cannot open " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)
        || static_cast<std::uintmax_t>(st.st_size) > DataFileLines::kMaxSize) {
        if (error)
            *error = "Not a usable file: " + path.string();
        ::close(fd);
        return false;
    }
    m_xmlText = std::make_unique<std::string>();
    m_xmlNames = std::make_unique<std::string>();
    // The texts are most of the file: one reservation keeps the copy from regrowing.
    m_xmlText->reserve(static_cast<std::size_t>(st.st_size));
    m_format = Format::Xml;
    HistoryXmlReader reader(*this);
    bool readFailed = false;
    const auto next = [&](std::string &piece) {
        piece.resize(kReadPiece);
        ssize_t n;
        do
            n = ::read(fd, piece.data(), kReadPiece);
        while (n < 0 && errno == EINTR);
        if (n < 0) {
            readFailed = true;
            n = 0;
        }
        piece.resize(static_cast<std::size_t>(n));
        return n > 0;
    };
    const bool ok = parseXml(reader, next, error);
    ::close(fd);
    if (readFailed && error)
        *error = "Cannot read " + path.string();
    buildXmlIndex();
    return ok && !readFailed;
}

bool HistoryFile::setXmlText(std::string_view text, std::string *error, std::size_t pieceSize)
{
    pieceSize = std::max<std::size_t>(pieceSize, 1);
    clear();
    m_xmlText = std::make_unique<std::string>();
    m_xmlText->reserve(text.size());
    m_xmlNames = std::make_unique<std::string>();
    m_format = Format::Xml;
    HistoryXmlReader reader(*this);
    // In pieces, as from the file: the reader refuses single pieces of many megabytes.
    std::size_t at = 0;
    const auto next = [&](std::string &piece) {
        piece.assign(text.substr(std::min(at, text.size()), pieceSize));
        at += pieceSize;
        return at < text.size();
    };
    const bool ok = parseXml(reader, next, error);
    buildXmlIndex();
    return ok;
}

std::size_t HistoryFile::entryCount() const
{
    switch (m_format) {
    case Format::Xml:
        return m_xmlEntries.size();
    case Format::Dat: {
        std::size_t count = 0;
        for (const std::string_view line : m_lines.lines())
            count += line.find(kInfo) != std::string_view::npos ? 1 : 0;
        return count;
    }
    case Format::None:
        break;
    }
    return 0;
}

void HistoryFile::buildDatIndex()
{
    m_index.clear();
    m_index.reserve(m_lines.size() / 8 + 16);
    const auto &lines = m_lines.lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.find(kInfo) == std::string_view::npos)
            continue;
        // Every "=" or "," opens a name that the next "," closes; a name that contains a ","
        // cannot be held this way and goes to the scan instead.
        for (std::size_t at = line.find_first_of("=,"); at != std::string_view::npos;
             at = line.find_first_of("=,", at + 1)) {
            const std::size_t comma = line.find(',', at + 1);
            if (comma == std::string_view::npos)
                break;
            m_index.addFirst(line.substr(at + 1, comma - at - 1), static_cast<std::uint32_t>(i));
        }
    }
}

void HistoryFile::buildXmlIndex()
{
    m_index.clear();
    m_index.reserve(m_xmlNameEnds.size() + 16);
    for (std::size_t e = 0; e < m_xmlEntries.size(); ++e) {
        const XmlEntry &entry = m_xmlEntries[e];
        for (std::uint32_t s = entry.firstSystem; s < entry.firstSystem + entry.systemCount; ++s) {
            const std::uint32_t begin = s == 0 ? 0 : m_xmlNameEnds[s - 1];
            const std::string_view name(m_xmlNames->data() + begin, m_xmlNameEnds[s] - begin);
            m_index.addFirst(name, static_cast<std::uint32_t>(e));
        }
    }
}

std::optional<std::size_t> HistoryFile::findPosition(std::string_view romname) const
{
    if (m_format == Format::Dat && romname.find(',') != std::string_view::npos)
        return scanPosition(romname);
    if (const auto position = m_index.find(romname))
        return *position;
    return std::nullopt;
}

std::optional<std::size_t> HistoryFile::scanPosition(std::string_view romname) const
{
    if (m_format == Format::Dat) {
        const auto &lines = m_lines.lines();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].find(kInfo) != std::string_view::npos && listsName(lines[i], romname))
                return i;
        }
        return std::nullopt;
    }
    if (m_format == Format::Xml) {
        for (std::size_t e = 0; e < m_xmlEntries.size(); ++e) {
            const XmlEntry &entry = m_xmlEntries[e];
            for (std::uint32_t s = entry.firstSystem; s < entry.firstSystem + entry.systemCount; ++s) {
                const std::uint32_t begin = s == 0 ? 0 : m_xmlNameEnds[s - 1];
                if (std::string_view(m_xmlNames->data() + begin, m_xmlNameEnds[s] - begin) == romname)
                    return e;
            }
        }
    }
    return std::nullopt;
}

std::optional<HistoryFile::Entry> HistoryFile::find(std::string_view romname) const
{
    return entryAt(findPosition(romname));
}

std::optional<HistoryFile::Entry> HistoryFile::findByScan(std::string_view romname) const
{
    return entryAt(scanPosition(romname));
}

std::optional<HistoryFile::Entry> HistoryFile::entryAt(std::optional<std::size_t> position) const
{
    if (!position)
        return std::nullopt;
    return m_format == Format::Dat ? datEntry(*position) : xmlEntry(*position);
}

HistoryFile::Entry HistoryFile::datEntry(std::size_t entryLine) const
{
    Entry entry;
    const std::size_t count = m_lines.size();
    // An entry whose "$end" comes on its second or third line is empty: its text must not run
    // on into the next entry's.
    if (entryLine + 1 >= count || m_lines[entryLine + 1] == kEnd)
        return entry;
    entry.secondLine = m_lines[entryLine + 1];
    if (entryLine + 2 >= count || m_lines[entryLine + 2] == kEnd)
        return entry;
    // The third line is never shown; the text runs to "$end", or to the end of the file
    // when an entry lacks it.
    for (std::size_t i = entryLine + 3; i < count && m_lines[i] != kEnd; ++i)
        entry.lines.push_back(m_lines[i]);
    return entry;
}

HistoryFile::Entry HistoryFile::xmlEntry(std::size_t index) const
{
    Entry entry;
    const XmlEntry &e = m_xmlEntries[index];
    splitLines(std::string_view(m_xmlText->data() + e.textOffset, e.textLength), entry.lines);
    return entry;
}

} // namespace kestrune
