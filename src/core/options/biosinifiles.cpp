/*
 * Keeps each BIOS choice as an index into a list of named BIOS sets, filled first from built-in
 * tables and then from the emulator's own listing. ParseBiosSets turns the listing text into lists
 * keyed by machine name; SetBiosLists puts those of the known systems into the option set and uses
 * BiosChoiceIndex to find each old value again in its new list. Row i of kBiosIniFiles belongs to
 * list i throughout.
 */
#include "core/options/biosinifiles.h"

#include "core/database/listline.h"
#include "core/text/textutil.h"

namespace kestrune {

namespace {

// "us " and "japan " keep the trailing blank the emulator's own files have always had; the
// reader trims values, so both spellings read back alike.
constexpr std::string_view kNeogeo[] = {"default", "euro-s1", "us ", "us-e", "asia", "japan ", "japan-s2", "japan-s1"};
// Paired with the values above by position: StandInBiosLists reads caption j for value j without a
// check, so a value added there needs its caption here at the same place.
constexpr std::string_view kNeogeoCaptions[] = {"Europe MVS (Ver. 2)", "Europe MVS (Ver. 1)", "US MVS (Ver. 2?)",
                                                "US MVS (Ver. 1)",     "Asia MVS (Ver. 3)",   "Japan MVS (Ver. 3)",
                                                "Japan MVS (Ver. 2)",  "Japan MVS (Ver. 1)"};
constexpr std::string_view kStv[] = {"default", "japana", "us", "japanb", "taiwan", "europe"};
constexpr std::string_view kStvCaptions[] = {"Japan (bios epr19730)", "Japan (bios mp17951a)", "USA (bios mp17952a)",
                                             "Japan (bios 20091)",    "Taiwan (bios mp17953a)", "Europe (bios mp17954a)"};
constexpr std::string_view kMegatech[] = {"default", "ver2"};
constexpr std::string_view kMegatechCaptions[] = {"Megaplay Bios (Ver. 1)", "Megaplay Bios (Ver. 2)"};
constexpr std::string_view kDecocass[] = {"default", "bios1"};
constexpr std::string_view kDecocassCaptions[] = {"rms8.CPU", "dsp3.p0b & dsp3.p1b"};
constexpr std::string_view kArcadia[] = {"default", "onep211", "tenp211"};
constexpr std::string_view kArcadiaCaptions[] = {"OnePlay 3.00", "OnePlay 2.11", "TenPlay 2.11"};
constexpr std::string_view kPlaych10[] = {"default", "single"};
constexpr std::string_view kPlaych10Captions[] = {"Dual Monitor Version", "Single Monitor Version"};

} // namespace

// StandInBiosLists and SetBiosLists both use the row number as the index into the lists, so the
// order matters. The lambdas capture nothing, which lets them convert to the plain function
// pointers of BiosIniFile.
const std::array<BiosIniFile, kBiosSystemCount> kBiosIniFiles{{
    {"neogeo.ini", "### neogeo.c ###", "neogeo", kNeogeo, kNeogeoCaptions,
     [](const OptionSet &o) { return o.neogeobios; }, [](OptionSet &o, int v) { o.neogeobios = v; }},
    {"stvbios.ini", "### stvbios.c ###", "stvbios", kStv, kStvCaptions, [](const OptionSet &o) { return o.stvbios; },
     [](OptionSet &o, int v) { o.stvbios = v; }},
    {"megatech.ini", "### megatech.c ###", "megatech", kMegatech, kMegatechCaptions,
     [](const OptionSet &o) { return o.megaplaybios; }, [](OptionSet &o, int v) { o.megaplaybios = v; }},
    {"decocass.ini", "### decocass.c ###", "decocass", kDecocass, kDecocassCaptions,
     [](const OptionSet &o) { return o.decocassbios; }, [](OptionSet &o, int v) { o.decocassbios = v; }},
    {"ar_bios.ini", "### arcadia.c ###", "ar_bios", kArcadia, kArcadiaCaptions,
     [](const OptionSet &o) { return o.arbios; }, [](OptionSet &o, int v) { o.arbios = v; }},
    {"playch10.ini", "### playch10.c ###", "playch10", kPlaych10, kPlaych10Captions,
     [](const OptionSet &o) { return o.playchoicebios; }, [](OptionSet &o, int v) { o.playchoicebios = v; }},
}};

BiosLists StandInBiosLists()
{
    BiosLists lists;
    for (std::size_t i = 0; i < kBiosSystemCount; ++i) {
        const BiosIniFile &file = kBiosIniFiles[i];
        for (std::size_t j = 0; j < file.standInValues.size(); ++j)
            lists[i].entries.push_back({std::string(file.standInValues[j]), std::string(file.standInCaptions[j])});
    }
    return lists;
}

// The first match wins, and a real entry named "default" comes before defaultIndex. With the
// values of kNeogeo, "us" finds "us " at index 2.
int BiosChoiceIndex(const BiosList &list, std::string_view value)
{
    const std::string_view wanted = trimBlanks(value);
    for (std::size_t i = 0; i < list.entries.size(); ++i)
        if (trimBlanks(list.entries[i].value) == wanted)
            return static_cast<int>(i);
    if (wanted == "default" && list.defaultIndex >= 0 && static_cast<std::size_t>(list.defaultIndex) < list.entries.size())
        return list.defaultIndex;
    return -1;
}

// Scans line by line instead of parsing XML, so it relies on each tag having its attributes on the
// same line. A machine name met twice keeps the later list that has entries.
std::map<std::string, BiosList, std::less<>> ParseBiosSets(std::string_view machineList)
{
    std::map<std::string, BiosList, std::less<>> sets;
    std::string machine;
    BiosList current;
    bool defaultMarked = false;
    const auto finish = [&] {
        if (!machine.empty() && !current.entries.empty())
            sets[machine] = std::move(current);
        // A moved-from list has no specified contents, so it is made anew before the next machine
        // fills it.
        current = BiosList();
        defaultMarked = false;
        machine.clear();
    };
    std::size_t start = 0;
    while (start < machineList.size()) {
        std::size_t end = machineList.find('\n', start);
        if (end == std::string_view::npos)
            end = machineList.size();
        const std::string_view line = machineList.substr(start, end - start);
        start = end + 1;
        if (line.find("<machine ") != std::string_view::npos || line.find("<game ") != std::string_view::npos) {
            finish();
            machine = std::string(AttributeValue(line, " name"));
        } else if (line.find("<biosset ") != std::string_view::npos && !machine.empty()) {
            const std::string clean = CleanListLine(line);
            std::string name(AttributeValue(clean, " name"));
            if (name.empty())
                continue;
            // The size before the push is the index this entry will get: a third named set marked
            // "yes" gives 2. Further marks are ignored, and nameless sets were skipped above, so
            // they don't shift the count.
            if (!defaultMarked && AttributeValue(clean, " default") == "yes") {
                current.defaultIndex = static_cast<int>(current.entries.size());
                defaultMarked = true;
            }
            current.entries.push_back({std::move(name), std::string(AttributeValue(clean, " description"))});
        } else if (line.find("</machine>") != std::string_view::npos || line.find("</game>") != std::string_view::npos) {
            finish();
        }
    }
    // Stores the last machine when the text ends before its closing tag; after a closing tag the
    // name is empty and nothing is stored.
    finish();
    return sets;
}

void SetBiosLists(OptionSet &options, const std::map<std::string, BiosList, std::less<>> &sets)
{
    for (std::size_t i = 0; i < kBiosSystemCount; ++i) {
        const BiosIniFile &file = kBiosIniFiles[i];
        const auto found = sets.find(file.machine);
        if (found == sets.end() || found->second.entries.empty())
            continue;
        BiosList &list = options.biosLists[i];
        // The choice is turned into its value while the old list is still in place, as the index
        // means nothing in the new one. An old choice 2 holding "us " becomes 4 if the new list
        // has "us" there.
        const int index = file.choice(options);
        std::string value = index >= 0 && static_cast<std::size_t>(index) < list.entries.size()
            ? list.entries[static_cast<std::size_t>(index)].value
            : std::string("default");
        // The old lists began with "default"; so does a file written before the emulator was asked.
        if (index == list.defaultIndex)
            value = "default";
        list = found->second;
        const int kept = BiosChoiceIndex(list, value);
        file.setChoice(options, kept >= 0 ? kept : list.defaultIndex);
    }
}

} // namespace kestrune
