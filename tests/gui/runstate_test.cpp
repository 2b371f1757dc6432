#include "core/gamelist/listedgames.h"
#include "core/settings/settingsstore.h"
#include "gui/frame/mainframe.h"
#include "gui/frame/runstate.h"
#include "gui/gamelist/gamelistcontroller.h"

#include "launchharness.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace kestrune {
namespace {

using test::launchGameLine;
using test::LaunchHarness;
using test::TempDir;
using test::writeFile;

// An available game; imperfect: its emulation is not "Good", so it is not playable.
std::string availableLine(const std::string &romname, bool imperfect = false)
{
    std::string line = launchGameLine(romname);
    if (imperfect)
        line.replace(line.find("|60|Good|Good|"), 14, "|60|Good|Imperfect|");
    return line;
}

// A switch changed in the run state (as the Preferences dialog changes it) acts at the next use
// and is what the close writes: no feature holds a copy of its own.
TEST(RunStatePreferences, TheListReadsTheSwitchesLiveAndTheCloseWritesThem)
{
    LaunchHarness h(false, {availableLine("good"), availableLine("bad", true)}, [](SettingsStore &s) {
        s.writeText("kestruneui", "showplayable", "1");
        s.writeText("kestruneui", "quicksearch", "0");
    });
    h.start(true);
    GameListController &list = *h.gameList();
    EXPECT_EQ(list.listed().count(), 1) << "only the playable game";

    h.state().preferences().showPlayable = false;
    list.normalRebuild();
    EXPECT_EQ(list.listed().count(), 2);

    QLineEdit *box = h.main().searchtag;
    QTest::keyClicks(box, "bad");
    EXPECT_EQ(list.listed().count(), 2) << "without quick search typing does not search";
    h.state().preferences().quickSearch = true;
    box->clear();
    QTest::keyClicks(box, "bad");
    EXPECT_EQ(list.listed().count(), 1);

    h.main().close();
    SettingsStore written(h.dir / "ini" / "kestrune.ini");
    ASSERT_TRUE(written.load());
    EXPECT_EQ(written.readText("kestruneui", "showplayable"), "0");
    EXPECT_EQ(written.readText("kestruneui", "quicksearch"), "1");
}

TEST(RunStatePreferences, FoldersAreReadWhenTheSettingsAreAppliedAndServedFromThePreferences)
{
    LaunchHarness h(false, {launchGameLine("pong")}, [](SettingsStore &s) {
        s.writeText("mame", "inpdir", "/records");
    });
    h.start();
    EXPECT_EQ(h.state().folder("inpdir"), QStringLiteral("/records"));
    *h.state().preferences().folder("inpdir") = "/elsewhere";
    EXPECT_EQ(h.state().folder("inpdir"), QStringLiteral("/elsewhere"));
    EXPECT_TRUE(h.state().folder("nosuchkey").isEmpty());
    h.main().close();
}

// The temporary files of saves killed half way go at the next start wherever the program saves
// (mame.ini, the game and BIOS files in the ini folder, the settings with the favourites, a ROM
// copied into badroms); files of other naming, and those of a process still running, stay.
TEST(RunStateStart, RemovesTheTemporaryFilesOfKilledSaves)
{
    TempDir ini;
    LaunchHarness h(false, {launchGameLine("pong")}, [&](SettingsStore &s) {
        s.writeText("mame", "inidir", ini.path().string());
    });
    // Above the largest process number the system hands out: no such process runs.
    const std::string gone = ".tmp-4194399";
    const std::vector<std::filesystem::path> stale = {
        h.dir / ("mame.ini" + gone),  ini / ("pong.ini" + gone),          ini / ("neogeo.ini" + gone),
        h.dir / "ini" / ("kestrune.ini" + gone), h.dir / "badroms" / ("pong.zip" + gone),
    };
    const std::vector<std::filesystem::path> kept = {
        ini / "pong.ini.tmp-1",           // init runs: a save in progress
        ini / "pong.ini.tmp-x4194399",    // not our naming
        h.dir / ("notes.txt" + gone),     // not a file the program saves
        ini / "pong.ini",
    };
    for (const auto &path : stale)
        writeFile(path, "half a save");
    for (const auto &path : kept)
        writeFile(path, "someone's");
    h.start();
    for (const auto &path : stale)
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
    for (const auto &path : kept)
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    h.main().close();
}

} // namespace
} // namespace kestrune
