/*
 * Runs the ROM initialisation on a temporary front folder and checks the progress texts, the
 * result, the settings and the files it leaves. Each test lays out roms.dat, mame.ini and ROM
 * archives as it needs them, then calls RunRomInitialisation with a settings store and database
 * list that the test owns and can pass to a later run. The wizard flow is expected to take both
 * roms.dat and mame.ini away, so a further run in the same folder needs them written again. Runs
 * that fail must leave the database and settings as they were.
 */
#include "core/database/rominitialisation.h"
#include "core/settings/settingsstore.h"

#include "tempdir.h"
#include "zipwriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kestrune {
namespace {

using ::testing::ElementsAre;
namespace fs = std::filesystem;

// The one ROM has the CRC that the first test puts in pacman.zip, so that audit gives 1 of 1. The
// build attribute reappears in the version text. Other tests insert text before the tab and
// closing machine tag, or cut the list at that tag, so keep the indentation and the tag as they
// are.
constexpr std::string_view kList = R"xml(<mame build="0.251 (Debian 0.251+dfsg.1-1)" debug="no">
	<machine name="pacman" sourcefile="namco/pacman.cpp">
		<description>Pac-Man</description>
		<rom name="pacman.6e" size="4096" crc="c1e6ab10"/>
	</machine>
</mame>
)xml";

// Gathers what one run reported, in the order of the calls, so that the tests can compare whole
// sequences.
struct FlowRun
{
    std::vector<std::string> instructions;
    // One entry for each content call, holding all the lines of that call. A scan that sent its
    // lines in three calls would give three entries and fail the size checks.
    std::vector<std::vector<std::string>> contents;
    InitialisationResult result;
};

// Writes the machine list afresh on each call, because a run removes it, but leaves mame.ini to
// the caller. Settings and database come in by reference, so a second call starts from what the
// first one left.
FlowRun runFlow(const test::TempDir &front, InitFlow flow, SettingsStore &settings, DatabaseList &database)
{
    test::writeFile(front / "roms.dat", kList);
    FlowRun run;
    InitialisationCallbacks callbacks;
    // Both callbacks hold a reference to the local run and may only be called while this function
    // is active.
    callbacks.instruction = [&](const std::string &text) { run.instructions.push_back(text); };
    callbacks.content = [&](const std::vector<std::string> &lines) { run.contents.push_back(lines); };
    InitialisationRequest request;
    request.frontDir = front.path();
    request.flow = flow;
    request.machineList = front / "roms.dat";
    // A fixed date lets the wizard's version text be compared in full.
    request.scanDate = "20/12/2026";
    run.result = RunRomInitialisation(request, settings, database, callbacks);
    return run;
}

// The wizard goes first and Reinitialise follows with the same folder, settings and database, so
// the second half depends on the first. The texts are compared exactly, down to the padding: "Roms
// found" is followed by six spaces in the wizard and by five in the other flow.
TEST(RomInitialisation, EachFlowReportsItsStepsAndScanLinesInOrder)
{
    test::TempDir front;
    test::writeZipWithCrcs(front / "roms" / "pacman.zip", {"c1e6ab10"});
    // The path is relative, and the scan line below expects it under the front folder, not under
    // the working directory of the test.
    test::writeFile(front / "mame.ini", "rompath                   roms\r\n");
    SettingsStore settings(front / "ini" / "kestrune.ini");
    DatabaseList database;

    const FlowRun wizard = runFlow(front, InitFlow::Wizard, settings, database);
    ASSERT_TRUE(wizard.result.ok) << wizard.result.error;
    EXPECT_THAT(wizard.instructions, ElementsAre("Preparing data...", "Scanning roms...", "Building database...",
                                                 "Reading software lists...", "Done!"));
    // Stops the test here if no content arrived, since the next line reads element 0.
    ASSERT_EQ(wizard.contents.size(), 1u);
    EXPECT_THAT(wizard.contents[0], ElementsAre("Scanning " + (front / "roms").string() + "/pacman.zip",
                                                "Roms found      : 1", "Roms checked : 1"));
    EXPECT_EQ(settings.readText("kestruneui", "mameversion"),
              "M.A.M.E. build : 0.251 (Debian 0.251+dfsg.1-1) - Rom Scan Date: 20/12/2026");
    EXPECT_EQ(wizard.result.versionText, settings.readText("kestruneui", "mameversion"));
    EXPECT_FALSE(fs::exists(front / "roms.dat"));
    EXPECT_FALSE(fs::exists(front / "mame.ini"));
    // The wizard took mame.ini away, and the next flow needs it to find the ROM folder.
    test::writeFile(front / "mame.ini", "rompath                   roms\r\n");

    const FlowRun again = runFlow(front, InitFlow::Reinitialise, settings, database);
    ASSERT_TRUE(again.result.ok) << again.result.error;
    EXPECT_THAT(again.instructions, ElementsAre("Preparing data...", "Verifying roms...", "Building database...",
                                                "Updating data...", "Reading software lists...", "Done!"));
    ASSERT_EQ(again.contents.size(), 1u);
    EXPECT_THAT(again.contents[0], ElementsAre("M.A.M.E. build : 0.251 (Debian 0.251+dfsg.1-1) ",
                                               "Scanning " + (front / "roms").string() + "/pacman.zip",
                                               "Roms found     : 1", "Roms checked : 1"));
    // Unlike the wizard, this flow returns the build text without a scan date, and the trailing
    // space belongs to the expected value.
    EXPECT_EQ(again.result.versionText, "M.A.M.E. build : 0.251 (Debian 0.251+dfsg.1-1) ");
    EXPECT_EQ(settings.readText("kestruneui", "roms"), "1/1");
    // Two runs over a list of one machine leave one row: the second run replaces the entries and
    // does not append to them.
    ASSERT_EQ(database.size(), 1u);
    EXPECT_THAT(database[0], ::testing::EndsWith("|pacman|0"));
}

// The software lists are built with the database: from the hash folders of mame.ini (copies of
// real lists here), audited in the same ROM folders, with the machines' lists from the list.
TEST(RomInitialisation, BuildsTheSoftwareListsWithTheDatabase)
{
    test::TempDir front;
    const fs::path hash = fs::path(KESTRUNE_SOURCE_DIR) / "tests" / "data" / "hash";
    test::writeFile(front / "mame.ini", "rompath                   roms\r\nhashpath                  " + hash.string() + "\r\n");
    // The folder is named after the software list and the archive after the item, the same
    // mtx_cart and node that begin the row expected in software.dat.
    test::writeZip(front / "roms" / "mtx_cart" / "node.zip",
                   {{"node.rom", test::withCrc(std::string(8188, '\0'), 0xcb05a1b8)}});
    SettingsStore settings(front / "ini" / "kestrune.ini");
    DatabaseList database;
    std::string list(kList);
    // The search includes the tab, so the new element lands on its own line inside the machine,
    // just before the closing tag. If the text were not found, insert would throw
    // std::out_of_range.
    list.insert(list.find("\t</machine>"), "\t\t<softwarelist tag=\"cart_list\" name=\"mtx_cart\" status=\"original\"/>\n");
    test::writeFile(front / "roms.dat", list);
    InitialisationRequest request;
    request.frontDir = front.path();
    request.flow = InitFlow::Reinitialise;
    request.machineList = front / "roms.dat";
    request.installedHashPath = "/nonexistent"; // mame.ini's own line wins
    // The empty braces pass no callbacks, and the run must succeed without them.
    const InitialisationResult result = RunRomInitialisation(request, settings, database, {});
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_TRUE(result.softwareWritten) << result.softwareError;
    EXPECT_EQ(result.softwareItems, 12u + 8u + 2u);
    EXPECT_EQ(result.softwareCounts[0], 1u);
    // The row joins the machine with the name and status of the inserted element: pacman,
    // mtx_cart, original. The tag cart_list does not appear in it.
    EXPECT_EQ(test::readFile(front / "ini" / "softwarelists.dat"), "pacman|mtx_cart|original|\r\n");
    EXPECT_THAT(test::readFile(front / "ini" / "software.dat"),
                ::testing::HasSubstr("mtx_cart|node||MTX Node Ring|198?|Memotech|no|mtx_cart|0|\r\n"));

    // Hash folders with no list in them: the game database is built, the software files stay.
    test::writeFile(front / "mame.ini", "rompath                   roms\r\nhashpath                  nowhere\r\n");
    test::writeFile(front / "roms.dat", kList);
    // Taken before the second run, so that the last check compares the file byte for byte with
    // what the first run wrote.
    const std::string before = test::readFile(front / "ini" / "software.dat");
    const InitialisationResult again = RunRomInitialisation(request, settings, database, {});
    // A failure in the software lists does not fail the run: ok stays true, and softwareWritten
    // and softwareError tell of it separately.
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_FALSE(again.softwareWritten);
    EXPECT_THAT(again.softwareError, ::testing::HasSubstr("nowhere"));
    EXPECT_EQ(test::readFile(front / "ini" / "software.dat"), before);
}

// Three failures in one folder, each with more in place than the last: no list, then a list cut
// short, then a whole list without mame.ini.
TEST(RomInitialisation, MissingListOrUnreadableRomFoldersChangeNothing)
{
    test::TempDir front;
    SettingsStore settings(front / "ini" / "kestrune.ini");
    // The list starts with an entry so that clearing it on failure would show.
    DatabaseList database = {"0|kept"};
    InitialisationRequest request;
    request.frontDir = front.path();
    request.flow = InitFlow::Reinitialise;
    request.machineList = front / "roms.dat";
    InitialisationResult result = RunRomInitialisation(request, settings, database, {});
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.error, ::testing::HasSubstr("no machine list"));

    // A run that stopped half way: the list lacks its closing tag, even with mame.ini in place.
    test::writeFile(front / "mame.ini", "rompath                 \"roms\"\r\n");
    test::writeFile(front / "roms.dat", std::string(kList.substr(0, kList.find("</machine>"))));
    result = RunRomInitialisation(request, settings, database, {});
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.error, ::testing::HasSubstr("incomplete"));
    EXPECT_THAT(database, ElementsAre("0|kept"));
    EXPECT_FALSE(fs::exists(front / "roms.dat")) << "the work file goes when the run fails";
    // Without this the last case would still find its ROM folder and would not test the missing
    // mame.ini.
    fs::remove(front / "mame.ini");

    test::writeFile(front / "roms.dat", kList); // but no mame.ini to say where the ROMs are
    result = RunRomInitialisation(request, settings, database, {});
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(database, ElementsAre("0|kept"));
    EXPECT_FALSE(fs::exists(front / "ini" / "kestrune.dat"));
    EXPECT_TRUE(settings.sectionKeys("kestruneui").empty());
    EXPECT_FALSE(fs::exists(front / "roms.dat"));
}

// A database that start-up could not read, or that cannot be read now, holds play counters a
// new database would lose: neither flow writes anything over it.
TEST(RomInitialisation, RefusesToReplaceADatabaseThatCouldNotBeRead)
{
    // The first flag is what the caller reports in the request, the second decides what lies on
    // the disk. Either one alone must stop the run.
    struct Case
    {
        const char *what;
        InitFlow flow;
        bool unreadableAtStart;
        bool unreadableNow;
    };
    const Case cases[] = {
        {"start-up could not read it", InitFlow::Reinitialise, true, false},
        {"it cannot be read now", InitFlow::Reinitialise, false, true},
        {"the wizard over an unreadable file", InitFlow::Wizard, false, true},
    };
    for (const Case &c : cases) {
        test::TempDir front;
        test::writeFile(front / "mame.ini", "rompath                   roms\r\n");
        const std::string played = "0|Pac-Man|Namco||1980||||||||||||||pacman.cpp||12|01:00:00||pacman|0";
        if (c.unreadableNow)
            fs::create_directories(front / "ini" / "kestrune.dat"); // reading a folder fails, also for root
        else
            test::writeFile(front / "ini" / "kestrune.dat", played + "\r\n");
        SettingsStore settings(front / "ini" / "kestrune.ini");
        DatabaseList database; // what start-up could not fill
        test::writeFile(front / "roms.dat", kList);
        InitialisationRequest request;
        request.frontDir = front.path();
        request.flow = c.flow;
        request.machineList = front / "roms.dat";
        // In the first case the file on disk can be read, so this flag is the sole reason to
        // refuse.
        request.databaseUnreadable = c.unreadableAtStart;
        const InitialisationResult result = RunRomInitialisation(request, settings, database, {});
        EXPECT_FALSE(result.ok) << c.what;
        // The words are checked too, so that a run failing for some other reason does not pass for
        // a refusal.
        EXPECT_THAT(result.error, ::testing::HasSubstr("play counters")) << c.what;
        EXPECT_TRUE(database.empty()) << c.what;
        EXPECT_FALSE(fs::exists(front / "roms.dat")) << c.what;
        // This matters for the wizard case, as that flow moves mame.ini away when it succeeds.
        EXPECT_TRUE(fs::exists(front / "mame.ini")) << c.what;
        // In the other cases a folder stands at this path, so there is no text to compare.
        if (!c.unreadableNow) {
            EXPECT_EQ(test::readFile(front / "ini" / "kestrune.dat"), played + "\r\n") << c.what;
        }
        EXPECT_TRUE(settings.sectionKeys("kestruneui").empty()) << c.what;
    }
}

// Three wizard runs, each over a different mame.ini, must leave three backups.
TEST(RomInitialisation, TheWizardNeverReplacesAnOlderBackupOfMameIni)
{
    test::TempDir front;
    SettingsStore settings(front / "ini" / "kestrune.ini");
    DatabaseList database;
    // None of the named folders is created, and the wizard is still expected to succeed.
    const char *originals[] = {"rompath mine\r\n", "rompath second\r\n", "rompath third\r\n"};
    for (const char *original : originals) {
        test::writeFile(front / "mame.ini", original);
        ASSERT_TRUE(runFlow(front, InitFlow::Wizard, settings, database).result.ok);
        EXPECT_FALSE(fs::exists(front / "mame.ini"));
    }
    // The oldest text keeps the plain .bak name, and later ones take the next free number: second
    // goes to .bak.1, third to .bak.2.
    EXPECT_EQ(test::readFile(front / "mame.ini.bak"), originals[0]);
    EXPECT_EQ(test::readFile(front / "mame.ini.bak.1"), originals[1]);
    EXPECT_EQ(test::readFile(front / "mame.ini.bak.2"), originals[2]);
}

} // namespace
} // namespace kestrune
