/*
 * Turns the lines of a MAME machine list into database lines with '|' after each field but the
 * last, and carries the counter and time fields of an earlier database over into new lines.
 * LineUseForImport and ShortRomLineInto sort and shorten raw list lines. ScanMachineList has to go
 * through the whole list before BuildDatabase runs, because its BIOS map serves clones whose
 * parent may stand anywhere. BuildDatabase cuts the list at game ends, has buildPart read the
 * pieces in parallel and joins the results in list order. CollectCounterLines and
 * CarryOverCounters rely on the field order that buildPart writes.
 */
#include "core/database/catalogueimport.h"

#include "core/database/gameinfo.h"
#include "core/database/inilookup.h"
#include "core/database/listline.h"
#include "core/database/workparts.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace kestrune {

namespace {

// The recognising texts of the machine list. A line "contains" one when the text starts at one
// of the line's '<' characters, so looking only there finds exactly what a substring search
// would, without testing every pattern at every position of millions of lines.
enum Tag : unsigned {
    // One bit per kind, because a single line can hold several elements and tagsOf joins their
    // tags with OR.
    NoTag = 0,
    MameBuild = 1u << 0,
    GameName = 1u << 1,    // "<game name"
    MachineName = 1u << 2, // "<machine name"
    Description = 1u << 3,
    Year = 1u << 4,
    Manufacturer = 1u << 5,
    Display = 1u << 6,
    SoundChannels = 1u << 7,
    InputPlayers = 1u << 8,
    ControlType = 1u << 9,
    DriverStatus = 1u << 10,
    Feature = 1u << 11,
    GameEnd = 1u << 12, // "</game" or "</machine"
};

// "<display " whatever attribute follows: the current list writes tag="screen" before type.
// Dispatching on the character after '<' keeps the common lines (<rom, <chip, <dipvalue …) to
// one or two comparisons.
unsigned tagsAt(std::string_view rest)
{
    // The switch reads rest[1], so a '<' that ends the line has to be turned away first.
    if (rest.size() < 2)
        return NoTag;
    const auto is = [&rest](std::string_view text) { return rest.starts_with(text); };
    switch (rest[1]) {
    case 'm':
        return is("<mame build") ? MameBuild : is("<machine name") ? MachineName : is("<manufact") ? Manufacturer : NoTag;
    case 'g':
        return is("<game name") ? GameName : NoTag;
    case 'd':
        return is("<description") ? Description : is("<display ") ? Display : is("<driver status") ? DriverStatus : NoTag;
    case 'y':
        return is("<year") ? Year : NoTag;
    case 's':
        return is("<sound channels") ? SoundChannels : NoTag;
    case 'i':
        return is("<input players") ? InputPlayers : NoTag;
    case 'c':
        return is("<control type") ? ControlType : NoTag;
    case 'f':
        return is("<feature ") ? Feature : NoTag;
    case '/':
        return is("</game") || is("</machine") ? GameEnd : NoTag;
    default:
        return NoTag;
    }
}

// Jumps from one '<' to the next and collects the tags of all elements on the line. The step past
// the '<' just tested is what keeps memchr from finding the same one again.
unsigned tagsOf(std::string_view line)
{
    unsigned tags = 0;
    const char *p = line.data();
    const char *const end = p + line.size();
    while ((p = static_cast<const char *>(std::memchr(p, '<', end - p)))) {
        tags |= tagsAt(std::string_view(p, end - p));
        ++p;
    }
    return tags;
}

// Tells an attribute that is present, even with an empty value, from one that is absent: the name
// counts when =" follows it directly. A hit without that, such as the word inside some other text,
// only moves the search on by one character.
bool hasAttribute(std::string_view line, std::string_view name)
{
    std::size_t pos = 0;
    while ((pos = line.find(name, pos)) != std::string_view::npos) {
        const std::size_t eq = pos + name.size();
        // The size test comes first, so that a name at the very end of the line is not read past.
        if (line.size() >= eq + 2 && line[eq] == '=' && line[eq + 1] == '"')
            return true;
        ++pos;
    }
    return false;
}

// The text of an element whose start and end tags are on the same line; empty otherwise.
std::string_view elementText(std::string_view line, std::string_view recognised, std::size_t startLength,
                             std::string_view endText)
{
    const std::size_t at = line.find(recognised);
    if (at == std::string_view::npos)
        return {};
    // startLength covers the whole start tag with its '>', while recognised may be shorter:
    // "<manufact" has 9 characters, "<manufacturer>" 14. For "<year>1980</year>" begin is 6 and
    // stop is 10, which gives "1980".
    const std::size_t begin = at + startLength;
    const std::size_t stop = line.find(endText, at);
    // An end text that begins before the start tag is complete would make stop - begin wrap round
    // to a huge length.
    if (stop == std::string_view::npos || stop < begin)
        return {};
    return line.substr(begin, stop - begin);
}

// The channel count sits between the quotes of <sound channels="N"/>: from the 18th character
// after the tag's start up to the character before the closing quote.
std::string_view soundChannels(std::string_view line)
{
    const std::size_t at = line.find("<sound channels");
    const std::size_t close = line.find("/>", at);
    // In <sound channels="2"/> at the line's start, close is 19 and the length 19 - 1 - 17 = 1.
    // Below at + 18 the unsigned length would wrap; at exactly at + 18 the quotes are empty and so
    // is the result.
    if (at == std::string_view::npos || close == std::string_view::npos || close < at + 18)
        return {};
    return line.substr(at + 17, close - 1 - (at + 17));
}

std::string_view gameName(std::string_view line, unsigned tags)
{
    return AttributeValue(line, (tags & MachineName) ? "machine name" : "game name");
}

// BIOS sets get no database line; neither do the current list's devices and other machines
// that cannot be started.
bool isEntered(std::string_view line)
{
    return AttributeValue(line, "isbios") != "yes" && AttributeValue(line, "isdevice") != "yes"
        && AttributeValue(line, "runnable") != "no";
}

// What the lines of one game have given so far. The views point into the text of the list's lines,
// which must stay alive until the database line is put together. The has… flags record that an
// element was seen at all, which an empty value alone would not tell.
struct GameValues
{
    std::string_view description, year, manufacturer;
    bool hasDisplay = false;
    std::string_view displayType, rotate, width, height, refresh;
    bool hasSound = false;
    std::string_view channels;
    std::string_view inputPlayers;
    std::string_view controlType;
    bool hasDriver = false;
    // Chooses between the two sources of the color, graphic and sound statuses: the driver element
    // when it has at least one of them, otherwise the feature elements.
    bool driverHasStatuses = false;
    std::string_view status, emulation, color, sound, graphic;
    std::string_view featurePalette, featureGraphics, featureSound;
};

// Adds one line's values to v. The tests are independent rather than an else chain, because one
// line can carry several tags. Each match overwrites what an earlier line left.
void readGameLine(std::string_view line, unsigned tags, GameValues &v)
{
    if (tags & Description)
        v.description = elementText(line, "<description", 13, "</description");
    if (tags & Year)
        v.year = elementText(line, "<year", 6, "</year");
    if (tags & Manufacturer)
        v.manufacturer = elementText(line, "<manufact", 14, "</manufact");
    if (tags & Display) {
        v.hasDisplay = true;
        v.displayType = AttributeValue(line, "type");
        v.rotate = AttributeValue(line, "rotate");
        v.width = AttributeValue(line, "width");
        v.height = AttributeValue(line, "height");
        v.refresh = AttributeValue(line, "refresh");
    }
    if (tags & SoundChannels) {
        v.hasSound = true;
        v.channels = soundChannels(line);
    }
    if (tags & InputPlayers)
        v.inputPlayers = AttributeValue(line, "players");
    if (tags & ControlType)
        v.controlType = AttributeValue(line, "control type");
    if (tags & DriverStatus) {
        v.hasDriver = true;
        v.status = AttributeValue(line, "status");
        v.emulation = AttributeValue(line, "emulation");
        v.color = AttributeValue(line, "color");
        v.sound = AttributeValue(line, "sound");
        v.graphic = AttributeValue(line, "graphic");
        // Presence counts here, not content: a driver with color="" still has statuses of its own,
        // and the features are then left out of account.
        v.driverHasStatuses =
            hasAttribute(line, "color") || hasAttribute(line, "sound") || hasAttribute(line, "graphic");
    }
    if (tags & Feature) {
        // A feature inherited from a device carries only "overall".
        std::string_view status = AttributeValue(line, "status");
        if (!hasAttribute(line, "status"))
            status = AttributeValue(line, "overall");
        const std::string_view type = AttributeValue(line, "type");
        if (type == "palette")
            v.featurePalette = status;
        else if (type == "graphics")
            v.featureGraphics = status;
        else if (type == "sound")
            v.featureSound = status;
    }
}

// Writes a value and the separator that closes its field. An empty value still gets its '|', so
// later fields keep their position. A '|' or line break inside a value would shift the fields or
// split the line, so such values go through FieldValue; the others skip that step.
void appendField(std::string &line, std::string_view value)
{
    if (value.find_first_of("|\r\n") == std::string_view::npos)
        line.append(value);
    else
        line.append(FieldValue(value));
    line.push_back('|');
}

// For machines whose driver line lists no statuses: a part without a feature entry counts as
// "good".
std::string_view orDefaultGood(std::string_view value)
{
    return value.empty() ? std::string_view("good") : value;
}

} // namespace

// Collects the build text and, for machines whose romof is not simply their cloneof, the romof.
// With a parent "a" of romof "b" and a clone with cloneof and romof both "a", only "a" is entered;
// buildPart later finds "b" for the clone by looking up "a".
MachineListHead ScanMachineList(const std::vector<std::string_view> &lines)
{
    MachineListHead head;
    for (std::string_view line : lines) {
        const unsigned tags = tagsOf(line);
        if (tags & MameBuild)
            head.build = AttributeValue(line, "build");
        if (tags & (GameName | MachineName)) {
            const std::string_view cloneof = AttributeValue(line, "cloneof");
            const std::string_view romof = AttributeValue(line, "romof");
            if (romof != cloneof)
                head.biosMap.emplace(gameName(line, tags), romof); // the first entry of a name counts
        }
    }
    return head;
}

// Sorts a line by the strongest reason to keep it. A recognised tag, a disk or a software list
// returns Keep at once, whereas a ROM element is only noted, since a later element on the same
// line may still call for Keep.
ImportLineUse LineUseForImport(std::string_view line)
{
    if (tagsOf(line) != NoTag)
        return ImportLineUse::Keep;
    bool rom = false;
    const char *p = line.data();
    const char *const end = p + line.size();
    while ((p = static_cast<const char *>(std::memchr(p, '<', end - p)))) {
        const std::string_view rest(p, end - p);
        if (rest.starts_with("<disk name=") || rest.starts_with("<softwarelist "))
            return ImportLineUse::Keep;
        if (rest.starts_with("<rom name"))
            rom = true;
        ++p;
    }
    return rom ? ImportLineUse::RomOnly : ImportLineUse::Drop;
}

// Rebuilds a ROM line in out with just the attributes named below, in that order and without empty
// ones: name="a.bin" size="4" crc="12ab" becomes <rom name crc="12ab"/>. The bare "<rom name"
// stays, so LineUseForImport still recognises the result. romLine must not point into out, which
// is overwritten before romLine is read.
void ShortRomLineInto(std::string_view romLine, std::string &out)
{
    out.assign("<rom name");
    for (const std::string_view name :
         {std::string_view("crc"), std::string_view("merge"), std::string_view("status"), std::string_view("optional")}) {
        const std::string_view value = AttributeValue(romLine, name);
        if (value.empty())
            continue;
        out.append(" ").append(name).append("=\"").append(value).append("\"");
    }
    out.append("/>");
}

std::string VersionText(std::string_view build, std::string_view scanDate)
{
    std::string text = "M.A.M.E. build : ";
    text.append(build);
    text.append(" - Rom Scan Date: ");
    text.append(scanDate);
    return text;
}

std::string UnknownVersionText(std::string_view scanDate)
{
    return VersionText("Unknown", scanDate);
}

std::string ShortVersionText(std::string_view versionText)
{
    const std::size_t paren = versionText.find(')');
    if (paren != std::string_view::npos)
        return std::string(versionText.substr(0, paren + 2));
    // A text without the scan date part comes back whole, since find then gives npos. "M.A.M.E.
    // build : Unknown - Rom Scan Date: x" becomes "M.A.M.E. build : Unknown".
    return std::string(versionText.substr(0, versionText.find(" - Rom Scan Date")));
}

namespace {

// The games of lines from to to (a part that starts where the reading of a whole list would
// look for a game again), read as the whole list is.
BuildResult buildPart(const std::vector<std::string_view> &lines, std::size_t from, std::size_t to, const BiosMap &biosMap,
                      const StatusLookup &lookupStatus, const IniLookup *catver, const IniLookup *nplayers,
                      const std::function<void()> &letEventsThrough)
{
    // from and to limit where a game may start, while the inner loop may read up to the end of the
    // list. BuildDatabase places to just after a game's end line, so a game begun in this part
    // also ends in it.
    BuildResult result;
    const std::size_t count = lines.size();
    for (std::size_t i = from; i < to; ++i) {
        const std::string_view gameLine = lines[i];
        const unsigned gameTags = tagsOf(gameLine);
        if (!(gameTags & (GameName | MachineName)) || !isEntered(gameLine))
            continue;
        if (letEventsThrough)
            letEventsThrough();

        const std::string_view romname = gameName(gameLine, gameTags);
        const int status = lookupStatus(romname);
        const bool missing = status >= 2 && status <= 6;
        // Status 3 is one of the missing ones as well, so such a set is listed here and also gets
        // the flag "1". The name takes the "<set>.zip" form that MoveBadRoms accepts.
        if (status == 3)
            result.badRoms.push_back(std::string(romname) + ".zip");
        // Any status outside 2 to 6 counts as good, even one that the range test below keeps out
        // of statusCounts.
        if (!missing)
            ++result.goodCount;
        if (status >= 0 && status <= 6)
            ++result.statusCounts[static_cast<std::size_t>(status)];

        const std::string_view cloneof = AttributeValue(gameLine, "cloneof");
        const std::string_view sourcefile = AttributeValue(gameLine, "sourcefile");
        std::string_view romof = AttributeValue(gameLine, "romof");
        // An equal romof only repeats the parent's name, so the parent's own romof takes its
        // place, or nothing when the map has none. A romof that differs is used as it stands.
        if (romof == cloneof) {
            const auto entry = biosMap.find(cloneof);
            romof = entry == biosMap.end() ? std::string_view() : entry->second;
        }

        // A later line of the same kind overwrites an earlier one: with several screens the
        // last display counts, with several controls the last control.
        GameValues v;
        std::size_t j = i;
        for (; j < count; ++j) {
            // Reading begins with the game line itself and takes in the end line before stopping,
            // so a game written on a single line is read in full.
            const unsigned tags = j == i ? gameTags : tagsOf(lines[j]);
            readGameLine(lines[j], tags, v);
            if (tags & GameEnd)
                break;
        }

        std::string video, orientation, resolution, frequency;
        if (v.hasDisplay) {
            video = Capitalize(v.displayType);
            // A rotate of "90" gives "Vertical (90°)", "0" gives "Horizontal (0°)". The two bytes
            // appended below are the degree sign in UTF-8.
            orientation = (v.rotate == "90" || v.rotate == "270") ? "Vertical (" : "Horizontal (";
            orientation.append(v.rotate);
            orientation.append("\xC2\xB0)");
            resolution = std::string(v.width) + "x" + std::string(v.height);
            // A display with neither width nor height leaves just the "x" between them; the field
            // is then empty.
            if (resolution == "x")
                resolution.clear();
            frequency = v.refresh;
        }
        std::string_view sound;
        // Without a sound channels line the field stays empty; "No Sound" is written only when
        // there is such a line.
        if (v.hasSound)
            sound = v.channels == "2" ? "Stereo" : v.channels == "1" ? "Mono" : "No Sound";
        std::string_view color = v.color, soundStatus = v.sound, graphic = v.graphic;
        if (v.hasDriver && !v.driverHasStatuses) {
            color = orDefaultGood(v.featurePalette);
            graphic = orDefaultGood(v.featureGraphics);
            soundStatus = orDefaultGood(v.featureSound);
        }
        // When an nplayers file is given it replaces the list's own player count altogether;
        // v.inputPlayers is no fallback for sets the file lacks.
        const std::string_view players = nplayers ? nplayers->value("nplayers", romname) : v.inputPlayers;

        std::string line;
        line.reserve(256);
        // The first field is the availability flag, "1" for a missing set. CarryOverCounters takes
        // it from the new line, so it has to stay in front.
        line.append(missing ? "1|" : "0|");
        appendField(line, v.description);
        appendField(line, v.manufacturer);
        appendField(line, catver ? catver->value("category", romname) : std::string_view());
        appendField(line, v.year);
        appendField(line, Capitalize(romof));
        appendField(line, sound);
        appendField(line, video);
        appendField(line, resolution);
        appendField(line, orientation);
        appendField(line, Capitalize(v.controlType));
        appendField(line, frequency);
        appendField(line, Capitalize(v.status));
        appendField(line, Capitalize(v.emulation));
        appendField(line, color);
        appendField(line, graphic);
        appendField(line, soundStatus);
        appendField(line, catver ? catver->value("veradded", romname) : std::string_view());
        appendField(line, sourcefile);
        appendField(line, players);
        // The starting counter and time. CollectCounterLines compares exactly this text and finds
        // it by counting separators from the line's end, so a change here, or a field added after
        // it, needs the same change there.
        line.append("0|00:00:00|");
        appendField(line, cloneof);
        appendField(line, romname);
        line.append(std::to_string(status));
        result.lines.push_back(std::move(line));
        // Continues after the game's end line, as the loop adds one. A list that breaks off inside
        // a game still gives that game a line, from the values read so far.
        i = j < count ? j : count;
    }
    return result;
}

} // namespace

// Splits the work, runs buildPart on each part and joins the results. lookupStatus and both
// lookups are shared by the parts and so must bear calls from several threads at once.
BuildResult BuildDatabase(const std::vector<std::string_view> &lines, const BiosMap &biosMap,
                          const StatusLookup &lookupStatus, const IniLookup *catver,
                          const IniLookup *nplayers, const std::function<void()> &letEventsThrough)
{
    // Parts on every core. A part starts just after a line that ends a game: whatever came
    // before, the whole list is read from there on as if from a start, so the parts give the
    // lines one reading would, in the same order.
    const std::size_t count = lines.size();
    const std::vector<std::size_t> even = PartStarts(count, 20000);
    // The 0 is there even for an empty list, which then makes one empty part, so parts[0] below
    // exists.
    std::vector<std::size_t> starts{0};
    for (std::size_t k = 1; k + 1 < even.size(); ++k) {
        std::size_t at = std::max(even[k], starts.back());
        while (at < count && !(tagsOf(lines[at]) & GameEnd))
            ++at;
        // Without a game end before the last line there is no further cut, and the previous part
        // takes in the rest.
        if (at + 1 < count)
            starts.push_back(at + 1);
    }
    starts.push_back(count);
    std::vector<BuildResult> parts(starts.size() - 1);
    // The user interface is let through from the first part alone, on the calling thread.
    RunParts(starts, [&](std::size_t part, std::size_t from, std::size_t to) {
        // Each part writes to its own element of a vector that already has its full size, so no
        // lock is needed.
        parts[part] = buildPart(lines, from, to, biosMap, lookupStatus, catver, nplayers,
                                part == 0 ? letEventsThrough : std::function<void()>());
    });

    BuildResult result = std::move(parts[0]);
    // Joining in part order keeps the lines and the bad ROM names in list order; the counts are
    // simply added up.
    for (std::size_t k = 1; k < parts.size(); ++k) {
        BuildResult &part = parts[k];
        std::move(part.lines.begin(), part.lines.end(), std::back_inserter(result.lines));
        std::move(part.badRoms.begin(), part.badRoms.end(), std::back_inserter(result.badRoms));
        result.goodCount += part.goodCount;
        for (std::size_t code = 0; code < result.statusCounts.size(); ++code)
            result.statusCounts[code] += part.statusCounts[code];
    }
    return result;
}

// Picks the lines whose counter or time has moved from its starting value and returns them without
// their status, ready for CarryOverCounters to add the new one.
std::vector<std::string> CollectCounterLines(const DatabaseList &previous)
{
    std::vector<std::string> counters;
    for (const std::string &line : previous) {
        // Positions of the last five separators, the last first.
        std::size_t seps[5];
        std::size_t found = 0;
        // The test pos > 0 ends the search at a separator in the first column, where pos - 1 would
        // wrap round and start again from the line's end.
        for (std::size_t pos = line.size(); found < 5 && pos > 0;) {
            pos = line.rfind('|', pos - 1);
            if (pos == std::string::npos)
                break;
            seps[found++] = pos;
        }
        if (found < 5)
            continue;
        // In "…|2|0|00:00:00|parent|set|1" seps[0] stands before the status 1, seps[2] after the
        // time and seps[4] before the counter. The piece from seps[4] to seps[2], both included,
        // is "|0|00:00:00|".
        const std::string_view counts = std::string_view(line).substr(seps[4], seps[2] - seps[4] + 1);
        if (counts != "|0|00:00:00|")
            counters.push_back(line.substr(0, seps[0] + 1));
    }
    return counters;
}

// Puts the earlier lines in place of the new ones with the same set name and returns how many
// counter lines found a match. Sets no longer in lines are passed over. counterLines must end with
// their last '|', as CollectCounterLines leaves them, because the status is appended directly.
int CarryOverCounters(DatabaseList &lines, const std::vector<std::string> &counterLines)
{
    // The map's views point into keys below, so keys must not change once the map is filled.
    std::unordered_map<std::string_view, std::size_t> firstLine;
    firstLine.reserve(lines.size());
    // Keys are copies: the lines they come from are replaced below.
    std::vector<std::string> keys;
    keys.reserve(lines.size());
    for (const std::string &line : lines)
        keys.emplace_back(SetNameField(line));
    // emplace keeps the first index, so of several lines with one set name the first is replaced.
    for (std::size_t i = 0; i < keys.size(); ++i)
        firstLine.emplace(keys[i], i);

    int replaced = 0;
    for (const std::string &counter : counterLines) {
        const auto it = firstLine.find(SetNameField(counter));
        if (it == firstLine.end())
            continue;
        std::string &line = lines[it->second];
        const std::size_t last = line.rfind('|');
        const std::string status = last == std::string::npos ? std::string() : line.substr(last + 1);
        // The availability flag follows the new status: a game whose archive came back is
        // available again, one whose archive went is not.
        const std::size_t newFlag = line.find('|');
        const std::size_t oldFlag = counter.find('|');
        // New "1|New|…|set|5" and old "0|Old|…|7|01:00:00||set|" give "1|Old|…|7|01:00:00||set|5":
        // only the flag and the status are new, while all fields between them, the description
        // too, come from the earlier line.
        if (newFlag != std::string::npos && oldFlag != std::string::npos)
            line = line.substr(0, newFlag).append(counter, oldFlag).append(status);
        else
            line = counter + status;
        ++replaced;
    }
    return replaced;
}

// Gives the good count before the total, as in "120/150".
std::string RomsSetting(int goodCount, std::size_t total)
{
    return std::to_string(goodCount) + "/" + std::to_string(total);
}

} // namespace kestrune
