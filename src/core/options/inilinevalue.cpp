#include "core/options/inilinevalue.h"

#include "core/text/textutil.h"

namespace kestrune {

std::string IniLineValue(std::string_view line)
{
    const bool commented = line.find('#') != std::string_view::npos;
    std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos)
        return "Error";
    std::string_view rest = line.substr(blank + 1);
    if (commented) {
        blank = rest.find(' ');
        if (blank == std::string_view::npos)
            return "Error";
        rest = rest.substr(blank + 1);
    }
    rest = trimBlanks(rest);
    if (rest.empty())
        return "Error";
    // Lines are cut at LF; a CR left inside one is a line break all the same, which our writer
    // never writes back: it is no part of the value.
    return withoutLineBreaks(rest);
}

} // namespace kestrune
