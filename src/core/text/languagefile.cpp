/*
 * Reads translation files line by line into nested maps and looks translations up in them.
 * ParseLanguageFile carries the current section from line to line and puts each pair under it; a
 * line it cannot use becomes a numbered problem and parsing goes on. LanguageFile::find then tries
 * the window's section before the shared one, stored under the empty context. QuoteLanguageText is
 * the reverse of readQuoted, so the two must know the same escapes.
 */
#include "core/text/languagefile.h"

#include "core/text/textutil.h"

#include <optional>

namespace kestrune {

namespace {

// Reads one quoted text starting at pos (which must be the opening quote); pos ends after the
// closing quote. nullopt when the quote is not closed or an escape is unknown.
std::optional<std::string> readQuoted(std::string_view line, std::size_t &pos, std::string &reason)
{
    if (pos >= line.size() || line[pos] != '"') {
        reason = "a text in double quotes was expected";
        return std::nullopt;
    }
    std::string text;
    // A backslash takes the next character with it, so an escaped quote does not end the text:
    // "a\"b" gives a"b. A lone backslash at the end of the line leaves the loop and is reported as
    // a missing closing quote.
    for (++pos; pos < line.size(); ++pos) {
        const char c = line[pos];
        if (c == '"') {
            ++pos;
            return text;
        }
        if (c != '\\') {
            text += c;
            continue;
        }
        if (++pos >= line.size())
            break;
        switch (line[pos]) {
        case '"': text += '"'; break;
        case '\\': text += '\\'; break;
        case 'n': text += '\n'; break;
        case 't': text += '\t'; break;
        default:
            reason = std::string("unknown escape \\") + line[pos];
            return std::nullopt;
        }
    }
    reason = "the closing double quote is missing";
    return std::nullopt;
}

void skipBlanks(std::string_view line, std::size_t &pos)
{
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
        ++pos;
}

} // namespace

std::size_t LanguageFile::size() const
{
    std::size_t count = 0;
    for (const auto &[context, entries] : texts)
        count += entries.size();
    return count;
}

// The pointer leads into texts, so it lasts only as long as that entry and the LanguageFile do.
const std::string *LanguageFile::find(std::string_view context, std::string_view source) const
{
    const std::string key(source);
    if (!context.empty()) {
        const auto own = texts.find(std::string(context));
        if (own != texts.end()) {
            const auto hit = own->second.find(key);
            if (hit != own->second.end())
                return &hit->second;
        }
    }
    const auto shared = texts.find(std::string());
    if (shared == texts.end())
        return nullptr;
    const auto hit = shared->second.find(key);
    return hit == shared->second.end() ? nullptr : &hit->second;
}

bool IsValidUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // follow is the number of continuation bytes, min the smallest code point that needs this
        // length, and cp starts with the payload bits of the first byte. E2 82 AC has two
        // continuation bytes and builds 0x2, 0x82, 0x20AC; C0 80 gives 0, below min 0x80, and is
        // refused.
        int follow = 0;
        unsigned min = 0;
        unsigned cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            follow = 1; min = 0x80; cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            follow = 2; min = 0x800; cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            follow = 3; min = 0x10000; cp = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte sits at i + follow and has to exist before the loop reads it.
        if (i + static_cast<std::size_t>(follow) >= bytes.size())
            return false;
        for (int k = 1; k <= follow; ++k) {
            const auto f = static_cast<unsigned char>(bytes[i + k]);
            if ((f & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (f & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and code points past U+10FFFF are not UTF-8.
        if (cp < min || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        i += static_cast<std::size_t>(follow) + 1;
    }
    return true;
}

LanguageFile ParseLanguageFile(std::string_view bytes)
{
    LanguageFile file;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    std::string context;
    int number = 0;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        // Without a final line break end is the size, so start passes it and the loop ends.
        start = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::string_view trimmed = trimBlanks(line);
        // Comments are skipped before the UTF-8 check, so one in another encoding is not reported
        // as a problem.
        if (trimmed.empty() || trimmed.front() == '#')
            continue;
        if (!IsValidUtf8(line)) {
            file.problems.push_back({number, "the line is not valid UTF-8"});
            continue;
        }
        if (trimmed.front() == '[') {
            if (trimmed.back() != ']' || trimmed.size() < 3) {
                file.problems.push_back({number, "a section name needs a closing ]"});
                continue;
            }
            context = std::string(trimBlanks(trimmed.substr(1, trimmed.size() - 2)));
            if (context == "*")
                context.clear();
            continue;
        }
        std::string reason;
        std::size_t pos = 0;
        skipBlanks(trimmed, pos);
        auto source = readQuoted(trimmed, pos, reason);
        if (source) {
            skipBlanks(trimmed, pos);
            if (pos >= trimmed.size() || trimmed[pos] != '=') {
                reason = "\"=\" was expected after the English text";
                source.reset();
            } else {
                ++pos;
                skipBlanks(trimmed, pos);
            }
        }
        std::optional<std::string> translation;
        // Read only after a good source and "=", so reason still tells of the first thing wrong
        // with the line.
        if (source)
            translation = readQuoted(trimmed, pos, reason);
        if (translation) {
            skipBlanks(trimmed, pos);
            // Even a # comment is refused here: after the closing quote only blanks may follow.
            if (pos != trimmed.size()) {
                reason = "text follows the translation";
                translation.reset();
            }
        }
        if (!source || !translation) {
            file.problems.push_back({number, reason});
            continue;
        }
        if (source->empty() || translation->empty())
            continue;
        // Assignment lets a later line for the same text and section replace an earlier one.
        file.texts[context][*source] = std::move(*translation);
    }
    return file;
}

// The enclosing quotes are part of the result, so it can go straight into a line: say "hi" becomes
// "say \"hi\"".
std::string QuoteLanguageText(std::string_view text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': quoted += "\\\""; break;
        case '\\': quoted += "\\\\"; break;
        case '\n': quoted += "\\n"; break;
        case '\t': quoted += "\\t"; break;
        default: quoted += c;
        }
    }
    quoted += '"';
    return quoted;
}

} // namespace kestrune
