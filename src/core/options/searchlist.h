#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// The value of an environment variable, or nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The process's own environment.
std::optional<std::string> ProcessEnvironment(std::string_view name);

// $NAME and ${NAME} replaced by the variable's value, as the emulator does with the paths of its
// ini files; a variable that is not set gives nothing. A '$' that starts no name, or a "${" that
// is never closed, stays as it is. A leading '~' alone or before '/' is $HOME (the emulator
// expands it too, in every piece of a list); "~user" stays.
std::string ExpandEnvironment(std::string_view text, const EnvironmentLookup &environment = ProcessEnvironment);

// A folder value the emulator treats as a search list, taken apart its way: pieces separated by
// ';', double quotes removed, variables expanded. Empty pieces, and pieces holding a NUL byte,
// are left out, so ";" is no list.
std::vector<std::string> SplitSearchList(std::string_view value, const EnvironmentLookup &environment = ProcessEnvironment);

// Whether the value holds more than a plain folder: a separator or a variable.
bool IsSearchList(std::string_view value);

// Where one folder is needed out of a search list: the first piece that is a folder already,
// else the first that can be made (it is then made). Nothing when no piece will do.
std::optional<std::string> FirstUsableFolder(std::string_view value, const EnvironmentLookup &environment = ProcessEnvironment);

// The one folder a value names where the front-end needs one (its ini folder, its recording
// folder): a plain value as it is, a search list its first usable folder, fallback when no
// piece will do.
std::string SingleFolder(std::string_view value, std::string_view fallback,
                         const EnvironmentLookup &environment = ProcessEnvironment);

// The pieces of extra that list does not already name, appended to it after a ';' each: the
// installed emulator's folders kept after the front-end's own. Pieces are compared as written.
std::string AppendMissingPieces(std::string_view list, std::string_view extra);

} // namespace kestrune
