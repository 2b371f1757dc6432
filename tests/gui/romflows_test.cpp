/*
 * Drives the first-run wizard and the Initialize Roms command through the application's windows,
 * with a shell script in a temporary folder playing the emulator. A test lays out the folder,
 * registers steps for the modal windows it expects, builds and shows the windows, and waits until
 * activation is done. Modal windows block the code that opened them, so a polling timer does the
 * clicking meanwhile and leaves what it saw in local variables. The test checks those afterwards,
 * along with the database reloaded from disk, the settings and the state in memory.
 */
#include "core/database/gamedatabase.h"
#include "core/settings/columnorder.h"
#include "core/settings/settingsdefaults.h"
#include "gui/app/appwindows.h"
#include "gui/app/mainwindow.h"
#include "gui/database/badromsdialog.h"
#include "gui/database/initromsdialog.h"
#include "gui/database/machinelistrun.h"
#include "gui/database/setupwizard.h"
#include "gui/database/taskdialog.h"
#include "gui/frame/emulatorinicontroller.h"
#include "gui/frame/messages.h"
#include "gui/frame/runstate.h"
#include "gui/gamelist/gamelistcontroller.h"

#include "gui/frame/processrunner.h"
#include "tempdir.h"
#include "zipwriter.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace kestrune {
namespace {

using test::TempDir;
using test::writeFile;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

// pong needs no files; pacman's archive holds a wrong ROM (bad); puckman is a clone living in
// its parent's archive; the device gets no line.
constexpr std::string_view kList = R"xml(<?xml version="1.0"?>
<mame build="0.251 (Debian 0.251+dfsg.1-1)" debug="no" mameconfig="10">
	<machine name="pong" sourcefile="atari/pong.cpp">
		<description>Pong (Rev E) [TTL]</description>
		<year>1972</year>
		<manufacturer>Atari</manufacturer>
		<display tag="screen" type="raster" rotate="0" width="454" height="262" refresh="60.179204" />
		<sound channels="1"/>
		<input players="2" coins="1"/>
		<driver status="good" emulation="good" savestate="supported"/>
	</machine>
	<machine name="pacman" sourcefile="namco/pacman.cpp">
		<description>Pac-Man (Midway)</description>
		<rom name="pacman.6e" size="4096" crc="c1e6ab10"/>
	</machine>
	<machine name="puckman" sourcefile="namco/pacman.cpp" cloneof="pacman" romof="pacman">
		<description>PuckMan (Japan set 1)</description>
		<rom name="pacman.6e" merge="pacman.6e" size="4096" crc="c1e6ab10"/>
	</machine>
	<machine name="z80" sourcefile="z80.cpp" isdevice="yes" runnable="no">
		<description>Z80</description>
	</machine>
</mame>
)xml";

QString qpath(const fs::path &path)
{
    return QString::fromStdString(path.string());
}

// A front-end folder with a stand-in emulator printing the fixed list.
struct FrontEnd
{
    TempDir dir;
    explicit FrontEnd(bool withNplayers = false)
    {
        writeFile(dir / "list.xml", kList);
        // The script exits with 3 unless its first argument is -listxml, so an emulator started in
        // another way yields no list. It finds list.xml beside itself through $0 instead of
        // relying on the working directory, and exec replaces the shell with cat, so only one
        // process has to end.
        writeFile(dir / "mame", "#!/bin/sh\n[ \"$1\" = -listxml ] || exit 3\nexec cat \"$(dirname \"$0\")/list.xml\"\n");
        // Without the execute bit the script could not be started as a program.
        fs::permissions(dir / "mame", fs::perms::owner_all);
        fs::create_directories(dir / "roms");
        // The list wants CRC c1e6ab10 for pacman.6e. An archive holding deadbeef is present but
        // wrong, which shows up as status 3 at the end of the pacman line.
        test::writeZipWithCrcs(dir / "roms" / "pacman.zip", {"deadbeef"});
        if (withNplayers)
            writeFile(dir / "nplayers.ini", "[NPlayers]\r\npacman=1P\r\n");
    }
    // Loads the database from disk again at each call, so it shows what was really written and not
    // what the windows hold in memory. Returns an empty string when no line matches, which the
    // tests use to prove that a game is absent.
    std::string line(std::string_view romname) const
    {
        DatabaseList lines;
        LoadDatabase(DatabasePath(dir.path()), lines);
        for (const std::string &l : lines) {
            // The bars on both sides make this match a whole field: "|pong|" does not match inside
            // "|pong.cpp|" or "|Pong (Rev E) [TTL]|". The comparison looks at no particular
            // column, so the first line with such a field anywhere wins.
            if (l.find("|" + std::string(romname) + "|") != std::string::npos)
                return l;
        }
        return {};
    }
};

// Runs a step each time the poller sees a modal window of the given name.
class ModalDriver
{
public:
    // Polls every 10 ms. The timer also fires inside the nested event loop of a modal window,
    // which is what lets a test act while its own code is blocked. A step runs again on every tick
    // for as long as its window stays active, so steps must guard against repeating their clicks.
    // A modal window without a registered step is left alone.
    ModalDriver()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            const auto it = steps.find(modal->objectName());
            if (it != steps.end())
                it->second(modal);
        });
        m_timer.start();
        // Messages are collected here as text, so tests can count them and steps can wait for one
        // to arrive.
        Messages::setMessageHandler([this](QMessageBox::Icon, const QString &, const QString &text) { messages << text; });
    }
    // The handler captures this object and is held outside it, so it has to be taken out before
    // the object goes away.
    ~ModalDriver() { Messages::setMessageHandler({}); }

    // Keyed by the window's objectName. Steps may be added after start-up, as long as they are in
    // place before their window opens.
    std::map<QString, std::function<void(QWidget *)>> steps;
    QStringList messages;

private:
    // Declared last and therefore destroyed first, while the steps and messages used by its slot
    // still exist.
    QTimer m_timer;
};

// Looks up a descendant by type and object name. A miss is reported with the name, but null is
// still returned: the fatal ASSERT macros cannot be used in a function that returns a value.
template <typename T> T *child(QWidget *w, const char *name)
{
    T *found = w->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

TEST(SetupWizardFlow, FirstRunBuildsTheDatabaseFromTheEmulatorsList)
{
    // With nplayers.ini but no catver.ini, this run covers a shown Players column and a hidden
    // Category column; the next test covers the reverse.
    FrontEnd front(true);
    // A mame.ini from before the first run, with a search path that does not hold the ROMs. The
    // test later looks for exactly this text in mame.ini.bak.
    writeFile(front.dir / "mame.ini", "rompath                   /somewhere/else\r\n");
    ModalDriver driver;
    QString welcome;
    bool nextClicked = false;
    bool badRomsShown = false;
    QString badRomsText;
    driver.steps[QStringLiteral("TForm5")] = [&](QWidget *wizard) {
        if (nextClicked)
            return;
        // Set before the click, so that later ticks, which still find the wizard open while it
        // builds the database, do not press the button again.
        nextClicked = true;
        welcome = child<QLabel>(wizard, "memo1")->text();
        // The emulator was found by itself, so there is nothing to choose and Button1 is off.
        EXPECT_FALSE(child<QPushButton>(wizard, "Button1")->isEnabled());
        child<QCheckBox>(wizard, "showbadroms")->setChecked(true);
        QTest::mouseClick(child<QPushButton>(wizard, "Button2"), Qt::LeftButton);
        // Checked straight after the click, while the build is under way: the wizard cannot be
        // left, and vordering2 is visible.
        EXPECT_FALSE(child<QPushButton>(wizard, "exitbutton")->isEnabled());
        EXPECT_TRUE(child<QLabel>(wizard, "vordering2")->isVisible());
    };
    // Opens because showbadroms was ticked above. It is modal too, so the step has to close it or
    // activation would not finish before the timeout.
    driver.steps[QStringLiteral("TForm9")] = [&](QWidget *dialog) {
        badRomsShown = true;
        badRomsText = dialog->findChild<QPlainTextEdit *>()->toPlainText();
        dialog->close();
    };

    AppWindows windows(qpath(front.dir.path()));
    windows.createAll();
    windows.showMain();
    // Processes events until the wizard and all that follows it are over, for 20 seconds at most.
    // The steps above run inside this wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return windows.state->activationDone(); }, 20000));

    // Here the files that are not found keep a single blank before the colon, and Nplayers.ini,
    // the only one found, is already as long as the longest name, so no padding shows.
    EXPECT_EQ(welcome, "A valid emulator file was found: mame.\n\n\n\n\nOptional files:\n\n"
                       "History.dat : Not found\nMameinfo.dat : Not found\nCatver.ini : Not found\nNplayers.ini : Found\n");
    EXPECT_TRUE(badRomsShown);
    EXPECT_THAT(badRomsText.toStdString(), HasSubstr("pacman.zip"));
    // The fields come from the XML: one sound channel gives Mono, and width 454 with height 262
    // gives 454x262. The empty field after Atari is the category, for which there is no
    // catver.ini.
    EXPECT_THAT(front.line("pong"), ::testing::StartsWith("0|Pong (Rev E) [TTL]|Atari||1972||Mono|Raster|454x262|"));
    EXPECT_THAT(front.line("pong"), ::testing::EndsWith("||atari/pong.cpp||0|00:00:00||pong|0")); // nplayers.ini lacks it
    // From the right: status 3 for the wrong ROM, the name, an empty field, no play time, a play
    // count of 0 and the players text 1P taken from nplayers.ini.
    EXPECT_THAT(front.line("pacman"), ::testing::EndsWith("|1P|0|00:00:00||pacman|3"));
    EXPECT_TRUE(front.line("z80").empty());
    // The list has four machines; the z80 device is dropped, which leaves pong, pacman and
    // puckman.
    EXPECT_EQ(windows.state->database().size(), 3u);
    EXPECT_FALSE(fs::exists(front.dir / "roms.dat"));
    // The first run writes the emulator's options afresh; the user's own file is kept aside.
    EXPECT_EQ(test::readFile(front.dir / "mame.ini.bak"), "rompath                   /somewhere/else\r\n");

    SettingsStore &settings = windows.state->settings();
    EXPECT_THAT(settings.readText(kUiSection, "mameversion"), HasSubstr("M.A.M.E. build : 0.251 (Debian 0.251+dfsg.1-1) - Rom Scan Date: "));
    // Good games out of all games. Only pong counts as good, since it needs no files; pacman has
    // the wrong ROM, and puckman needs the same ROM from the same archive.
    EXPECT_EQ(settings.readText(kUiSection, "roms"), "1/3");
    // Starts from the default layout and lays the stored order over it, so the widths checked
    // below are those a later start would read back. Width 0 stands for a hidden column.
    ColumnLayout layout = DefaultColumnLayout();
    ReadColumnOrder(settings.readText(kUiSection, "colorder"), layout);
    EXPECT_EQ(layout.widths[3], 0);   // Category hidden without catver.ini
    EXPECT_EQ(layout.widths[13], 100); // Players shown with nplayers.ini
    // ... and so the list shows them once the settings have been applied.
    QHeaderView *header = windows.gameList->detailsView()->horizontalHeader();
    EXPECT_TRUE(header->isSectionHidden(3));
    EXPECT_FALSE(header->isSectionHidden(13));
    EXPECT_EQ(header->sectionSize(13), 100);
    windows.main->close();
}

TEST(SetupWizardFlow, FoundFilesAreAlignedAndDecideTheCategoryAndPlayersColumns)
{
    FrontEnd front;
    // Gives pong a category and says nothing of the other games.
    writeFile(front.dir / "catver.ini", "[Category]\r\npong=Sports / Tennis\r\n");
    // Today's history file is found as the history file.
    writeFile(front.dir / "history.xml", "<history/>");
    ModalDriver driver;
    bool nextClicked = false;
    QString welcome;
    driver.steps[QStringLiteral("TForm5")] = [&](QWidget *wizard) {
        // exchange returns the old value, so only the first tick gets past this line and the flag
        // is already set when the click happens.
        if (std::exchange(nextClicked, true))
            return;
        welcome = child<QLabel>(wizard, "memo1")->text();
        QTest::mouseClick(child<QPushButton>(wizard, "Button2"), Qt::LeftButton);
    };
    AppWindows windows(qpath(front.dir.path()));
    windows.createAll();
    windows.showMain();
    ASSERT_TRUE(QTest::qWaitFor([&] { return windows.state->activationDone(); }, 20000));
    // Proves that the wizard did open. Otherwise the text compared below would just be an empty
    // string.
    ASSERT_TRUE(nextClicked);
    // A found emulator's welcome aligns the colons of the files it found.
    EXPECT_EQ(welcome, "A valid emulator file was found: mame.\n\n\n\n\nOptional files:\n\n"
                       "History.dat  : Found\nMameinfo.dat : Not found\nCatver.ini   : Found\nNplayers.ini : Not found\n");
    // The same line as in the first test, except that the category field after Atari is now filled
    // from catver.ini.
    EXPECT_THAT(front.line("pong"), ::testing::StartsWith("0|Pong (Rev E) [TTL]|Atari|Sports / Tennis|1972|"));
    QHeaderView *header = windows.gameList->detailsView()->horizontalHeader();
    EXPECT_FALSE(header->isSectionHidden(3));
    EXPECT_EQ(header->sectionSize(3), 150);
    EXPECT_TRUE(header->isSectionHidden(13));
    windows.main->close();
}

TEST(SetupWizardFlow, ChooseRefusesOtherFoldersAndMame32AndCancelCloses)
{
    FrontEnd front;
    // With no emulator in the folder the wizard cannot go on by itself and has to ask for one.
    fs::remove(front.dir / "mame");
    TempDir elsewhere;
    writeFile(elsewhere / "mame", "#!/bin/sh\n");
    fs::permissions(elsewhere / "mame", fs::perms::owner_all);
    writeFile(front.dir / "MAME32.EXE", "");
    // One answer for each press of Button1: an emulator outside the folder, a Mame32 binary inside
    // it, and an empty name, which is what a cancelled file dialog returns.
    QStringList answers = {qpath(elsewhere / "mame"), qpath(front.dir / "MAME32.EXE"), QString()};
    ModalDriver driver;
    QString noEmulatorText;
    bool nextWasDisabled = false;
    int choices = 0;
    driver.steps[QStringLiteral("TForm5")] = [&](QWidget *wizard) {
        auto *wizardWindow = static_cast<SetupWizard *>(wizard);
        if (choices == 0) {
            noEmulatorText = child<QLabel>(wizard, "memo1")->text();
            nextWasDisabled = !child<QPushButton>(wizard, "Button2")->isEnabled();
            // Replaces the file dialog before the first press, so that no real one opens.
            wizardWindow->setFileChooser([&](QWidget *, const QString &) { return answers.takeFirst(); });
        }
        // Presses on three ticks, one for each answer. The third, cancelled choice has to close
        // the wizard: from the fourth tick on nothing is pressed, so a wizard that stayed open
        // would make the wait below time out.
        if (choices++ < 3)
            QTest::mouseClick(child<QPushButton>(wizard, "Button1"), Qt::LeftButton);
    };
    AppWindows windows(qpath(front.dir.path()));
    windows.createAll();
    windows.showMain();
    ASSERT_TRUE(QTest::qWaitFor([&] { return windows.state->activationDone(); }, 10000));
    EXPECT_EQ(noEmulatorText, "No known Mame executable was found in the root folder.\n\nYou have to choose a valid Mame "
                              "binary manually.\n\nNote: Kestrune does not support Mame32 binaries!\n");
    EXPECT_TRUE(nextWasDisabled);
    // The emulator outside the folder is refused unless a link to it is wanted (No here).
    ASSERT_EQ(driver.messages.size(), 2);
    // This longer text, with a blank line and the path after the first sentence, carries the offer
    // of a link. When the name is already taken, the next test expects the bare sentence instead.
    EXPECT_TRUE(driver.messages[0].startsWith(QStringLiteral("The mame file must be in the same folder as Kestrune !\n\n")))
        << driver.messages[0].toStdString();
    EXPECT_TRUE(driver.messages[0].contains(qpath(elsewhere / "mame"))) << driver.messages[0].toStdString();
    EXPECT_EQ(driver.messages[1], QStringLiteral("Kestrune does not support Mame32 binaries"));
    // symlink_status looks at the link itself. A plain exists would follow it and overlook a link
    // whose target is missing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(front.dir / "mame")));
    EXPECT_TRUE(windows.state->emulatorFile().isEmpty());
    EXPECT_TRUE(front.line("pong").empty());
    windows.main->close();
}

// Debian's emulator lives in /usr/games: choosing it offers a link in the front-end folder,
// which then is the emulator there. A name already taken in the folder is not replaced.
TEST(SetupWizardFlow, AnEmulatorElsewhereIsLinkedIntoTheFolderOnRequest)
{
    // Both cases run in a folder of their own: first with the name mame free, then with a file of
    // that name in the way.
    for (const bool nameTaken : {false, true}) {
        FrontEnd front;
        fs::remove(front.dir / "mame");
        if (nameTaken)
            writeFile(front.dir / "mame", "not the emulator");
        QStringList questions;
        // Answers yes to each question and records it. With this handler in place the offer of a
        // link arrives here and not among the driver's messages.
        Messages::setQuestionHandler([&](const QString &, const QString &text) {
            questions << text;
            return true;
        });
        ModalDriver driver;
        QString chosenText;
        bool nextEnabled = false;
        int step = 0;
        driver.steps[QStringLiteral("TForm5")] = [&](QWidget *wizard) {
            // One pass is enough: choose, read the wizard's reaction and leave with exitbutton,
            // all within the same tick. No database is built in this test.
            if (step++ != 0)
                return;
            static_cast<SetupWizard *>(wizard)->setFileChooser([](QWidget *, const QString &) { return QStringLiteral("/usr/games/mame"); });
            QTest::mouseClick(child<QPushButton>(wizard, "Button1"), Qt::LeftButton);
            chosenText = child<QLabel>(wizard, "memo1")->text();
            nextEnabled = child<QPushButton>(wizard, "Button2")->isEnabled();
            QTest::mouseClick(child<QPushButton>(wizard, "exitbutton"), Qt::LeftButton);
        };
        AppWindows windows(qpath(front.dir.path()));
        windows.createAll();
        windows.showMain();
        ASSERT_TRUE(QTest::qWaitFor([&] { return windows.state->activationDone(); }, 10000));
        // The handler refers to this pass's local list, so it is taken out before the list ends
        // with the loop body.
        Messages::setQuestionHandler({});
        if (nameTaken) {
            // With the name taken there must be no offer at all, only the refusal, and the file in
            // the way keeps its content.
            EXPECT_TRUE(questions.isEmpty());
            EXPECT_EQ(driver.messages, QStringList({"The mame file must be in the same folder as Kestrune !"}));
            EXPECT_EQ(test::readFile(front.dir / "mame"), "not the emulator");
            EXPECT_TRUE(windows.state->emulatorFile().isEmpty());
        } else {
            ASSERT_EQ(questions.size(), 1);
            EXPECT_TRUE(questions[0].contains(QStringLiteral("/usr/games/mame"))) << questions[0].toStdString();
            // is_symlink and read_symlink examine the link and not its target, so these two checks
            // do not themselves depend on an emulator being installed in /usr/games.
            ASSERT_TRUE(fs::is_symlink(front.dir / "mame"));
            EXPECT_EQ(fs::read_symlink(front.dir / "mame"), "/usr/games/mame");
            EXPECT_EQ(windows.state->emulatorFile(), QStringLiteral("mame"));
            EXPECT_TRUE(nextEnabled);
            EXPECT_TRUE(chosenText.contains(QStringLiteral("You have selected MAME as a valid mame binary."))) << chosenText.toStdString();
        }
        windows.main->close();
    }
}

TEST(SetupWizardFlow, AChosenEmulatorInTheFolderIsTakenAndAFailedStartGivesTheButtonsBack)
{
    FrontEnd front;
    // A name the wizard does not recognise by itself, so the emulator has to be picked by hand
    // although it lies in the right folder.
    fs::rename(front.dir / "mame", front.dir / "mybuild");
    writeFile(front.dir / "history.dat", "");
    ModalDriver driver;
    QString chosenText;
    bool nextEnabled = false;
    bool buttonsBack = false;
    int step = 0;
    // Works in two stages across ticks. The first chooses the emulator, breaks it and presses
    // Button2; the second waits for the failure message before it looks at the buttons, because
    // the failure is not awaited within the click.
    driver.steps[QStringLiteral("TForm5")] = [&](QWidget *wizard) {
        auto *wizardWindow = static_cast<SetupWizard *>(wizard);
        if (step == 0) {
            ++step;
            wizardWindow->setFileChooser([&](QWidget *, const QString &) { return qpath(front.dir / "mybuild"); });
            QTest::mouseClick(child<QPushButton>(wizard, "Button1"), Qt::LeftButton);
            chosenText = child<QLabel>(wizard, "memo1")->text();
            nextEnabled = child<QPushButton>(wizard, "Button2")->isEnabled();
            // The emulator cannot be started: its interpreter does not exist.
            writeFile(front.dir / "mybuild", "#!/nonexistent/interpreter\n");
            // The file is broken only after the wizard has accepted it, so it is the start that
            // fails and not the choice.
            fs::permissions(front.dir / "mybuild", fs::perms::owner_all);
            QTest::mouseClick(child<QPushButton>(wizard, "Button2"), Qt::LeftButton);
        } else if (step == 1 && !driver.messages.isEmpty()) {
            ++step;
            buttonsBack = child<QPushButton>(wizard, "Button2")->isEnabled()
                && child<QPushButton>(wizard, "exitbutton")->isEnabled();
            QTest::mouseClick(child<QPushButton>(wizard, "exitbutton"), Qt::LeftButton);
        }
    };
    AppWindows windows(qpath(front.dir.path()));
    windows.createAll();
    windows.showMain();
    ASSERT_TRUE(QTest::qWaitFor([&] { return windows.state->activationDone(); }, 10000));
    // After a choice by hand the names are not padded, so History.dat has a single blank although
    // it was found, and the file name appears in capitals.
    EXPECT_EQ(chosenText, "\nYou have selected MYBUILD as a valid mame binary.\nThe next step will search for valid Roms.\n\n"
                          "Optional files:\n\nHistory.dat : Found\nMameinfo.dat : Not found\nCatver.ini : Not found\n"
                          "Nplayers.ini : Not found\n");
    EXPECT_TRUE(nextEnabled);
    EXPECT_TRUE(buttonsBack);
    ASSERT_FALSE(driver.messages.isEmpty());
    EXPECT_THAT(driver.messages.first().toStdString(), HasSubstr("The game database was not changed."));
    // The choice is stored even though the build failed.
    EXPECT_EQ(windows.state->settings().readText(kUiSection, "mamefile"), "mybuild");
    EXPECT_EQ(windows.state->emulatorFile(), "mybuild");
    EXPECT_FALSE(fs::exists(front.dir / "roms.dat"));
    EXPECT_TRUE(front.line("pong").empty());
    windows.main->close();
}

// A folder that has been through a first run: settings, mame.ini and a database with a played game.
void prepareInitialised(FrontEnd &front, const std::string &extraUi = {})
{
    // extraUi lands inside the kestruneui section because it is inserted before the favorites
    // header, so it must hold plain key=value lines.
    writeFile(front.dir / "ini" / "kestrune.ini",
              "[kestruneui]\r\nmamefile=mame\r\nfrontdir=" + front.dir.path().string() + "/\r\n" + extraUi
                  + "\r\n[favorites]\r\ncount=1\r\npong=1\r\n");
    writeFile(front.dir / "mame.ini", "rompath                   roms\r\n");
    // The pong line has players 2, play count 5, ten minutes of play time and status 2, with a
    // description and source file that differ from the emulator's list. The gone line names a game
    // the list does not contain, so a rebuild has to drop it.
    writeFile(front.dir / "ini" / "kestrune.dat",
              "1|My Pong|Atari||1972||Mono|||||||||||||pong.cpp|2|5|00:10:00||pong|2\r\n"
              "1|Gone|X||1990||||||||||||||x.c||0|00:00:00||gone|2\r\n");
}

TEST(InitializeRomsFlow, RebuildsKeepingCountersAndShowsProgressInTheTaskDialog)
{
    FrontEnd front;
    prepareInitialised(front, "keepfav=1\r\n");
    ModalDriver driver;
    QString doneInstruction, doneContent;
    bool okPressed = false;
    bool badShown = false;
    driver.steps[QStringLiteral("scannen")] = [&](QWidget *box) {
        auto *dialog = static_cast<TaskDialog *>(box);
        // The box stays open while the list is read, and ok is enabled only at the end. Until then
        // each tick returns here.
        if (okPressed || !child<QPushButton>(box, "ok")->isEnabled())
            return;
        okPressed = true;
        doneInstruction = dialog->instruction();
        doneContent = dialog->content();
        // Ticking this before ok asks for the list of bad ROMs, which the TForm9 step then closes.
        child<QCheckBox>(box, "verification")->setChecked(true);
        QTest::mouseClick(child<QPushButton>(box, "ok"), Qt::LeftButton);
    };
    driver.steps[QStringLiteral("TForm9")] = [&](QWidget *dialog) {
        badShown = true;
        dialog->close();
    };
    AppWindows windows(qpath(front.dir.path()));
    windows.createAll();
    windows.showMain();
    ASSERT_TRUE(QTest::qWaitFor([&] { return windows.state->activationDone(); }, 10000));
    // A search left from before the rebuild; the test expects it to be cleared, so that the new
    // list is not shown filtered.
    windows.main->searchtag->setText(QStringLiteral("pac"));
    QSignalSpy rebuilt(windows.initRoms, &InitRomsDialog::databaseRebuilt);
    QSignalSpy closed(windows.initRoms, &InitRomsDialog::progressClosed);

    // Returns only after the box has been closed, so the checks follow without a wait. The clicks
    // come from the driver's timer in the meantime.
    windows.main->actInitializeRoms->trigger();
    EXPECT_TRUE(driver.messages.isEmpty()) << driver.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(okPressed);
    EXPECT_TRUE(badShown);
    EXPECT_EQ(doneInstruction, "Done!");
    EXPECT_EQ(rebuilt.count(), 1);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(doneContent, " \n \n \n ");
    EXPECT_EQ(windows.main->statusPanel(1)->text(), "Roms: 1/3");
    // The text stops before the "- Rom Scan Date: " part that the first-run test finds in the
    // stored setting.
    EXPECT_EQ(windows.main->statusPanel(4)->text(), "M.A.M.E. build : 0.251 (Debian 0.251+dfsg.1-1) ");
    EXPECT_TRUE(windows.main->searchtag->text().isEmpty());
    // The played game keeps its line, with the new status and the flag that goes with it; the
    // database is on disk.
    EXPECT_EQ(front.line("pong"), "0|My Pong|Atari||1972||Mono|||||||||||||pong.cpp|2|5|00:10:00||pong|0");
    EXPECT_TRUE(front.line("gone").empty());
    EXPECT_EQ(windows.state->database().size(), 3u);
    // keepfav=1: the favourites are gone
    EXPECT_FALSE(windows.state->settings().keyExists("favorites", "pong"));
    EXPECT_EQ(windows.state->favoritesCount(), 0);
    EXPECT_FALSE(windows.main->actShowFavorites->isEnabled());
    windows.main->close();
}

TEST(InitializeRomsFlow, WithoutAnEmulatorOrWhenItCannotStartNothingChanges)
{
    FrontEnd front;
    prepareInitialised(front);
    // Kept to compare the whole file afterwards, so that any rewrite with other content is
    // noticed.
    const std::string before = test::readFile(front.dir / "ini" / "kestrune.dat");
    // An emulator whose interpreter does not exist: the start fails.
    writeFile(front.dir / "mame", "#!/nonexistent/interpreter\n");
    fs::permissions(front.dir / "mame", fs::perms::owner_all);
    ModalDriver driver;
    QString failInstruction;
    driver.steps[QStringLiteral("scannen")] = [&](QWidget *box) {
        // Waits for the box to reach its end state; the instruction then tells the failure.
        if (!child<QPushButton>(box, "ok")->isEnabled())
            return;
        failInstruction = static_cast<TaskDialog *>(box)->instruction();
        QTest::mouseClick(child<QPushButton>(box, "ok"), Qt::LeftButton);
    };
    AppWindows windows(qpath(front.dir.path()));
    windows.createAll();
    windows.showMain();
    ASSERT_TRUE(QTest::qWaitFor([&] { return windows.state->activationDone(); }, 10000));
    windows.main->actInitializeRoms->trigger();
    EXPECT_EQ(failInstruction, "The emulator's machine list could not be read.");
    EXPECT_EQ(test::readFile(front.dir / "ini" / "kestrune.dat"), before);
    // Still the two prepared entries, pong and gone: the list in memory is not replaced either.
    EXPECT_EQ(windows.state->database().size(), 2u);

    // The second case, in the same session: no emulator is set. The text is cleared first, so that
    // it can only be filled again if the box opens.
    windows.state->setEmulatorFile(QString());
    failInstruction.clear();
    windows.main->actInitializeRoms->trigger();
    EXPECT_TRUE(failInstruction.isEmpty()); // the box never opened
    EXPECT_EQ(driver.messages.last(), "\nNo Mame binary selected !");
    windows.main->close();
}

// Start-up could not read the database: Initialize Roms refuses with a message and writes
// nothing, also when the file has become readable since (the list in memory lacks its counters).
TEST(InitializeRomsFlow, RefusesOverADatabaseStartUpCouldNotRead)
{
    for (const bool readableLater : {false, true}) {
        FrontEnd front;
        prepareInitialised(front);
        const std::string played = test::readFile(front.dir / "ini" / "kestrune.dat");
        // The file has to go first, because a folder cannot be created where a regular file has
        // the same name.
        fs::remove(front.dir / "ini" / "kestrune.dat");
        fs::create_directories(front.dir / "ini" / "kestrune.dat"); // reading a folder fails, also for root
        ModalDriver driver;
        bool boxOpened = false;
        // The box is not expected. If it opens all the same, the step notes it and presses ok, so
        // that the test fails instead of hanging.
        driver.steps[QStringLiteral("scannen")] = [&](QWidget *box) {
            boxOpened = true;
            if (child<QPushButton>(box, "ok")->isEnabled())
                QTest::mouseClick(child<QPushButton>(box, "ok"), Qt::LeftButton);
        };
        AppWindows windows(qpath(front.dir.path()));
        windows.createAll();
        windows.showMain();
        ASSERT_TRUE(QTest::qWaitFor([&] { return windows.state->activationDone(); }, 10000));
        // The state this test rests on: start-up went through, but without a loaded database.
        ASSERT_FALSE(windows.state->databaseLoaded());
        ASSERT_EQ(driver.messages.size(), 1) << "start-up warns";
        // Now the file is back and readable, while the list in memory is still the one from the
        // failed load. The refusal has to go by what happened at start-up, not by the file's
        // present state.
        if (readableLater) {
            fs::remove(front.dir / "ini" / "kestrune.dat");
            writeFile(front.dir / "ini" / "kestrune.dat", played);
        }

        windows.main->actInitializeRoms->trigger();
        EXPECT_FALSE(boxOpened) << readableLater;
        // One warning from start-up and one refusal.
        ASSERT_EQ(driver.messages.size(), 2) << readableLater;
        EXPECT_THAT(driver.messages.last().toStdString(), HasSubstr("lose every play count and play time")) << readableLater;
        EXPECT_FALSE(fs::exists(front.dir / "roms.dat")) << readableLater;
        if (readableLater) {
            EXPECT_EQ(test::readFile(front.dir / "ini" / "kestrune.dat"), played);
        } else {
            EXPECT_TRUE(fs::is_directory(front.dir / "ini" / "kestrune.dat"));
        }
        windows.main->close();
        // The close does not write the empty list over the file either.
        if (readableLater) {
            EXPECT_EQ(test::readFile(front.dir / "ini" / "kestrune.dat"), played);
        }
    }
}

// The first-run wizard over a database file that cannot be read: the build refuses, the
// message says why, and the wizard gives its buttons back.
TEST(SetupWizardFlow, RefusesOverADatabaseThatCannotBeRead)
{
    FrontEnd front;
    // Only the folder in place of the database exists and no settings file, so start-up still
    // takes the first-run path.
    fs::create_directories(front.dir / "ini" / "kestrune.dat");
    ModalDriver driver;
    bool nextClicked = false;
    bool buttonsBack = false;
    driver.steps[QStringLiteral("TForm5")] = [&](QWidget *wizard) {
        if (!std::exchange(nextClicked, true)) {
            QTest::mouseClick(child<QPushButton>(wizard, "Button2"), Qt::LeftButton);
        } else if (!driver.messages.isEmpty() && !buttonsBack) {
            buttonsBack = child<QPushButton>(wizard, "Button2")->isEnabled();
            QTest::mouseClick(child<QPushButton>(wizard, "exitbutton"), Qt::LeftButton);
        }
    };
    AppWindows windows(qpath(front.dir.path()));
    windows.createAll();
    windows.showMain();
    ASSERT_TRUE(QTest::qWaitFor([&] { return windows.state->activationDone(); }, 20000));
    EXPECT_TRUE(buttonsBack);
    ASSERT_FALSE(driver.messages.isEmpty());
    EXPECT_THAT(driver.messages.first().toStdString(), HasSubstr("play counters"));
    EXPECT_TRUE(fs::is_directory(front.dir / "ini" / "kestrune.dat"));
    EXPECT_FALSE(fs::exists(front.dir / "roms.dat"));
    windows.main->close();
}

// The list is read while the emulator is still printing it: a stand-in prints the first half,
// waits for the test's signal (giving up after a while, so that a flow that does not read
// early fails instead of hanging), then prints the rest.
TEST(InitializeRomsFlow, ReadsTheListWhileTheEmulatorPrintsIt)
{
    FrontEnd front;
    prepareInitialised(front);
    // The cut falls right before the pacman entry, so the first part holds the XML header and the
    // complete pong entry, and its length is exactly this offset.
    const std::size_t half = kList.find("\t<machine name=\"pacman\"");
    writeFile(front.dir / "first.xml", std::string(kList.substr(0, half)));
    writeFile(front.dir / "rest.xml", std::string(kList.substr(half)));
    // The loop ends when a file named go appears or after 500 rounds of 0.02 seconds, about ten
    // seconds in all. This script does not look at its arguments.
    writeFile(front.dir / "mame", "#!/bin/sh\nd=\"$(dirname \"$0\")\"\ncat \"$d/first.xml\"\n"
                                  "n=0; while [ ! -e \"$d/go\" ] && [ $n -lt 500 ]; do sleep 0.02; n=$((n+1)); done\n"
                                  "cat \"$d/rest.xml\"\n");
    fs::permissions(front.dir / "mame", fs::perms::owner_all);
    ModalDriver driver;
    std::size_t followedBeforeTheEnd = 0;
    AppWindows windows(qpath(front.dir.path()));
    windows.createAll();
    windows.showMain();
    ASSERT_TRUE(QTest::qWaitFor([&] { return windows.state->activationDone(); }, 10000));
    // Available only once the windows exist, which is why the step below is registered after
    // start-up. Its box opens no sooner than the trigger.
    MachineListRun *run = windows.initRoms->mameini();
    driver.steps[QStringLiteral("scannen")] = [&](QWidget *box) {
        if (child<QPushButton>(box, "ok")->isEnabled()) {
            QTest::mouseClick(child<QPushButton>(box, "ok"), Qt::LeftButton);
        } else if (!fs::exists(front.dir / "go") && run->bytesFollowed() >= half) {
            followedBeforeTheEnd = run->bytesFollowed();
            writeFile(front.dir / "go", "");
        }
    };
    windows.main->actInitializeRoms->trigger();
    // More than half would mean the emulator went on by itself after its time ran out, and 0 that
    // the first part was never seen early.
    EXPECT_EQ(followedBeforeTheEnd, half) << "the first half was read before the emulator went on";
    EXPECT_TRUE(driver.messages.isEmpty()) << driver.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(windows.state->database().size(), 3u);
    EXPECT_THAT(front.line("pacman"), ::testing::EndsWith("|pacman|3"));
    EXPECT_FALSE(fs::exists(front.dir / "roms.dat"));
    windows.main->close();
}

TEST(InitializeRomsFlow, AMameIniWithoutARompathLineUsesTheOptionsFolderValue)
{
    FrontEnd front;
    prepareInitialised(front);
    TempDir elsewhere;
    test::writeZipWithCrcs(elsewhere / "pacman.zip", {"c1e6ab10"}); // the good one; roms/ holds a bad one
    ModalDriver driver;
    driver.steps[QStringLiteral("scannen")] = [&](QWidget *box) {
        if (child<QPushButton>(box, "ok")->isEnabled())
            QTest::mouseClick(child<QPushButton>(box, "ok"), Qt::LeftButton);
    };
    AppWindows windows(qpath(front.dir.path()));
    windows.createAll();
    windows.showMain();
    ASSERT_TRUE(QTest::qWaitFor([&] { return windows.state->activationDone(); }, 10000));
    // Replaces the prepared file, whose rompath line pointed to roms, so that the folder value set
    // next is the only search path left.
    writeFile(front.dir / "mame.ini", "# no search path here\r\nwindow                    1\r\n");
    windows.emulatorIni->folders().rompath = elsewhere.path().string();
    windows.main->actInitializeRoms->trigger();
    EXPECT_TRUE(driver.messages.isEmpty()) << driver.messages.join(QLatin1Char('|')).toStdString();
    // Status 0 shows that the other folder was searched: the archive in roms has the wrong CRC and
    // would have given 3.
    EXPECT_THAT(front.line("pacman"), ::testing::EndsWith("|pacman|0"));
    windows.main->close();
}

} // namespace
} // namespace kestrune

namespace kestrune {
namespace {

// A stand-in emulator that prints the start of its list and then hangs.
void hangHalfWay(FrontEnd &front)
{
    // The same cut as above: the header and the pong entry are complete, and the closing tag of
    // the list never comes.
    writeFile(front.dir / "first.xml", std::string(kList.substr(0, kList.find("\t<machine name=\"pacman\""))));
    // exec makes sleep take over the shell's process, so ending the started process ends the sleep
    // too and leaves no child behind.
    writeFile(front.dir / "mame", "#!/bin/sh\ncat \"$(dirname \"$0\")/first.xml\"\nexec sleep 1000\n");
    fs::permissions(front.dir / "mame", fs::perms::owner_all);
}

// Nothing else ends an emulator that hangs while it prints its list: Stop ends it, the database
// stays as it was in memory and on disk, and the buttons come back.
TEST(InitializeRomsFlow, StopEndsAnEmulatorThatHangsAndChangesNothing)
{
    FrontEnd front;
    prepareInitialised(front);
    hangHalfWay(front);
    const std::string before = test::readFile(front.dir / "ini" / "kestrune.dat");
    ModalDriver driver;
    AppWindows windows(qpath(front.dir.path()));
    windows.createAll();
    windows.showMain();
    ASSERT_TRUE(QTest::qWaitFor([&] { return windows.state->activationDone(); }, 10000));
    MachineListRun *run = windows.initRoms->mameini();
    bool stopped = false;
    bool stopHidden = false;
    QString instruction, content;
    driver.steps[QStringLiteral("scannen")] = [&](QWidget *box) {
        QPushButton *stop = child<QPushButton>(box, "stop");
        // Waits until some of the list has arrived, so Stop hits an emulator in the middle of its
        // output and not one that is just starting.
        if (!stopped && stop->isVisible() && run->bytesFollowed() > 0) {
            stopped = true;
            QTest::mouseClick(stop, Qt::LeftButton);
        } else if (stopped && child<QPushButton>(box, "ok")->isEnabled()) {
            stopHidden = !stop->isVisible();
            instruction = static_cast<TaskDialog *>(box)->instruction();
            content = static_cast<TaskDialog *>(box)->content();
            QTest::mouseClick(child<QPushButton>(box, "ok"), Qt::LeftButton);
        }
    };
    windows.main->actInitializeRoms->trigger();
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(stopHidden);
    // The process itself has to be gone, not just the box.
    EXPECT_FALSE(run->runner()->isRunning());
    EXPECT_EQ(instruction, "The emulator's machine list could not be read.");
    EXPECT_THAT(content.toStdString(), HasSubstr("stopped"));
    EXPECT_THAT(content.toStdString(), HasSubstr("The game database was not changed."));
    EXPECT_EQ(test::readFile(front.dir / "ini" / "kestrune.dat"), before);
    // The pong entry had already been printed in full, yet nothing from the partial list may reach
    // the database.
    EXPECT_EQ(windows.state->database().size(), 2u);
    EXPECT_FALSE(fs::exists(front.dir / "roms.dat"));
    EXPECT_TRUE(windows.main->actInitializeRoms->isEnabled());
    windows.main->close();
}

TEST(SetupWizardFlow, StopEndsAnEmulatorThatHangsAndGivesTheButtonsBack)
{
    FrontEnd front;
    hangHalfWay(front);
    ModalDriver driver;
    int step = 0;
    bool buttonsBack = false;
    bool stopHidden = false;
    // Each stage waits for the sign left by the one before: the stop button appearing after
    // Button2, then the failure message after Stop.
    driver.steps[QStringLiteral("TForm5")] = [&](QWidget *wizard) {
        QPushButton *stop = child<QPushButton>(wizard, "stopbutton");
        if (step == 0) {
            ++step;
            EXPECT_FALSE(stop->isVisible());
            QTest::mouseClick(child<QPushButton>(wizard, "Button2"), Qt::LeftButton);
        } else if (step == 1 && stop->isVisible()) {
            ++step;
            QTest::mouseClick(stop, Qt::LeftButton);
        } else if (step == 2 && !driver.messages.isEmpty()) {
            ++step;
            stopHidden = !stop->isVisible();
            buttonsBack = child<QPushButton>(wizard, "Button2")->isEnabled()
                && child<QPushButton>(wizard, "exitbutton")->isEnabled();
            QTest::mouseClick(child<QPushButton>(wizard, "exitbutton"), Qt::LeftButton);
        }
    };
    AppWindows windows(qpath(front.dir.path()));
    windows.createAll();
    windows.showMain();
    ASSERT_TRUE(QTest::qWaitFor([&] { return windows.state->activationDone(); }, 20000));
    // All three stages ran: start, stop and leaving the wizard. A lower number tells where the
    // flow got stuck.
    EXPECT_EQ(step, 3);
    EXPECT_TRUE(buttonsBack);
    EXPECT_TRUE(stopHidden);
    ASSERT_FALSE(driver.messages.isEmpty());
    EXPECT_THAT(driver.messages.first().toStdString(), HasSubstr("stopped"));
    EXPECT_THAT(driver.messages.first().toStdString(), HasSubstr("The game database was not changed."));
    EXPECT_FALSE(fs::exists(front.dir / "roms.dat"));
    // There is no database from an earlier run here, so the stopped build must not leave one
    // holding the part it had read.
    EXPECT_TRUE(front.line("pong").empty());
    windows.main->close();
}

} // namespace
} // namespace kestrune
