// The software lists against the real emulator: our audit of forged archives agrees with its
// -verifysoftlist, and an item chosen in the Software tab starts the machine with it.

#include "core/emulator/recordingfile.h"
#include "core/software/hashfile.h"
#include "core/software/softwarebuild.h"
#include "core/software/softwaredatabase.h"
#include "core/text/textutil.h"
#include "gui/frame/mainframe.h"
#include "gui/emulator/launchcontroller.h"
#include "gui/frame/processrunner.h"
#include "gui/software/softwarecontroller.h"
#include "gui/software/softwaretab.h"

#include "launchharness.h"
#include "runprogram.h"
#include "softwarecollection.h"
#include "zipwriter.h"

#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace kestrune {
namespace {

const std::filesystem::path kInstalledHash = "/usr/share/games/mame/hash";

// A cartridge list, one of parents and clones with several ROMs an item, and a CD list whose
// items are disks alone; the first items of each, forged in every way the generator knows.
TEST(SoftwareE2E, TheAuditAgreesWithTheEmulatorsOwn)
{
    test::TempDir dir;
    const std::vector<std::string> lists = {"a2600", "nes", "neocd"};
    std::vector<std::filesystem::path> files;
    for (const std::string &list : lists)
        files.push_back(kInstalledHash / (list + ".xml"));
    const test::ForgedSoftware forged = test::forgeSoftwareCollection(files, dir / "roms", 300);
    ASSERT_GT(forged.archives, 400u);
    ASSERT_GT(forged.disks, 10u);

    // Our side over the whole lists: items past the first 300 have no files and must come out
    // as not found on both sides.
    const SoftwareBuild build = BuildSoftwareLines(files, {(dir / "roms").string()});
    std::set<std::string> needsNothing;
    for (const std::filesystem::path &file : files) {
        ReadHashFile(file, [&](SoftwareItem &&item) {
            if (item.roms.empty() && item.disks.empty())
                needsNothing.insert(item.list + ":" + item.name);
        });
    }
    std::map<std::string, int> ours;
    for (const std::string &line : build.lines) {
        const std::optional<SoftwareEntry> e = ParseSoftwareLine(line);
        ASSERT_TRUE(e);
        if (!needsNothing.count(std::string(e->list) + ":" + std::string(e->name)))
            ours[std::string(e->list) + ":" + std::string(e->name)] = e->status;
    }
    std::map<std::string, std::string> emulator;
    for (const std::string &list : lists) {
        const test::ProgramRun run = test::runProgram(
            "/usr/games/mame", {"-noreadconfig", "-hashpath", kInstalledHash.string(), "-rompath",
                                (dir / "roms").string(), "-verifysoftlist", list});
        for (auto &[key, verdict] : test::parseVerifySoftware(run.out))
            emulator[key] = verdict;
    }
    const test::Agreement agreement = test::compareWithEmulator(ours, emulator);
    std::string differences;
    for (const std::string &d : agreement.differences)
        differences += "\n  " + d;
    EXPECT_GT(agreement.compared, 500u);
    EXPECT_GE(agreement.percent(), 99.9) << agreement.agreed << " of " << agreement.compared << differences;
    // Every kind of verdict was there to agree on.
    std::set<std::string> verdicts;
    for (const auto &[key, verdict] : emulator)
        verdicts.insert(verdict);
    EXPECT_EQ(verdicts, (std::set<std::string>{"bad", "best available", "good"}));
}

// A list of our own in a hash folder of the test: one a2600 cartridge whose ROM we made, so the
// real emulator runs the console with it. Its ROM is zeros, which the console runs happily.
TEST(SoftwareE2E, TheSoftwareTabStartsTheMachineWithTheItem)
{
    test::LaunchHarness h(true, {test::launchGameLine("a2600")});
    const std::filesystem::path hash = h.dir / "testhash";
    const std::filesystem::path roms = h.dir / "softroms";
    const std::string rom(4096, '\0');
    test::writeFile(roms / "a2600" / "kestrune" / "test.bin", rom);
    const test::ProgramRun sha = test::runProgram("/usr/bin/sha1sum", {(roms / "a2600" / "kestrune" / "test.bin").string()});
    ASSERT_EQ(sha.exitCode, 0);
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", test::crc32Of(rom));
    test::writeFile(hash / "a2600.xml", R"(<?xml version="1.0"?>
<softwarelist name="a2600" description="Kestrune test cartridges">
	<software name="kestrune">
		<description>Kestrune Test Cartridge</description>
		<year>2026</year>
		<publisher>Kestrune</publisher>
		<part name="cart" interface="a2600_cart">
			<dataarea name="rom" size="4096">
				<rom name="test.bin" size="4096" crc=")" + std::string(crc) + R"(" sha1=")" + sha.out.substr(0, 40) + R"("/>
			</dataarea>
		</part>
	</software>
</softwarelist>
)");
    // The machine's lists as the emulator itself names them.
    const test::ProgramRun listxml = test::runProgram("/usr/games/mame", {"-listxml", "a2600"});
    ASSERT_EQ(listxml.exitCode, 0);
    std::vector<std::string_view> lines;
    for (std::string_view line : splitView(listxml.out, '\n'))
        lines.push_back(trimBlanks(line));
    std::vector<std::string> machineLines;
    ReadMachineSoftwareLists(lines, &machineLines);
    std::vector<std::string> a2600Lines;
    for (const std::string &line : machineLines)
        if (line.starts_with("a2600|"))
            a2600Lines.push_back(line);
    ASSERT_FALSE(a2600Lines.empty());
    const SoftwareFilesResult written = WriteSoftwareFiles(h.dir.path(), {hash}, {roms.string()}, a2600Lines);
    ASSERT_TRUE(written.written) << written.error;
    ASSERT_EQ(written.build.statusCounts[0], 1u);

    // The run is headless, ends by itself, and finds our list and ROM.
    test::writeHeadlessGameIni(h, "a2600");
    std::string ini = test::readFile(h.dir / "ini" / "a2600.ini");
    ini += "hashpath                  " + hash.string() + "\r\nrompath                   " + roms.string() + "\r\n";
    test::writeFile(h.dir / "ini" / "a2600.ini", ini);

    h.start(true);
    RunState &st = h.state();
    ASSERT_NE(st.selectedGame(), nullptr);
    QTabWidget *pages = h.windows->frame->PageControl1;
    const int page = h.windows->software->pageIndex();
    ASSERT_TRUE(pages->isTabVisible(page));
    pages->setCurrentIndex(page);
    auto *list = h.main().findChild<QTableView *>(QStringLiteral("softwarelist"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), QStringLiteral("Kestrune Test Cartridge"));
    EXPECT_EQ(list->model()->index(0, 4).data().toString(), QStringLiteral("OK"));

    QSignalSpy finished(h.launch(), &LaunchController::gameFinished);
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(h.launch()->running()) << h.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(st.mame()->commandLine(), QStringLiteral("\"mame\"  a2600 kestrune"));
    EXPECT_EQ(st.mame()->arguments().mid(0, 2), (QStringList{QStringLiteral("a2600"), QStringLiteral("kestrune")}));
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(h.databaseRecord("a2600").played, "1") << "counted for the machine";
    EXPECT_GE(ParsePlayTime(h.databaseRecord("a2600").playtime).value_or(0), 1000u)
        << "the emulator ran the cartridge rather than stopping at once";
    EXPECT_EQ(st.settings().readText("software", "a2600"), "a2600:kestrune");

    // "Play Game and Record" of the list's pop-up menu: the recording is the machine's.
    emit h.windows->software->tab()->startRequested(QStringLiteral("a2600"), QStringLiteral("a2600"),
                                                      QStringLiteral("kestrune"), true);
    ASSERT_TRUE(h.launch()->running()) << h.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(st.mame()->commandLine(), QStringLiteral("\"mame\"  a2600 kestrune -rec a2600"));
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(h.databaseRecord("a2600").played, "2");
    const std::optional<std::string> recording = FindRecording(h.front + "inp", "a2600");
    ASSERT_TRUE(recording.has_value());

    // Its playback starts the machine with the same item, and the emulator accepts the input.
    h.launch()->PlaybackSelectedGame();
    ASSERT_TRUE(h.launch()->running()) << h.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(st.mame()->arguments().mid(0, 4),
              (QStringList{QStringLiteral("-playback"), QString::fromStdString(*recording), QStringLiteral("a2600"),
                           QStringLiteral("kestrune")}));
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_TRUE(h.messages.isEmpty()) << h.messages.join(QLatin1Char('|')).toStdString();

    // A recording of the plain machine replaces it and plays back with the machine alone.
    h.launch()->RecordSelectedGame();
    ASSERT_TRUE(h.launch()->running()) << h.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(st.mame()->commandLine(), QStringLiteral("\"mame\"  a2600 -rec a2600"));
    ASSERT_TRUE(finished.wait(60000));
    h.launch()->PlaybackSelectedGame();
    ASSERT_TRUE(h.launch()->running()) << h.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(st.mame()->arguments().mid(0, 4),
              (QStringList{QStringLiteral("-playback"), QString::fromStdString(*recording), QStringLiteral("a2600"),
                           QStringLiteral("-inipath")}));
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_TRUE(h.messages.isEmpty()) << h.messages.join(QLatin1Char('|')).toStdString();
}

} // namespace
} // namespace kestrune
