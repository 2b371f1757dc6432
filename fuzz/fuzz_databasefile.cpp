// The game database file ini/kestrune.dat as it is found at start (a file edited by hand, cut
// short by a full disk, from another program) loaded, changed and saved the way the program
// does it, then loaded again: the lines saved are the lines read back, and no temporary file of
// a save outlives it. A temporary file that a killed save left behind is gone after the load.

#include "fuzzsupport.h"

#include "core/database/gamedatabase.h"
#include "core/database/gameinfo.h"
#include "core/text/textfile.h"

using namespace kestrune;

namespace {

// A process number no system hands out (above the kernel's largest, 2^22).
constexpr long kGonePid = 4194305 + 7;

bool onlyDatabaseLeft(const std::filesystem::path &folder)
{
    int files = 0;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename() != "kestrune.dat")
            return false;
        ++files;
    }
    return files == 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::filesystem::path folder = fuzz::scratchFolder() / "ini";
    static const bool made = std::filesystem::create_directories(folder);
    (void)made;
    const std::filesystem::path path = folder / "kestrune.dat";
    fuzz::writeScratch(path, fuzz::bytes(data, size));
    fuzz::writeScratch(temporaryFileName(path, kGonePid), "half a save");

    DatabaseList lines;
    FUZZ_CHECK(LoadDatabase(path, lines));
    FUZZ_CHECK(onlyDatabaseLeft(folder));

    // What a start and a play do to it: each record parsed, and the played game written back.
    for (std::size_t i = 0; i < lines.size() && i < 64; ++i) {
        Tgameinfo game = ParseGameLine(lines[i]);
        if (i == 0 && !game.romname.empty()) {
            game.played = "1";
            const int index = UpdateGameLine(lines, game);
            FUZZ_CHECK(index < static_cast<int>(lines.size()));
        }
    }

    std::string error;
    FUZZ_CHECK(SaveDatabase(path, lines, &error));
    FUZZ_CHECK(onlyDatabaseLeft(folder));
    DatabaseList again;
    FUZZ_CHECK(LoadDatabase(path, again));
    // The one thing the file cannot hold: a first line that starts with the bytes of a
    // byte-order mark (UTF-16's FF FE, FE FF) is read as marked text, and nothing is written
    // with a mark to protect it. No line the program builds starts so.
    const bool startsMarked = !lines.empty() && (lines[0].starts_with("\xFF\xFE") || lines[0].starts_with("\xFE\xFF"));
    FUZZ_CHECK(startsMarked || again == lines);
    return 0;
}
