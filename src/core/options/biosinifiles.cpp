#include "core/options/biosinifiles.h"

namespace kestrune {

namespace {

// "us " and "japan " keep the trailing blank the emulator's own files have always had; the
// reader trims values, so both spellings read back alike.
constexpr std::string_view kNeogeo[] = {"default", "euro-s1", "us ", "us-e", "asia", "japan ", "japan-s2", "japan-s1"};
constexpr std::string_view kStv[] = {"default", "japana", "us", "japanb", "taiwan", "europe"};
constexpr std::string_view kMegatech[] = {"default", "ver2"};
constexpr std::string_view kDecocass[] = {"default", "bios1"};
constexpr std::string_view kArcadia[] = {"default", "onep211", "tenp211"};
constexpr std::string_view kPlaych10[] = {"default", "single"};

} // namespace

const std::array<BiosIniFile, 6> kBiosIniFiles{{
    {"neogeo.ini", "### neogeo.c ###", kNeogeo, [](const OptionSet &o) { return int(o.neogeobios); },
     [](OptionSet &o, int v) { o.neogeobios = v; }},
    {"stvbios.ini", "### stvbios.c ###", kStv, [](const OptionSet &o) { return int(o.stvbios); },
     [](OptionSet &o, int v) { o.stvbios = v; }},
    {"megatech.ini", "### megatech.c ###", kMegatech, [](const OptionSet &o) { return int(o.megaplaybios); },
     [](OptionSet &o, int v) { o.megaplaybios = v; }},
    {"decocass.ini", "### decocass.c ###", kDecocass, [](const OptionSet &o) { return int(o.decocassbios); },
     [](OptionSet &o, int v) { o.decocassbios = v; }},
    {"ar_bios.ini", "### arcadia.c ###", kArcadia, [](const OptionSet &o) { return int(o.arbios); },
     [](OptionSet &o, int v) { o.arbios = v; }},
    {"playch10.ini", "### playch10.c ###", kPlaych10, [](const OptionSet &o) { return int(o.playchoicebios); },
     [](OptionSet &o, int v) { o.playchoicebios = v; }},
}};

} // namespace kestrune
