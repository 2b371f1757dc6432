/*
 * Builds the options window's caption from a table of words indexed by the language number. Both
 * functions refuse a number outside the table before reading it, so languages 7 to 9 and negative
 * numbers give nullopt.
 */
#include "core/options/optionscaption.h"

namespace kestrune {

namespace {

struct CaptionWords
{
    std::string_view gameWord;
    std::string_view defaults;
    bool wordFirst; // French and Spanish put the word before the game
};

// The row's position is the language number, so rows may be added only at the end. The French
// literal is split after \xA9 because a hex escape would otherwise swallow the letters "fa" that
// follow.
constexpr CaptionWords kCaptions[] = {
    {"Game Options", "MAME Default Options", false},
    {"Spel Opties", "MAME Standaard Opties", false},
    {"Spiel Spieleinstellungen", "Mame Standardeinstellungen", false},
    {"Options de jeu", "Option de Mame par d\xC3\xA9" "faut", true},
    {"Gioco Opzioni", "Opzioni Predifiniti MAME", false},
    {"\xE6\xB8\xB8\xE6\x88\x8F\xE9\x80\x89\xE9\xA1\xB9", "\xE9\xBB\x98\xE8\xAE\xA4 Mame \xE9\x80\x89\xE9\xA1\xB9", false},
    {"opciones el juego", "Opciones de MAME por defecto", true},
};

} // namespace

std::optional<std::string> DefaultOptionsCaption(int language)
{
    if (language < 0 || language >= static_cast<int>(std::size(kCaptions)))
        return std::nullopt;
    return std::string(kCaptions[language].defaults);
}

std::optional<std::string> GameOptionsCaption(int language, std::string_view description)
{
    if (language < 0 || language >= static_cast<int>(std::size(kCaptions)))
        return std::nullopt;
    const CaptionWords &words = kCaptions[language];
    const std::string game = "\"" + std::string(description) + "\"";
    // For a game described as Chess, language 3 gives: Options de jeu "Chess", and language 0
    // gives: "Chess" Game Options.
    if (words.wordFirst)
        return std::string(words.gameWord) + " " + game;
    return game + " " + std::string(words.gameWord);
}

} // namespace kestrune
