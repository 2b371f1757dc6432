/*
 * Reads folder settings that may list several folders separated by semicolons and may name
 * environment variables. A value is cut into raw pieces first and each piece is expanded
 * afterwards; the folder functions then pick one that exists or can be created. Lookups go through
 * the function the caller passes in, so expansion does not depend on the process environment
 * itself.
 */
#include "core/options/searchlist.h"

#include "core/text/textutil.h"

#include <cstdlib>
#include <filesystem>

namespace kestrune {

namespace {

bool isNameCharacter(char c)
{
    // Plain ASCII ranges keep the result independent of the locale and of whether char is signed.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The pieces as written, quotes removed, nothing expanded.
std::vector<std::string> rawPieces(std::string_view value)
{
    std::vector<std::string> pieces;
    std::string piece;
    const auto finish = [&] {
        if (!piece.empty())
            pieces.push_back(std::move(piece));
        piece.clear();
    };
    // Quotes are dropped wherever they stand and do not protect a semicolon. Empty pieces vanish,
    // so "a";;b; gives a and b.
    for (const char c : value) {
        if (c == ';')
            finish();
        else if (c != '"')
            piece += c;
    }
    finish();
    return pieces;
}

} // namespace

std::optional<std::string> ProcessEnvironment(std::string_view name)
{
    const char *value = std::getenv(std::string(name).c_str());
    if (!value)
        return std::nullopt;
    // Copied at once, because a later change to the environment may invalidate the pointer from
    // getenv.
    return std::string(value);
}

std::string ExpandEnvironment(std::string_view text, const EnvironmentLookup &environment)
{
    std::string result;
    result.reserve(text.size());
    std::size_t at = 0;
    // Only a leading tilde that stands alone or before a slash counts. Without HOME it stays in
    // the text as written.
    if (text.starts_with('~') && (text.size() == 1 || text[1] == '/')) {
        if (const auto home = environment("HOME")) {
            result = *home;
            at = 1;
        }
    }
    while (at < text.size()) {
        const char c = text[at];
        // A dollar sign that starts no complete name, as in "$", "${x" or "${}", is kept
        // literally.
        if (c != '$' || at + 1 >= text.size()) {
            result += c;
            ++at;
            continue;
        }
        std::size_t nameStart = at + 1;
        std::size_t nameEnd = nameStart;
        std::size_t next = 0;
        if (text[nameStart] == '{') {
            const std::size_t close = text.find('}', nameStart + 1);
            if (close == std::string_view::npos) {
                result += c;
                ++at;
                continue;
            }
            nameStart += 1;
            nameEnd = close;
            next = close + 1;
        } else {
            while (nameEnd < text.size() && isNameCharacter(text[nameEnd]))
                ++nameEnd;
            next = nameEnd;
        }
        if (nameEnd == nameStart) {
            result += c;
            ++at;
            continue;
        }
        // With ROMS set to /r, "${ROMS}/a" has its name at 2 to 5 and goes on at 7, giving "/r/a".
        // An unset variable adds nothing. Inserted values are not scanned again.
        if (const auto value = environment(text.substr(nameStart, nameEnd - nameStart)))
            result += *value;
        at = next;
    }
    return result;
}

std::vector<std::string> SplitSearchList(std::string_view value, const EnvironmentLookup &environment)
{
    std::vector<std::string> pieces;
    // Splitting comes before expansion, so a semicolon inside a variable's value does not start a
    // new piece.
    for (const std::string &raw : rawPieces(value)) {
        // A piece holding a NUL byte would reach the system cut short, as another folder.
        std::string piece = ExpandEnvironment(raw, environment);
        if (isUsablePathText(piece))
            pieces.push_back(std::move(piece));
    }
    return pieces;
}

bool IsSearchList(std::string_view value)
{
    return value.find(';') != std::string_view::npos || value.find('$') != std::string_view::npos;
}

std::optional<std::string> FirstUsableFolder(std::string_view value, const EnvironmentLookup &environment)
{
    const std::vector<std::string> pieces = SplitSearchList(value, environment);
    std::error_code ec;
    // An existing folder anywhere in the list wins over creating an earlier one: for "a;b" with
    // only b present, b is returned and a is not created.
    for (const std::string &piece : pieces)
        if (std::filesystem::is_directory(piece, ec))
            return piece;
    for (const std::string &piece : pieces) {
        std::filesystem::create_directories(piece, ec);
        // The folder is tested again instead of trusting ec; a failed creation just moves on to
        // the next piece.
        if (std::filesystem::is_directory(piece, ec))
            return piece;
    }
    return std::nullopt;
}

std::string SingleFolder(std::string_view value, std::string_view fallback, const EnvironmentLookup &environment)
{
    // A plain value is returned untouched, whether or not the folder exists.
    if (!IsSearchList(value) && value.find('"') == std::string_view::npos)
        return std::string(value);
    return FirstUsableFolder(value, environment).value_or(std::string(fallback));
}

std::string AppendMissingPieces(std::string_view list, std::string_view extra)
{
    // Compares unexpanded text, so a variable and the path it stands for count as different
    // pieces.
    std::vector<std::string> have = rawPieces(list);
    std::string result(list);
    for (std::string &piece : rawPieces(extra)) {
        bool named = false;
        for (const std::string &own : have)
            named = named || own == piece;
        if (named)
            continue;
        if (!result.empty())
            result += ';';
        result += piece;
        // Remembering added pieces drops repeats within extra too: "a;b" with "b;c;c" gives
        // "a;b;c". The move must follow the append, which still needs the text.
        have.push_back(std::move(piece));
    }
    return result;
}

} // namespace kestrune
