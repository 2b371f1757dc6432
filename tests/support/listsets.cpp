/*
 * Reads the sets out of a machine list by searching its lines for text, without an XML parser. It
 * therefore relies on a set's attributes standing on its opening line and its closing tag on a
 * later one. The sets found can be looked up by name and written out as zip archives.
 */
#include "listsets.h"

namespace kestrune::test {

namespace {

// A missing attribute and an empty one both give an empty view. The result points into line, so it
// must be copied to outlive it.
std::string_view attribute(std::string_view line, std::string_view name)
{
    std::string key(name);
    key += "=\"";
    const std::size_t at = line.find(key);
    if (at == std::string_view::npos)
        return {};
    const std::size_t start = at + key.size();
    const std::size_t end = line.find('"', start);
    return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

bool contains(std::string_view line, std::string_view text)
{
    return line.find(text) != std::string_view::npos;
}

} // namespace

const ListedSet *ListedSets::find(const std::string &name) const
{
    const auto it = byName.find(name);
    return it == byName.end() ? nullptr : &sets[it->second];
}

ListedSets readListedSets(const std::vector<std::string_view> &lines)
{
    ListedSets result;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const bool machine = contains(line, "<machine name");
        if (!machine && !contains(line, "<game name"))
            continue;
        ListedSet set;
        set.name = attribute(line, machine ? "machine name" : "game name");
        set.cloneof = attribute(line, "cloneof");
        set.romof = attribute(line, "romof");
        set.bios = attribute(line, "isbios") == "yes";
        // Both attributes count only when present with these values; a line with neither is
        // runnable.
        set.runnable = attribute(line, "isdevice") != "yes" && attribute(line, "runnable") != "no";
        // The inner loop moves the outer index, so the lines of this set are not looked at again
        // as possible openings.
        for (++i; i < lines.size() && !contains(lines[i], "</machine") && !contains(lines[i], "</game"); ++i) {
            const std::string_view inner = lines[i];
            if (contains(inner, "<disk "))
                set.hasDisk = true;
            // A ROM with a merge attribute is shared with another set and is not counted as this
            // set's own.
            if (!contains(inner, "<rom name") || contains(inner, "merge=\""))
                continue;
            const std::string_view crc = attribute(inner, "crc");
            if (crc.size() == 8)
                set.ownRoms.push_back({std::string(attribute(inner, "rom name")), withCrc({}, parseCrc(crc))});
        }
        // The size before the push is the index the set is about to get, and the name must be read
        // before the move.
        result.byName.emplace(set.name, result.sets.size());
        result.sets.push_back(std::move(set));
    }
    return result;
}

void writeSetArchive(const ListedSet &set, const std::string &folder)
{
    writeZip(folder + set.name + ".zip", set.ownRoms);
}

} // namespace kestrune::test
