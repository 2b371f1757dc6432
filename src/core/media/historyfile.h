#pragma once

#include "core/media/datafilelines.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// The history texts of the games, from either of the two forms the community has published:
// the line file history.dat ("$info=name,name," … "$end") or, since 2021, history.xml
// (<history><entry><systems><system name=…/></systems><text>…</text></entry>…</history>).
// Loaded once at start and read-only afterwards; the look-up by set name goes through an
// index built at load time that gives the entry the top-down scan would give.
class HistoryFile
{
public:
    enum class Format { None, Dat, Xml };

    // One game's entry as the pane shows it.
    struct Entry
    {
        // history.dat: the line after the entry line, where the link line sits when there is
        // one. history.xml entries have none.
        std::optional<std::string_view> secondLine;
        // The text lines, in order (history.dat: from the entry's fourth line up to "$end").
        std::vector<std::string_view> lines;
    };

    HistoryFile() = default;
    HistoryFile(HistoryFile &&) noexcept = default;
    HistoryFile &operator=(HistoryFile &&) noexcept = default;

    // Reads history.xml from folder when it is there, history.dat otherwise (and also when
    // history.xml holds not a single complete entry, so that a broken download beside a good
    // old file still shows texts). False when neither gives a file.
    bool loadFromFolder(const std::filesystem::path &folder);
    bool loadDat(const std::filesystem::path &path, std::string *error = nullptr);
    bool loadXml(const std::filesystem::path &path, std::string *error = nullptr);
    // The same from bytes in memory (tests, benchmarks).
    void setDatText(std::string text);
    // False when the text is not well-formed XML; the entries complete before the fault are kept.
    // The text goes to the parser in pieces of pieceSize bytes, as a file is read.
    bool setXmlText(std::string_view text, std::string *error = nullptr, std::size_t pieceSize = kReadPiece);

    // history.xml is read and parsed this many bytes at a time.
    static constexpr std::size_t kReadPiece = 1u << 20;

    Format format() const { return m_format; }
    bool loaded() const { return m_format != Format::None; }
    // Entries (xml) or lines (dat), for the start-up's report and the tests.
    std::size_t entryCount() const;

    // The entry of set name romname: the first entry that lists it. Through the index.
    std::optional<Entry> find(std::string_view romname) const;
    // The same answer by a scan from the top, as the line file's rules describe it: the first
    // line that contains "$info" and "=" or "," followed by romname and ",". Kept as the
    // reference the index is checked against, and for names the index cannot hold.
    std::optional<Entry> findByScan(std::string_view romname) const;

    // Line number of the entry line (dat) or number of the entry (xml) that find() gives.
    std::optional<std::size_t> findPosition(std::string_view romname) const;
    std::optional<std::size_t> scanPosition(std::string_view romname) const;

private:
    struct XmlEntry
    {
        std::uint32_t textOffset = 0;
        std::uint32_t textLength = 0;
        std::uint32_t firstSystem = 0;
        std::uint32_t systemCount = 0;
    };
    friend struct HistoryXmlReader;

    void clear();
    void buildDatIndex();
    void buildXmlIndex();
    Entry datEntry(std::size_t entryLine) const;
    Entry xmlEntry(std::size_t entry) const;
    std::optional<Entry> entryAt(std::optional<std::size_t> position) const;

    Format m_format = Format::None;
    DataFileLines m_lines;
    // history.xml: every entry's text one after the other, the system names likewise.
    std::unique_ptr<std::string> m_xmlText;
    std::unique_ptr<std::string> m_xmlNames;
    std::vector<std::uint32_t> m_xmlNameEnds;
    std::vector<XmlEntry> m_xmlEntries;
    // Set name to the entry line (dat) or entry number (xml); the first one wins. Open
    // addressing in one array: some 100,000 names are added at every start, and a node per
    // name would cost more than the rest of the index.
    class NameIndex
    {
    public:
        void clear();
        void reserve(std::size_t names);
        // Keeps the position already held for name.
        void addFirst(std::string_view name, std::uint32_t position);
        std::optional<std::uint32_t> find(std::string_view name) const;

    private:
        struct Slot
        {
            const char *data = nullptr;
            std::uint32_t size = 0;
            std::uint32_t position = 0;
        };
        static std::uint64_t hash(std::string_view name);
        void grow();
        std::vector<Slot> m_slots;
        std::size_t m_used = 0;
    };
    NameIndex m_index;
};

} // namespace kestrune
