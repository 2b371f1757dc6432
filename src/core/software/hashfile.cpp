/*
 * Streams a software list through libxml2's SAX callbacks and hands over one finished item at a
 * time. The two entry points differ only in where their pieces of input come from; both feed the
 * same parse template, which connects the XML parser to a reader object. That reader counts
 * element depth, fills a single item that it reuses, and passes it on at the closing tag. Small
 * helpers turn raw attribute text into strings, sizes and checksums, with malformed numbers mapped
 * to 0 or to a false result.
 */
#include "core/software/hashfile.h"

#include "core/text/xmlpieces.h"

#include <libxml/parser.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>

namespace kestrune {

namespace {

// Longer texts are cut here: a description runs to a hundred characters, and a file made to
// be large gains nothing by holding one item's text in memory at full length.
constexpr std::size_t kTextLimit = 4096;

// libxml2 passes five pointers per attribute: local name, prefix, namespace, start of the value
// and its end. The value has no terminating zero, hence the view built from two pointers, which is
// valid only during the callback. A missing attribute and an empty one both return an empty view.
std::string_view attr(const xmlChar **attributes, int count, std::string_view name)
{
    for (int a = 0; a < count; ++a) {
        // The count is in attributes, not pointers: attribute 2 starts at index 10.
        const xmlChar **at = attributes + 5 * a;
        if (name == reinterpret_cast<const char *>(at[0])) {
            const char *begin = reinterpret_cast<const char *>(at[3]);
            const char *end = reinterpret_cast<const char *>(at[4]);
            return std::string_view(begin, static_cast<std::size_t>(end - begin));
        }
    }
    return {};
}

// Expects a valid code point, which capped checks beforehand. For example 0xE9 takes the two-byte
// branch and becomes 0xC3 0xA9.
void appendUtf8(std::string &out, std::uint32_t code)
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// An attribute's value as the document means it. Without entity substitution the reader hands
// XML's own references in attributes on as character references ("&amp;" comes as "&#38;"),
// which are put back here; a ROM named "a &amp; b" is the file "a & b".
std::string capped(std::string_view text)
{
    // Cut before decoding, which bounds the work as well as the result. A reference split by the
    // cut has lost its ';' and is copied as plain text.
    text = text.substr(0, kTextLimit);
    if (text.find('&') == std::string_view::npos)
        return std::string(text);
    std::string out;
    // Enough for any result, since a reference is never shorter than the UTF-8 bytes it turns
    // into.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 2 < text.size() && text[i + 1] == '#') {
            const std::size_t end = text.find(';', i + 2);
            if (end != std::string_view::npos) {
                std::string_view digits = text.substr(i + 2, end - i - 2);
                int base = 10;
                if (!digits.empty() && (digits[0] == 'x' || digits[0] == 'X')) {
                    digits.remove_prefix(1);
                    base = 16;
                }
                std::uint32_t code = 0;
                const auto [at, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code, base);
                // The digits must be used up to the last one, and zero, surrogates and values
                // above 0x10FFFF are refused. What fails here falls through to the plain copy
                // below, so the '&' and the text after it stay as written.
                if (ec == std::errc() && at == digits.data() + digits.size() && !digits.empty() && code > 0
                    && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
                    appendUtf8(out, code);
                    // Continues behind the ';', so a decoded character is not read again:
                    // "&#38;#60;" becomes "&#60;" and not "<".
                    i = end;
                    continue;
                }
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// Takes decimal or 0x-prefixed hexadecimal: "4096" and "0x1000" both give 4096. Empty text,
// trailing characters such as in "12abc", and overflow give 0, which a caller cannot tell from a
// real size of 0.
std::uint64_t parseSize(std::string_view text)
{
    std::uint64_t value = 0;
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (ec != std::errc() || end != text.data() + text.size())
        return 0;
    return value;
}

// Accepts exactly eight hex digits without a prefix. The output may be written even when the
// result is false: "0x123456" has eight characters, stores 0 and then fails the end check. Callers
// must go by the result.
bool parseCrc(std::string_view text, std::uint32_t &crc)
{
    if (text.size() != 8)
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + 8, crc, 16);
    return ec == std::errc() && end == text.data() + 8;
}

// Cuts at 64 characters and lowers A to Z; it does not check that the text is hexadecimal.
std::string lowerHex(std::string_view text)
{
    std::string out(text.substr(0, 64));
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// State for reading one document. The root has depth 1, a software element 2 and its direct
// children 3, and the depth decides which names count. The callback is held by reference, so it
// must outlive the reader.
class HashReader
{
public:
    HashReader(const std::function<void(SoftwareItem &&)> &onItem, std::string_view fallbackList)
        : m_onItem(onItem)
        , m_list(fallbackList)
    {
    }

    // Static because libxml2 calls plain function pointers; data is the reader that parse handed
    // over as the user pointer.
    static void start(void *data, const xmlChar *localName, const xmlChar *, const xmlChar *, int, const xmlChar **,
                      int count, int, const xmlChar **attributes)
    {
        static_cast<HashReader *>(data)->started(reinterpret_cast<const char *>(localName), attributes, count);
    }
    static void end(void *data, const xmlChar *localName, const xmlChar *, const xmlChar *)
    {
        static_cast<HashReader *>(data)->ended(reinterpret_cast<const char *>(localName));
    }
    static void characters(void *data, const xmlChar *text, int length)
    {
        auto *self = static_cast<HashReader *>(data);
        // The parser may deliver one text in several calls, so the pieces are appended. With 3000
        // bytes stored and 2000 arriving, 1096 are taken and the rest is dropped. Text outside the
        // wanted elements finds a null target and is ignored.
        if (self->m_text && self->m_text->size() < kTextLimit) {
            const std::size_t room = kTextLimit - self->m_text->size();
            self->m_text->append(reinterpret_cast<const char *>(text), std::min(room, static_cast<std::size_t>(length)));
        }
    }

    const std::string &listName() const { return m_list; }
    std::size_t items() const { return m_items; }

private:
    void started(std::string_view name, const xmlChar **attributes, int count)
    {
        // Raised before any return, so that each end tag can lower it again whatever the element
        // was.
        ++m_depth;
        if (m_depth == 1) {
            // A root of another name is not refused; the list then keeps the fallback name.
            if (name == "softwarelist") {
                const std::string_view list = attr(attributes, count, "name");
                if (!list.empty())
                    m_list = capped(list);
            }
            return;
        }
        if (name == "software" && m_depth == 2) {
            // The previous item was moved away, so a fresh one is needed. The two compatibility
            // texts are reset below for the same reason: one item's value must not carry over to
            // the next.
            m_item = SoftwareItem{};
            m_inItem = true;
            m_item.list = m_list;
            m_item.name = capped(attr(attributes, count, "name"));
            m_item.parent = capped(attr(attributes, count, "cloneof"));
            const std::string_view supported = attr(attributes, count, "supported");
            // An item without the attribute counts as supported.
            m_item.supported = supported.empty() ? std::string("yes") : capped(supported);
            m_sharedCompatibility.clear();
            m_partCompatibility.clear();
            return;
        }
        if (!m_inItem)
            return;
        if (m_depth == 3) {
            // From here the character callback writes straight into this field, until the next end
            // tag resets the target.
            if (name == "description")
                m_text = &m_item.description;
            else if (name == "year")
                m_text = &m_item.year;
            else if (name == "publisher")
                m_text = &m_item.publisher;
            else if (name == "sharedfeat" && attr(attributes, count, "name") == "compatibility")
                m_sharedCompatibility = capped(attr(attributes, count, "value"));
            else if (name == "part") {
                const std::string interface = capped(attr(attributes, count, "interface"));
                // Several parts may share an interface; it is listed once, in the order of first
                // appearance.
                if (!interface.empty()
                    && std::find(m_item.interfaces.begin(), m_item.interfaces.end(), interface) == m_item.interfaces.end())
                    m_item.interfaces.push_back(interface);
            }
            return;
        }
        // The first part that names a non-empty compatibility decides, and later ones are not
        // looked at.
        if (name == "feature" && m_depth == 4 && m_partCompatibility.empty()
            && attr(attributes, count, "name") == "compatibility") {
            // Unlike the feature test, the rom and disk names are matched at any depth below 3, so
            // elements that wrap them need no handling of their own.
            m_partCompatibility = capped(attr(attributes, count, "value"));
        } else if (name == "rom") {
            const std::string_view romName = attr(attributes, count, "name");
            // A rom element without a name adds no entry.
            if (romName.empty())
                return;
            SoftwareRom rom;
            rom.name = capped(romName);
            rom.size = parseSize(attr(attributes, count, "size"));
            rom.hasCrc = parseCrc(attr(attributes, count, "crc"), rom.crc);
            const std::string_view status = attr(attributes, count, "status");
            rom.noDump = status == "nodump";
            rom.badDump = status == "baddump";
            rom.optional = attr(attributes, count, "optional") == "yes";
            m_item.roms.push_back(std::move(rom));
        } else if (name == "disk") {
            SoftwareDisk disk;
            disk.name = capped(attr(attributes, count, "name"));
            disk.sha1 = lowerHex(attr(attributes, count, "sha1"));
            disk.noDump = attr(attributes, count, "status") == "nodump";
            m_item.disks.push_back(std::move(disk));
        }
    }

    void ended(std::string_view name)
    {
        // Reset at every end tag, so the blanks and line breaks between elements do not end up in
        // the field read last.
        m_text = nullptr;
        if (m_inItem && m_depth == 2 && name == "software") {
            m_inItem = false;
            // A value given by a part takes precedence over the shared one, which fills in only
            // when no part had any. This has to wait for the end tag, since the two can come in
            // either order.
            m_item.compatibility = !m_partCompatibility.empty() ? m_partCompatibility : m_sharedCompatibility;
            ++m_items;
            m_onItem(std::move(m_item));
        }
        // Lowered last, because the test above needs the depth of the element being closed.
        --m_depth;
    }

    const std::function<void(SoftwareItem &&)> &m_onItem;
    std::string m_list;
    SoftwareItem m_item;
    std::string m_sharedCompatibility;
    std::string m_partCompatibility;
    std::string *m_text = nullptr;
    int m_depth = 0;
    bool m_inItem = false;
    std::size_t m_items = 0;
};

// nextPiece fills the string it is given and returns whether more input follows.
template<typename NextPiece>
HashFileResult parse(NextPiece nextPiece, const std::function<void(SoftwareItem &&)> &onItem, std::string_view fallbackList)
{
    HashFileResult result;
    HashReader reader(onItem, fallbackList);
    xmlSAXHandler sax{};
    sax.startElementNs = &HashReader::start;
    sax.endElementNs = &HashReader::end;
    sax.characters = &HashReader::characters;
    // CDATA has the same callback signature and is gathered like ordinary text, so a description
    // may use either form.
    sax.cdataBlock = &HashReader::characters;
    // No entity handlers: a reference to an entity the document declares is an error, not an
    // expansion, so nested entities cannot blow a small file up.
    result.ok = ParseXmlPieces(sax, &reader, nextPiece, &result.error);
    // Filled in after a failure too, so the caller learns the list name and how many items were
    // already handed over.
    result.listName = reader.listName();
    result.items = reader.items();
    return result;
}

} // namespace

HashFileResult ReadHashText(std::string_view text, const std::function<void(SoftwareItem &&)> &onItem,
                            std::string_view fallbackList)
{
    constexpr std::size_t kPiece = 1 << 18;
    std::size_t at = 0;
    return parse(
        [&](std::string &piece) {
            // A text of 600000 bytes comes as 262144, 262144 and 75712, and only the last piece
            // returns false. The offset never passes the end, so substr cannot throw; empty text
            // gives one empty piece.
            piece.assign(text.substr(at, kPiece));
            at += piece.size();
            return at < text.size();
        },
        onItem, fallbackList);
}

HashFileResult ReadHashFile(const std::filesystem::path &file, const std::function<void(SoftwareItem &&)> &onItem,
                            std::string_view fallbackList)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!in) {
        HashFileResult result;
        // When the file cannot be opened onItem is not called, and the result still carries the
        // fallback name.
        result.listName = fallbackList;
        result.error = std::string("Cannot open ") + file.string() + ": " + std::strerror(errno);
        return result;
    }
    constexpr std::size_t kPiece = 1 << 18;
    std::string readError;
    HashFileResult result = parse(
        [&](std::string &piece) {
            piece.resize(kPiece);
            const std::size_t got = std::fread(piece.data(), 1, kPiece, in.get());
            piece.resize(got);
            if (got < kPiece && std::ferror(in.get()))
                readError = "Cannot read " + file.string();
            // A full piece means there may be more. A file of exactly 262144 bytes therefore gets
            // a second, empty piece, which ends the reading.
            return got == kPiece;
        },
        onItem, fallbackList);
    // A short read looks like the end of the file to the parser, which may have accepted what it
    // got, so success is withdrawn here. An error the parser has already reported is kept.
    if (!readError.empty() && result.error.empty()) {
        result.ok = false;
        result.error = readError;
    }
    return result;
}

} // namespace kestrune
