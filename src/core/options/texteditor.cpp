/*
 * Turns an editor setting into a program and argument list that can be started without a shell.
 * The setting is cut into words first, the visual text only if that gave none, and a search of the
 * desktop editors comes last. The second function joins the parts again, unquoted, as text to
 * measure.
 */
#include "core/options/texteditor.h"

namespace kestrune {

namespace {

// A run of blanks and tabs is one separator and quotes mean nothing, so an all-blank text gives an
// empty vector, which lets the caller fall through to its next source.
std::vector<std::string> words(std::string_view text)
{
    std::vector<std::string> result;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t')
            ++i;
        if (i > start)
            result.emplace_back(text.substr(start, i - start));
    }
    return result;
}

} // namespace

EditorCommand TextEditorCommand(std::string_view setting, std::string_view visual,
                                const std::function<bool(std::string_view)> &onPath, std::string_view file)
{
    EditorCommand command;
    std::vector<std::string> named = words(setting);
    if (named.empty())
        named = words(visual);
    if (named.empty()) {
        // Set before the search, so it stays when onPath is empty or accepts no editor.
        command.program = "xdg-open";
        for (std::string_view editor : kDesktopEditors) {
            if (onPath && onPath(editor)) {
                command.program = std::string(editor);
                break;
            }
        }
    } else {
        command.program = named.front();
        command.arguments.assign(named.begin() + 1, named.end());
    }
    // Added after the splitting, so a path with blanks stays one argument.
    command.arguments.emplace_back(file);
    return command;
}

std::string CommandText(const EditorCommand &command)
{
    std::string text = command.program;
    for (const auto &argument : command.arguments) {
        text += ' ';
        text += argument;
    }
    return text;
}

} // namespace kestrune
