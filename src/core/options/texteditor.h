#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// A program and its arguments, started directly (never through a shell).
struct EditorCommand
{
    std::string program;
    std::vector<std::string> arguments;
};

// Desktop text editors looked for on PATH, in this order, when neither the setting nor $VISUAL
// names one.
inline constexpr std::string_view kDesktopEditors[] = {"gnome-text-editor", "gedit", "kate", "kwrite", "mousepad",
                                                       "xed", "pluma", "featherpad", "leafpad"};

// The editor that opens mame.ini: the setting texteditor, else $VISUAL, else the first desktop
// editor found on PATH, else xdg-open. The setting and $VISUAL may hold arguments after the
// program ("code --wait"); they are split at blanks, without any shell meaning. The file is the
// last argument.
EditorCommand TextEditorCommand(std::string_view setting, std::string_view visual,
                                const std::function<bool(std::string_view)> &onPath, std::string_view file);

// The command as one text, program and arguments joined by blanks: what the length limit of a
// command line applies to.
std::string CommandText(const EditorCommand &command);

// The longest command text a started process may have.
inline constexpr std::size_t kMaxCommandText = 512;

} // namespace kestrune
