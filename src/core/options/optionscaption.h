#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrune {

// The options window's caption in the user-interface language (0 English … 9 Swedish), UTF-8.
// For the defaults; nullopt for the languages whose caption is left as it is (7 to 9).
std::optional<std::string> DefaultOptionsCaption(int language);

// While one game's options are open: the game's listed description in double quotes and the
// language's word, in the language's order; nullopt where the caption is left as it is.
std::optional<std::string> GameOptionsCaption(int language, std::string_view description);

} // namespace kestrune
