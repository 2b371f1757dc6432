#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestrune {

// A language file lang/<name>.lng: UTF-8 text, one translation a line.
//
//   # a comment
//   "Play Game" = "Spiel starten"          used by every window
//   [kestrune::PreferencesDialog]
//   "  Options" = "  Optionen"             used only by that window (its tr() context)
//
// Both texts are in double quotes, so that leading and trailing blanks and "=" survive; inside
// them \" \\ \n and \t stand for a quote, a backslash, a line break and a tab. Lines before the
// first [section] (or under [*]) apply everywhere; a window's own section wins over them. An
// empty translation keeps the English text. A UTF-8 byte-order mark at the start is skipped.
struct LanguageFile
{
    struct Problem
    {
        int line = 0;        // 1-based
        std::string reason;  // English, for the message the window shows
    };

    // context -> (English -> translation); the context "" holds the texts of every window.
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> texts;
    // Lines that were neither blank, comment, section nor translation, or not valid UTF-8.
    // They are skipped: the rest of the file still counts.
    std::vector<Problem> problems;

    std::size_t size() const;
    // The translation of source in context (falling back to the texts of every window);
    // nullptr when the file has none.
    const std::string *find(std::string_view context, std::string_view source) const;
};

LanguageFile ParseLanguageFile(std::string_view bytes);

// A text as it is written between the quotes of a language file.
std::string QuoteLanguageText(std::string_view text);

bool IsValidUtf8(std::string_view bytes);

} // namespace kestrune
