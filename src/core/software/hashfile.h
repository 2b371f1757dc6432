#pragma once

#include "core/software/softwareitem.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace kestrune {

// What reading one hash file came to.
struct HashFileResult
{
    bool ok = false;
    std::string listName;   // the root element's name attribute
    std::string error;      // why the reading stopped; the items handed over before stay valid
    std::size_t items = 0;  // items handed over
};

// Reads a software list (hash/<list>.xml) as a stream: each <software> element is handed to
// onItem once its end tag is read, so a list of any size needs the room of one item. The list
// name is the root's name attribute, or fallbackList (the file's base name) when it has none.
// Entities other than XML's own are never expanded and nothing is loaded from outside, so an
// entity trick in a file expands to nothing. A file that is not well-formed stops at its fault
// with the error and what was read before it; texts are cut at a few kilobytes.
HashFileResult ReadHashFile(const std::filesystem::path &file, const std::function<void(SoftwareItem &&)> &onItem,
                            std::string_view fallbackList = {});

// The same on text in memory (tests, fuzzing).
HashFileResult ReadHashText(std::string_view text, const std::function<void(SoftwareItem &&)> &onItem,
                            std::string_view fallbackList = {});

} // namespace kestrune
