/*
 * Moves folder values between mame.ini lines and EmulatorFolders, using tables of pointers to
 * members so that one loop serves every folder. LoadEmulatorFolders overwrites the members its
 * lines name, and DefaultEmptyFolders then fills those still empty. Defaults belong after loading,
 * since a later load can replace a filled value.
 */
#include "core/options/emulatorfolders.h"

#include "core/options/inilinevalue.h"
#include "core/text/textutil.h"

namespace kestrune {

// A new folder needs a row here and a higher count both here and in the header's declaration; to
// be read back it also needs a prefix in LoadEmulatorFolders.
const std::array<EmulatorFolderKey, 14> kEmulatorFolderKeys{{
    {"rompath", &EmulatorFolders::rompath, "roms"},
    {"samplepath", &EmulatorFolders::samplepath, "samples"},
    {"artpath", &EmulatorFolders::artpath, "artwork"},
    {"ctrlrpath", &EmulatorFolders::ctrlrpath, "ctrlr"},
    {"inipath", &EmulatorFolders::inipath, "ini"},
    {"fontpath", &EmulatorFolders::fontpath, "font"},
    {"cheatpath", &EmulatorFolders::cheatpath, "cheat"},
    {"cfg_directory", &EmulatorFolders::cfg_directory, "cfg"},
    {"nvram_directory", &EmulatorFolders::nvram_directory, "nvram"},
    {"memcard_directory", &EmulatorFolders::memcard_directory, "memcard"},
    {"input_directory", &EmulatorFolders::input_directory, "inp"},
    {"state_directory", &EmulatorFolders::state_directory, "sta"},
    {"snapshot_directory", &EmulatorFolders::snapshot_directory, "snap"},
    {"diff_directory", &EmulatorFolders::diff_directory, "diff"},
}};

void DefaultEmptyFolders(EmulatorFolders &folders, std::string_view frontDir)
{
    for (const auto &entry : kEmulatorFolderKeys) {
        std::string &value = folders.*entry.folder;
        // The two parts are joined without a separator, so frontDir must end in one: "front/" and
        // "roms" give "front/roms", but "front" gives "frontroms".
        if (value.empty())
            value = std::string(frontDir) + std::string(entry.defaultSubfolder);
    }
}

std::string UnquotedFolderValue(std::string_view value)
{
    return std::string(unquoted(value));
}

void LoadEmulatorFolders(const std::vector<std::string> &mameIniLines, EmulatorFolders &folders)
{
    struct Prefix
    {
        std::string_view text;
        std::string EmulatorFolders::*folder;
    };
    // The directory keys are matched by their stem so that the older spellings still count.
    static constexpr Prefix prefixes[] = {
        {"rompath", &EmulatorFolders::rompath},
        {"samplepath", &EmulatorFolders::samplepath},
        {"artpath", &EmulatorFolders::artpath},
        {"ctrlrpath", &EmulatorFolders::ctrlrpath},
        {"inipath", &EmulatorFolders::inipath},
        {"fontpath", &EmulatorFolders::fontpath},
        {"cheatpath", &EmulatorFolders::cheatpath},
        {"cfg_d", &EmulatorFolders::cfg_directory},
        {"nvram_d", &EmulatorFolders::nvram_directory},
        {"memcard_d", &EmulatorFolders::memcard_directory},
        {"input_d", &EmulatorFolders::input_directory},
        {"state_d", &EmulatorFolders::state_directory},
        {"diff_d", &EmulatorFolders::diff_directory},
    };
    for (const auto &line : mameIniLines) {
        for (const auto &prefix : prefixes) {
            // The match starts at the first character, so an indented or commented-out line sets
            // nothing. "cfg_d" accepts "cfg_directory" and any other key that starts the same way.
            if (std::string_view(line).starts_with(prefix.text)) {
                // A value holding a NUL byte is no folder: the one held stays, as for a line
                // that is not there.
                std::string value = UnquotedFolderValue(IniLineValue(line));
                if (value.find('\0') == std::string::npos)
                    folders.*prefix.folder = std::move(value);
                // No prefix is the beginning of another, so a line matches one row at most and the
                // table's order does not matter.
                break;
            }
        }
    }
}

} // namespace kestrune
