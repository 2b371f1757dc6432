// The Preferences window, the languages, the skin and the pane tabs on the running program.
#include "core/database/gamedatabase.h"
#include "core/settings/settingsdefaults.h"
#include "core/settings/settingsstore.h"
#include "core/text/textfile.h"
#include "gui/app/appwindows.h"
#include "gui/app/mainwindow.h"
#include "gui/frame/emulatorinicontroller.h"
#include "gui/frame/mainframe.h"
#include "gui/frame/messages.h"
#include "gui/frame/runstate.h"
#include "gui/gamelist/gamelistcontroller.h"
#include "gui/languages/languagecontroller.h"
#include "gui/preferences/preferencescontroller.h"
#include "gui/preferences/preferencesdialog.h"

#include "qtprint.h"
#include "tempdir.h"
#include "zipwriter.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTableView>
#include <QSlider>
#include <QTimer>
#include <QHelpEvent>
#include <QToolBar>
#include <QToolTip>

#include <gtest/gtest.h>

namespace kestrune {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;
namespace fs = std::filesystem;

// Runs the program in a temporary folder and checks what the Preferences window, skins, languages
// and pane tabs do to the screen, the live settings and the files on disk. Program writes the
// settings, a database of two games and optional extras first, and only then creates the windows,
// because they read those files at start. Tests change settings through withDialog or by
// triggering menu actions. They then look at the live state, or close the program and read the
// settings file again to see what was saved.
std::string gameLine(const std::string &rom, const std::string &played, const std::string &playtime)
{
    // Only the ROM name, the play count and the play time vary. A test can thus build the line it
    // expects after a change and compare it whole, which also shows that no other field was
    // touched.
    return "1|Game " + rom + "|Maker||1981||Mono|Raster|256x224|Horizontal|Joy8way|60|Good|Good|good|good|good||drv.c|2|" +
           played + "|" + playtime + "||" + rom + "|1";
}

// One program with its own folder, gone when the object is. The message handler and file picker
// are shared by the whole process, so two of these must not be alive at once: the second would
// take over the first one's messages.
class Program
{
public:
    // The settings callback runs after the defaults and can override them; the files callback runs
    // after the constructor's own files are written. With emulator set to false no emulator is
    // named or created.
    explicit Program(const std::function<void(SettingsStore &)> &settings = {}, bool emulator = true,
                     const std::function<void(const TempDir &)> &files = {})
    {
        // This store is separate from the one the program opens later, so whatever is set here
        // counts only once it has been flushed to the file.
        SettingsStore store(dir / "ini" / "kestrune.ini");
        WriteFirstRunDefaults(store, front(), emulator ? "mame" : "");
        // The tests start with the tabs shown unless their settings callback says otherwise.
        store.writeText(kUiSection, "showtabs", "1");
        if (settings)
            settings(store);
        fs::create_directories(store.path().parent_path());
        EXPECT_TRUE(store.flush());
        // Two games with different counts and times, so a test can tell the rows apart. Their
        // order here is the order expected in the saved file.
        writeFile(dir / "ini" / "kestrune.dat",
                  joinCrLf({gameLine("pacman", "12", "01:02:03"), gameLine("galaga", "3", "00:10:00")}));
        if (emulator) {
            // A stand-in emulator: only its presence counts here.
            writeFile(dir / "mame", "#!/bin/sh\nexit 1\n");
            // The script needs its execute bit to pass as a program; owner_all grants it.
            fs::permissions(dir / "mame", fs::perms::owner_all);
        }
        if (files)
            files(dir);
        // Installed before the windows exist, so that messages raised during start are collected
        // too, such as the one about an unreadable skin.
        Messages::setMessageHandler([this](QMessageBox::Icon, const QString &, const QString &text) { messages << text; });
        windows = std::make_unique<AppWindows>(QString::fromStdString(dir.path().string()));
        windows->createAll();
        windows->showMain();
        // Runs the event loop until the start-up work is done, for five seconds at most. This is
        // an EXPECT because a fatal assertion cannot be used in a constructor; after a timeout the
        // test goes on with a half-started program.
        EXPECT_TRUE(QTest::qWaitFor([this] { return windows->state->activationDone(); }, 5000));
    }
    ~Program()
    {
        // The windows go first, while the handler and the folder are still there: anything they
        // say or write while closing has somewhere to go.
        windows.reset();
        Messages::setMessageHandler({});
        // The picker is static and would otherwise carry over into the next test.
        PreferencesDialog::setFilePicker({});
    }

    // Ends with a slash, so a default folder is simply this plus its name, for example front() +
    // "inp".
    std::string front() const { return dir.path().string() + "/"; }
    PreferencesDialog &dialog() { return *windows->preferences; }
    MainFrame &frame() { return *windows->frame; }
    // The live store in memory. It can hold values that are not in the file yet; closeAndRead
    // shows what was really written.
    SettingsStore &settings() { return windows->state->settings(); }

    // Opens Setup > "Preferences", runs work while it is up, then presses "OK" (or closes the
    // window with its title-bar button).
    void withDialog(const std::function<void(PreferencesDialog &)> &work, bool ok = true)
    {
        // Proves that the callback ran; without it, a dialog that never opened would let every
        // check inside the callback pass unseen.
        bool ran = false;
        // The trigger below does not return until the dialog is closed, so the work has to be
        // queued first. The dialog's own event loop then picks it up. The captured references stay
        // valid because this function is still waiting at that point.
        QTimer::singleShot(0, [&] {
            ran = true;
            work(dialog());
            if (ok)
                dialog().okbutton->click();
            else
                dialog().close();
        });
        frame().actPreferences->trigger();
        EXPECT_TRUE(ran);
        // The dialog is hidden, not destroyed, so tests may go on reading its fields after this
        // returns.
        EXPECT_FALSE(dialog().isVisible());
    }

    // Closes the program and reads the settings file it wrote.
    SettingsStore closeAndRead()
    {
        // Closing writes the remaining settings. A new store then loads the file, so the result
        // owes nothing to values held in memory.
        windows->main->close();
        SettingsStore written(dir / "ini" / "kestrune.ini");
        EXPECT_TRUE(written.load());
        return written;
    }

    // Members are destroyed in reverse order, so the folder, declared first, outlives the windows
    // that use it.
    TempDir dir;
    QStringList messages;
    std::unique_ptr<AppWindows> windows;
};

// The three colour boxes show the list's colours: the stored ones, or the list's own where
// none was ever chosen (a white list shows a white background box, not a black one). Showing
// them chooses nothing: the stored values stay as they were.
TEST(PreferencesFlow, TheColourBoxesShowTheListsColours)
{
    // An empty text means that no colour was ever chosen. The clone colour gets a real value to
    // show that stored colours are still used.
    Program p([](SettingsStore &s) {
        s.writeText(kUiSection, "listcolor", "");
        s.writeText(kUiSection, "listfontcolor", "");
        s.writeText(kUiSection, "clonecolor", "255");
    });
    QTableView *list = p.windows->gameList->detailsView();
    const QColor background = list->palette().color(QPalette::Base);
    // If the list itself were black, a box that wrongly showed black for an empty setting would
    // pass.
    ASSERT_NE(background, QColor(Qt::black));
    p.withDialog([&](PreferencesDialog &d) {
        EXPECT_EQ(d.listcolor->color(), background);
        EXPECT_EQ(d.mastercolor->color(), p.windows->gameList->masterColour());
        // Colours are stored as one decimal number with red in the lowest byte, so 255 is pure red
        // and not blue.
        EXPECT_EQ(d.clonecolor->color(), QColor(255, 0, 0)) << "the stored colour";
    }, false);
    // Filling the boxes must not count as choosing a colour: both the preferences in memory and
    // the store keep the empty text.
    EXPECT_EQ(p.windows->state->preferences().listColor, "");
    EXPECT_EQ(p.windows->state->preferences().listFontColor, "");
    EXPECT_EQ(p.settings().readText(kUiSection, "listcolor"), "");
}

TEST(PreferencesFlow, AClearedInputFolderBecomesTheFrontEndsInpInBothFiles)
{
    Program p;
    p.withDialog([](PreferencesDialog &d) { d.folderEdit("mameinpdir")->clear(); });
    // "OK" replaces the empty field with the default folder, here without a closing slash. The
    // same folder must then appear in mame.ini.
    EXPECT_EQ(p.settings().readText(kMameSection, "inpdir"), p.front() + "inp");
    std::vector<std::string> lines;
    ASSERT_TRUE(readTextLines(p.dir / "mame.ini", lines));
    bool found = false;
    // True only when the line begins with the key. The flag makes the test fail if no such line
    // was written, since the check inside would then never run.
    for (const std::string &line : lines)
        if (line.rfind("input_directory", 0) == 0) {
            found = true;
            EXPECT_NE(line.find(p.front() + "inp"), std::string::npos) << line;
        }
    EXPECT_TRUE(found);
}

TEST(PreferencesFlow, ShowingTwiceWithoutMameIniGivesTheSameFallbackFolders)
{
    // Started without an emulator so that no mame.ini exists and the dialog has to fall back on
    // its own folders.
    Program p({}, false);
    ASSERT_FALSE(fs::exists(p.dir / "mame.ini"));
    std::vector<QString> shown[2];
    for (auto &texts : shown)
        p.withDialog([&texts](PreferencesDialog &d) {
            for (const auto &row : d.folders())
                texts.push_back(row.line->text());
        }, false);
    // The second showing starts from fields that the first one filled. A fallback that added to
    // the text, or depended on a field being empty, would differ here.
    EXPECT_EQ(shown[0], shown[1]);
    EXPECT_EQ(p.dialog().folderEdit("mamefontdir")->text(), QString::fromStdString(p.front() + "font"));
    EXPECT_EQ(p.dialog().folderEdit("mamecheatdir")->text(), QString::fromStdString(p.front() + "cheat"));
    EXPECT_EQ(p.dialog().folderEdit("mameromdir")->text(), QString::fromStdString(p.front() + "roms"));
}

TEST(PreferencesFlow, AQuotedRompathShowsWithoutItsQuotes)
{
    for (const std::string value : {"\"/games/my roms;/more\"", "/games/roms"}) {
        SCOPED_TRACE(value);
        // The callback supplies the mame.ini that the program finds at start; the value is put in
        // with or without its quotes.
        Program p({}, true, [&](const TempDir &dir) { writeFile(dir / "mame.ini", "rompath                  " + value + "\r\n"); });
        p.withDialog([](PreferencesDialog &) {}, false);
        // Drops the first and last character of a quoted value: of 22 characters, 20 are kept from
        // position 1. The space and the semicolon inside stay as they are.
        const std::string expected = value.front() == '"' ? value.substr(1, value.size() - 2) : value;
        EXPECT_EQ(p.dialog().folderEdit("mameromdir")->text().toStdString(), expected);
    }
}

TEST(PreferencesFlow, ResetPlayCountersSavesTheDatabaseAtOnceAndUnticksTheBox)
{
    Program p;
    p.withDialog([](PreferencesDialog &d) { d.resetcounter->setChecked(true); });
    DatabaseList saved;
    // Read while the program is still running, so the zeroed counts were saved by "OK" and not by
    // the close.
    ASSERT_TRUE(LoadDatabase(p.dir / "ini" / "kestrune.dat", saved));
    ASSERT_EQ(saved.size(), 2u);
    // Only the play count falls to zero; the play time keeps its value.
    EXPECT_EQ(saved[0], gameLine("pacman", "0", "01:02:03"));
    EXPECT_EQ(saved[1], gameLine("galaga", "0", "00:10:00"));
    // If the box stayed ticked, the next "OK" would reset the counters again.
    EXPECT_FALSE(p.dialog().resetcounter->isChecked());
    // The list shows the new counters after the rebuild of "OK".
    for (int row = 0; row < p.windows->gameList->listed().count(); ++row)
        EXPECT_EQ(p.windows->gameList->listed().at(row).played, "0");
}

TEST(PreferencesFlow, TheEmulatorMustBeInTheFrontEndFolderAndNoMame32)
{
    Program p;
    writeFile(p.dir / "mame32.exe", "x");
    writeFile(p.dir / "mamep", "#!/bin/sh\n");
    TempDir elsewhere;
    writeFile(elsewhere / "mame", "x");
    // A null message marks the choice that is accepted.
    struct Case {
        fs::path chosen;
        const char *message;
        const char *emulator;
    };
    // The cases share one program, so the accepted file comes last; after the two refused ones the
    // emulator must still be "mame".
    for (const Case &c : {Case{p.dir / "mame32.exe", "Kestrune does not support Mame32 binaries", "mame"},
                          Case{elsewhere / "mame", "The mame file must be in the same folder as Kestrune", "mame"},
                          Case{p.dir / "mamep", nullptr, "mamep"}}) {
        SCOPED_TRACE(c.chosen.string());
        p.messages.clear();
        const QString chosen = QString::fromStdString(c.chosen.string());
        // Captured by value, because the picker stays installed after this pass of the loop has
        // ended.
        PreferencesDialog::setFilePicker([chosen](QWidget *, const QString &) { return chosen; });
        // An accepted emulator would start the ROM initialisation after the dialog.
        p.withDialog([](PreferencesDialog &d) {
            d.reinitialise->setChecked(false);
            d.mamefilebrowse->click();
            // Either the choice was accepted and raised the flag, or the display still ends in the
            // old emulator's name.
            EXPECT_TRUE(d.emulatorFoldersChanged || d.mamefiledisplay->text().endsWith(QStringLiteral("/mame")));
        }, false);
        EXPECT_EQ(p.messages, c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList{});
        // An accepted emulator is in use at once, even though this dialog is closed without "OK".
        EXPECT_EQ(p.windows->state->emulatorFile().toStdString(), c.emulator);
    }
    // Accepted, but not written until "OK".
    EXPECT_EQ(p.settings().readText(kUiSection, "mamefile"), "mame");
}

TEST(PreferencesFlow, AChangedRomFolderRunsTheReinitialisationAfterTheDialog)
{
    struct Case {
        bool autoIni;
        bool changeFolder;
        bool runs;
    };
    // Both conditions are needed: the box must be ticked and the ROM folder changed. The second
    // and third cases take away one of them each.
    for (const Case &c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.autoIni << c.changeFolder);
        // Without an emulator the ROM initialisation says so: that message shows it ran.
        Program p({}, false);
        p.withDialog([&c](PreferencesDialog &d) {
            d.reinitialise->setChecked(c.autoIni);
            if (c.changeFolder)
                d.folderEdit("mameromdir")->setText(QStringLiteral("/elsewhere/roms"));
        });
        EXPECT_EQ(p.messages.contains(QStringLiteral("\nNo Mame binary selected !")), c.runs) << p.messages.join(QLatin1Char('|')).toStdString();
    }
}

TEST(PreferencesFlow, EachKeyIsWrittenAtItsOwnMoment)
{
    // Two runs: one confirms with "OK", one closes the window with its title-bar button. The
    // keys saved at "OK" reach the file only in the first; live ones and those written at close
    // in both; the list colour at once.
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "closed");
        Program p;
        // Taken after start, so a difference found later can only come from the dialog or the
        // close.
        const std::string mameIniBefore = readFile(p.dir / "mame.ini");
        p.withDialog([](PreferencesDialog &d) {
            d.showhints->setChecked(false);          // OK
            d.stretchssyesno->setChecked(false);     // OK
            d.scaletimes->setCurrentIndex(2);        // OK
            d.cycletimer->setText(QStringLiteral("7")); // OK
            d.slikstikgui->setChecked(true);         // OK
            d.folderEdit("mamesnapdir")->setText(QStringLiteral("/art/snap/")); // OK
            d.videosound->setChecked(true);          // OK
            d.videovolume->setValue(40);             // OK
            d.videoinscreenshot->setChecked(true);   // OK
            d.folderEdit("mamevideodir")->setText(QStringLiteral("/art/videos")); // OK
            d.realtimesearch->setChecked(false);     // close
            d.hidemouse->setChecked(true);           // close
            d.Notepadedit->setChecked(true);         // close
            d.commandline->setText(QStringLiteral("-nowindow")); // close
            d.cycle->setChecked(true);               // close
            d.cyclemove->setChecked(true);           // close
            d.stretchfilter->setCurrentIndex(3);     // close
            d.listcolor->setColor(QColor(1, 2, 3));  // on every change
        }, ok);
        // The list colour is in the store before the close.
        EXPECT_EQ(p.settings().readText(kUiSection, "listcolor"), std::to_string(1 | (2 << 8) | (3 << 16)));
        const SettingsStore file = p.closeAndRead();
        struct Key {
            const char *key;
            const char *atOk;   // the value after "OK"
            const char *before; // the first-run default
            bool savedAtOk;
        };
        // The values set above differ from the first-run defaults, so a key that was not written
        // can be told from one that was.
        for (const Key &k : {Key{"showhints", "0", "1", true}, Key{"stretch", "0", "1", true}, Key{"scale", "2", "0", true},
                             Key{"cycletime", "7", "2", true}, Key{"slikstiknav", "1", "0", true},
                             Key{"videosound", "1", "0", true}, Key{"videovolume", "40", "100", true},
                             Key{"videoinscreenshot", "1", "0", true},
                             Key{"quicksearch", "0", "1", false}, Key{"hidemouse", "1", "0", false},
                             Key{"notepadedit", "1", "0", false}, Key{"commandline", "-nowindow", "", false},
                             Key{"cycle", "1", "0", false}, Key{"moveover", "1", "0", false},
                             Key{"stretchfilter", "3", "0", false}}) {
            // Keys saved at close carry the new value in both runs, the others only after "OK".
            // With the title-bar button, "scale" stays at "0" while "hidemouse" still becomes "1".
            const bool changed = ok || !k.savedAtOk;
            EXPECT_EQ(file.readText(kUiSection, k.key), changed ? k.atOk : k.before) << k.key;
        }
        // The folders are stored as typed: one keeps its closing slash, the other gets none.
        EXPECT_EQ(file.readText(kMameSection, "snapdir"), ok ? "/art/snap/" : p.front() + "snap");
        EXPECT_EQ(file.readText(kMameSection, "videodir"), ok ? "/art/videos" : p.front() + "videosnaps");
        // Red fills the lowest byte, then green, then blue: 1 + 512 + 196608 = 197121. It is there
        // even without "OK".
        EXPECT_EQ(file.readText(kUiSection, "listcolor"), std::to_string(1 | (2 << 8) | (3 << 16)));
        // Without "OK", mame.ini is not rewritten.
        EXPECT_EQ(readFile(p.dir / "mame.ini") != mameIniBefore, ok);
    }
}

TEST(PreferencesFlow, TheCycleTimeAndTheTimer)
{
    Program p;
    p.withDialog([](PreferencesDialog &d) {
        d.cycle->setChecked(true);
        // The 0 typed next is refused, so the field is still empty when "OK" is pressed.
        d.cycletimer->clear();
        QTest::keyClicks(d.cycletimer, QStringLiteral("0"));
        EXPECT_TRUE(d.cycletimer->text().isEmpty());
    });
    // An empty cycle time becomes 2 at "OK".
    EXPECT_EQ(p.dialog().cycletimer->text(), QStringLiteral("2"));
    // The field counts seconds and the timer milliseconds.
    EXPECT_EQ(p.windows->state->cycleTimer()->interval(), 2000);
    EXPECT_TRUE(p.windows->state->cycleTimer()->isActive());
}

// Sends the help event straight to the widget, so the answer comes without a real mouse or the
// usual hover delay.
bool showsToolTip(QWidget *widget)
{
    QToolTip::hideText();
    const QPoint centre = widget->rect().center();
    QHelpEvent event(QEvent::ToolTip, centre, widget->mapToGlobal(centre));
    QCoreApplication::sendEvent(widget, &event);
    return QToolTip::isVisible();
}

TEST(PreferencesFlow, ShowHintsAtOkSwitchesTheToolBarTipsBothWays)
{
    Program p([](SettingsStore &s) { s.writeText(kUiSection, "showhints", "0"); });
    // The tip belongs to the button that the tool bar made for the action, so that widget has to
    // get the event.
    QWidget *play = p.frame().ToolBar1->widgetForAction(p.frame().toolbarElements[0]);
    ASSERT_NE(play, nullptr);
    EXPECT_FALSE(showsToolTip(play));
    p.withDialog([](PreferencesDialog &d) { d.showhints->setChecked(true); });
    // The change takes effect with "OK" in the running program, without a restart; the next step
    // checks the way back.
    EXPECT_TRUE(showsToolTip(play));
    p.withDialog([](PreferencesDialog &d) { d.showhints->setChecked(false); });
    EXPECT_FALSE(showsToolTip(play));
    QToolTip::hideText();
}

// Encodes a square of one colour as an icon file in memory, so that any pixel inside it tells
// whether this picture was used.
QByteArray icoBytes(QColor colour, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "ico");
    return bytes;
}

TEST(SkinAtStart, ASkinOfOnlyRunIcoChangesOnlyTheLargePlayImageAndTheCaption)
{
    for (const bool skinned : {true, false}) {
        SCOPED_TRACE(skinned);
        Program p([skinned](SettingsStore &s) { s.writeText(kUiSection, "skinned", skinned ? "1" : "0"); }, true,
                  [](const TempDir &dir) {
                      fs::create_directories(dir / "skin");
                      // The archive is there in both runs, so only the setting decides whether it
                      // is used. The first line of credits.txt is what the caption shows.
                      test::writeZip(dir / "skin" / "skin.zip", {{"run.ico", icoBytes(Qt::red, 32).toStdString()},
                                                               {"credits.txt", "Red skin\r\nby nobody\r\n"}});
                  });
        const QImage play = p.frame().toolbarElements[0]->icon().pixmap(32, 32).toImage();
        // The centre pixel must be red exactly when the skin is switched on.
        EXPECT_EQ(play.pixelColor(16, 16) == QColor(Qt::red), skinned);
        EXPECT_EQ(p.windows->main->windowTitle(),
                  QStringLiteral("Kestrune " KESTRUNE_VERSION) + (skinned ? QStringLiteral(" - Red skin") : QString()));
        // The small set stays built in.
        p.frame().setBigToolbar(false);
        // The skin has no small picture, so the small button must show the built-in one and not
        // the red icon scaled down.
        EXPECT_NE(p.frame().toolbarElements[0]->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
        // The skin box is enabled because the archive is there.
        p.withDialog([](PreferencesDialog &d) { EXPECT_TRUE(d.Toolbarskinned->isEnabled()); }, false);
    }
}

TEST(SkinAtStart, AGarbledArchiveIsToldAndTheBuiltInImagesStay)
{
    Program p([](SettingsStore &s) { s.writeText(kUiSection, "skinned", "1"); }, true, [](const TempDir &dir) {
        // These bytes begin like the end record of a zip file but break off, so the file exists
        // and yet cannot be opened as an archive.
        writeFile(dir / "skin" / "skin.zip", "PK\x05\x06 not really");
    });
    // There must be exactly one message before its text is read. It was raised during start,
    // inside the constructor.
    ASSERT_EQ(p.messages.size(), 1);
    EXPECT_TRUE(p.messages[0].contains(QStringLiteral("skin"))) << p.messages[0].toStdString();
    EXPECT_EQ(p.windows->main->windowTitle(), QStringLiteral("Kestrune " KESTRUNE_VERSION));
}

TEST(Languages, EntriesFollowTheFilesAndASwitchRetranslatesTheMenus)
{
    // The setting is the index of the menu entry: 2 is German and 3 is French. The files give only
    // a few texts each.
    Program p([](SettingsStore &s) { s.writeText(kUiSection, "language", "2"); }, true, [](const TempDir &dir) {
        writeFile(dir / "lang" / "german.lng", "\"Play Game\" = \"Spiel starten\"\n\"Setup\" = \"Einstellungen\"\n");
        writeFile(dir / "lang" / "french.lng", "\"Play Game\" = \"Jouer\"\n");
    });
    // German from the settings at start.
    EXPECT_TRUE(p.frame().actLanguage[2]->isChecked());
    EXPECT_EQ(p.frame().actPlayGame->text(), QStringLiteral("Spiel starten"));
    // Entry 0 is the built-in language and needs no file; of the others only the two with a file
    // can be chosen.
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(p.frame().actLanguage[i]->isEnabled(), i == 0 || i == 2 || i == 3) << i;

    p.frame().actLanguage[3]->trigger();
    // The change reaches the widgets as posted events. They have to be delivered here, or the old
    // text would still be read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_EQ(p.frame().actPlayGame->text(), QStringLiteral("Jouer"));
    p.frame().actLanguage[0]->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_EQ(p.frame().actPlayGame->text(), QStringLiteral("Play Game"));
    p.frame().actLanguage[3]->trigger();
    // The switch to French just before is what gets saved, replacing the 2 from the start.
    EXPECT_EQ(p.closeAndRead().readText(kUiSection, "language"), "3");
}

TEST(Languages, AnIndexOutsideTheTenOrAFileThatCannotBeReadChangesNothing)
{
    // Too high, below zero, not a number, and a valid index whose file cannot be read.
    for (const char *stored : {"12", "-1", "abc", "1"}) {
        SCOPED_TRACE(stored);
        // The ten bytes start with the UTF-16 byte order mark but hold no text in that encoding.
        // The length is given explicitly and must match the literal.
        Program p([stored](SettingsStore &s) { s.writeText(kUiSection, "language", stored); }, true,
                  [](const TempDir &dir) { writeFile(dir / "lang" / "dutch.lng", std::string("\xff\xfe garbage", 10)); });
        EXPECT_TRUE(p.frame().actLanguage[0]->isChecked());
        EXPECT_EQ(p.frame().actPlayGame->text(), QStringLiteral("Play Game"));
        // The unusable value is not kept: the close writes the index of the language really in
        // use.
        EXPECT_EQ(p.closeAndRead().readText(kUiSection, "language"), "0");
    }
}

TEST(PaneTabs, TheTabTogglesTickBothEntriesAndWriteAtOnce)
{
    Program p;
    QTabWidget *pages = p.frame().PageControl1;
    // Page 0 is left out, as it has no toggle; it is also the page the combined pane stays on.
    for (int page = 1; page <= 6; ++page) {
        // The action arrays start at 0 while the tabs they control start at page 1.
        const auto i = static_cast<std::size_t>(page - 1);
        SCOPED_TRACE(page);
        ASSERT_TRUE(pages->isTabVisible(page));
        // Each tab has two menu entries. Triggering one must also change the tick of the other, so
        // the first is used to hide the tab and the second to bring it back.
        p.frame().actViewTab[i]->trigger();
        EXPECT_FALSE(pages->isTabVisible(page));
        EXPECT_FALSE(p.frame().actViewTab[i]->isChecked());
        EXPECT_FALSE(p.frame().actPaneTab[i]->isChecked());
        p.frame().actPaneTab[i]->trigger();
        EXPECT_TRUE(pages->isTabVisible(page));
        EXPECT_TRUE(p.frame().actViewTab[i]->isChecked());
        // Hides the tab again, so that every key ends as "0" for the check after the loop.
        p.frame().actPaneTab[i]->trigger();
    }
    // Read from the live store with the program still open, so the values were not left for the
    // close to write.
    for (const char *key : {"historytab", "flyertab", "cabinettab", "marqueetab", "cpaneltab", "titletab"})
        EXPECT_EQ(p.settings().readText(kUiSection, key), "0") << key;
}

TEST(PaneTabs, TheCombinedPaneBothWaysWithAndWithoutAHistoryFile)
{
    for (const bool history : {true, false}) {
        SCOPED_TRACE(history);
        Program p([](SettingsStore &s) {
            // Overrides the "1" that the constructor sets, so this program starts with the
            // combined pane.
            s.writeText(kUiSection, "showtabs", "0");
            s.writeText(kUiSection, "flyertab", "0");
        }, true, [history](const TempDir &dir) {
            if (history)
                writeFile(dir / "history.dat", "$info=pacman,\n$bio\n\nPac text.\n$end\n");
        });
        QTabWidget *pages = p.frame().PageControl1;
        QWidget *text = p.windows->main->findChild<QWidget *>(QStringLiteral("historyscherm2"));
        ASSERT_NE(text, nullptr);
        EXPECT_FALSE(pages->tabBar()->isVisible());
        EXPECT_EQ(pages->currentIndex(), 0);
        // Without tabs the text sits in the combined pane, and only if there is a history file to
        // read from.
        EXPECT_EQ(text->isVisible(), history);
        EXPECT_FALSE(p.frame().actShowTabs->isChecked());
        EXPECT_FALSE(p.frame().menuViews->isEnabled());
        // With the tabs hidden there is nothing to choose from, so the pane's own menu is off,
        // like the Views menu.
        EXPECT_EQ(pages->contextMenuPolicy(), Qt::NoContextMenu);

        // Switches to tabs in the running program. The text leaves the combined pane in both runs,
        // and each tab follows its own key again.
        p.frame().actShowTabs->trigger();
        EXPECT_TRUE(pages->tabBar()->isVisible());
        EXPECT_FALSE(text->isVisible());
        EXPECT_TRUE(pages->isTabVisible(1));
        EXPECT_FALSE(pages->isTabVisible(2)); // its key says "0"
        EXPECT_TRUE(p.frame().actShowTabs->isChecked());
        EXPECT_TRUE(p.frame().menuViews->isEnabled());
        EXPECT_EQ(pages->contextMenuPolicy(), Qt::CustomContextMenu);
        // The close saves the mode the program was switched to, not the "0" it was started with.
        EXPECT_EQ(p.closeAndRead().readText(kUiSection, "showtabs"), "1");
    }
}

} // namespace
} // namespace kestrune
