/*
 * Checks the commands that open the emulator options, for the defaults and for the selected game,
 * first with hand-made callbacks and then in the real main window. The fixture's callbacks read
 * its public fields, so a test sets a field, runs a command and looks at the recorded messages,
 * captions and targets. Its modal step shows the dialog, notes its state and clicks Cancel, so no
 * test waits for a user. The route through an external text editor is followed down to the process
 * launcher and the choice of the editor command, which have tests of their own.
 */
#include "gui/options/optionscommands.h"

#include "core/options/emulatoroptions.h"
#include "core/options/optionscaption.h"
#include "core/options/texteditor.h"
#include "core/settings/settingsdefaults.h"
#include "core/settings/settingsstore.h"
#include "gui/frame/mainframe.h"
#include "gui/frame/messages.h"
#include "gui/options/optionsdialog.h"
#include "gui/options/runandwait.h"
#include "support/launchharness.h"
#include "support/tempdir.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kestrune {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;
namespace fs = std::filesystem;

// Builds a small program whose behaviour the test controls and returns its path for the launch.
// The body runs under /bin/sh, so the tests that use it need a system with that shell.
fs::path script(const fs::path &path, const std::string &body)
{
    writeFile(path, "#!/bin/sh\n" + body);
    // A freshly written file has no execute bit, and without it the launch itself would fail
    // instead of the script's own exit code being seen.
    fs::permissions(path, fs::perms::owner_all);
    return path;
}

// The callbacks capture this, so the object has to stay where it was built; the unique_ptr member
// and the declared destructor rule out copies and moves. Members go in reverse order, so commands
// is destroyed before the dialog, settings and options it was given.
struct Commands
{
    TempDir dir;
    EmulatorOptions options;
    SettingsStore settings{dir / "ini" / "kestrune.ini"};
    OptionsDialog dialog;
    // Cleared by a test to play a front end with no emulator chosen.
    QString emulator = QStringLiteral("mame");
    // When true, the default options go to the text editor instead of the dialog; the game options
    // use the dialog either way.
    bool notepad = false;
    int language = 0;
    std::string romname = "pong";
    QString description = QStringLiteral("Pong (Rev E)");
    bool selected = true;
    int indicatorRefreshes = 0;
    QStringList messages;
    QStringList captionsShown;
    std::vector<OptionsTarget> targetsShown;
    std::unique_ptr<OptionsCommands> commands;

    Commands()
    {
        fs::create_directories(dir / "ini");
        options.folders.inipath = (dir / "ini").string();
        // The dialog reports a preset setting that is no number. A number stored up front keeps
        // such a report out of messages, which the tests compare exactly.
        settings.writeText(kUiSection, "preset", "0");
        // Opening the defaults without a mame.ini produces a message, so an empty one is put in
        // place for the tests that expect silence.
        writeFile(dir / "mame.ini", "");
        Messages::setMessageHandler([this](QMessageBox::Icon, const QString &, const QString &text) { messages << text; });
        OptionsCommands::Run run;
        run.emulatorFile = [this] { return emulator; };
        run.notepadEdit = [this] { return notepad; };
        run.language = [this] { return language; };
        // The name and description come back through the references and the return value says
        // whether a game is selected. Both texts are filled even when selected is false, so a
        // command that ignored the return value would show up in the tests.
        run.selectedGame = [this](std::string &name, QString &text) {
            name = romname;
            text = description;
            return selected;
        };
        run.context = [this](OptionsTarget target, const std::string &name) {
            OptionsContext c;
            c.target = target;
            c.frontDir = dir.path().string() + "/";
            c.romname = name;
            return c;
        };
        run.refreshFileIndicators = [this] { ++indicatorRefreshes; };
        commands = std::make_unique<OptionsCommands>(run, options, settings, &dialog, nullptr);
        // Shows the dialog without blocking and closes it with Cancel, noting what it showed.
        commands->setShowModal([this](OptionsDialog *d) {
            d->show();
            // The title has to be noted while the dialog is up: by the time gameOptions() returns
            // it has been set back to the defaults' caption.
            captionsShown << d->windowTitle();
            targetsShown.push_back(d->context().target);
            // Button2 is Cancel, so going through this step leaves the ini files as they were.
            d->findChild<QPushButton *>(QStringLiteral("Button2"))->click();
            return 0;
        });
    }
    // The handler holds a pointer to this object and would be called on a destroyed one if it
    // stayed installed for the next test.
    ~Commands() { Messages::setMessageHandler({}); }
};

// Both entries give the same warning, and the missing pong.ini shows that the emulator is checked
// before a game's file is created.
TEST(OptionsCommands, WithoutAnEmulatorBothEntriesWarnAndOpenNothing)
{
    Commands c;
    c.emulator.clear();
    QAction defaults, game;
    c.commands->connectActions({&defaults}, {&game});
    defaults.trigger();
    game.trigger();
    EXPECT_EQ(c.messages, QStringList({"\rNo Mame binary selected !", "\rNo Mame binary selected !"}));
    EXPECT_TRUE(c.captionsShown.isEmpty());
    EXPECT_FALSE(fs::exists(c.dir / "ini" / "pong.ini"));
}

TEST(OptionsCommands, DefaultsOpenTheDialogOnMameIni)
{
    Commands c;
    writeFile(c.dir / "mame.ini", "window                  1\r\n");
    c.commands->defaultOptions();
    ASSERT_EQ(c.targetsShown, std::vector<OptionsTarget>{OptionsTarget::Defaults});
    EXPECT_EQ(c.captionsShown, QStringList{"MAME Default Options"});
    // The value comes from the window line in mame.ini, and Cancel does not take it out of the
    // option set again.
    EXPECT_TRUE(c.options.options.runwin);
}

// Each row gives the title while the dialog is open and the one left after it closes. Language 0,
// for example, shows "Pong (Rev E)" in the game caption and then returns to MAME Default Options.
TEST(OptionsCommands, GameOptionsCreateTheIniAndNameTheGameInTheCaption)
{
    const struct
    {
        int language;
        QString during;
        QString after;
    } cases[] = {
        {0, "\"Pong (Rev E)\" Game Options", "MAME Default Options"},
        {3, "Options de jeu \"Pong (Rev E)\"", "Option de Mame par d\u00e9faut"},
        {6, "opciones el juego \"Pong (Rev E)\"", "Opciones de MAME por defecto"},
        {5, "\"Pong (Rev E)\" \u6e38\u620f\u9009\u9879", "\u9ed8\u8ba4 Mame \u9009\u9879"},
        {7, "unchanged", "unchanged"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.language);
        Commands c;
        c.language = k.language;
        // Language 7 has no caption of its own, so this text must survive both title changes. The
        // other rows prove that it gets replaced.
        c.dialog.setWindowTitle("unchanged");
        c.options.options.verbose = true; // reset away for a game without a file
        c.commands->gameOptions();
        ASSERT_EQ(c.captionsShown.size(), 1);
        EXPECT_EQ(c.captionsShown[0], k.during);
        EXPECT_EQ(c.dialog.windowTitle(), k.after);
        EXPECT_EQ(c.targetsShown[0], OptionsTarget::Game);
        // Created empty, and left so by Cancel.
        ASSERT_TRUE(fs::exists(c.dir / "ini" / "pong.ini"));
        EXPECT_EQ(readFile(c.dir / "ini" / "pong.ini"), "");
        EXPECT_FALSE(c.options.options.verbose);
        // Creating the file calls for one refresh of the indicators, even though the dialog was
        // cancelled.
        EXPECT_EQ(c.indicatorRefreshes, 1);
        EXPECT_FALSE(c.dialog.findChild<QWidget *>(QStringLiteral("presets"))->isEnabled());
    }
}

// A line missing from an existing file leaves the option as it was: verbose stays true, while
// throttle turns false from its line. The test above has no file beforehand, and there the same
// verbose is reset.
TEST(OptionsCommands, AnExistingGameIniIsReadNotReset)
{
    Commands c;
    writeFile(c.dir / "ini" / "pong.ini", "throttle                0\r\n");
    c.options.options.verbose = true;
    c.commands->gameOptions();
    EXPECT_TRUE(c.options.options.verbose);
    EXPECT_FALSE(c.options.options.throttle);
    EXPECT_EQ(readFile(c.dir / "ini" / "pong.ini"), "throttle                0\r\n");

    // No selection: nothing happens.
    c.selected = false;
    // The first call recorded a caption; without clearing it the emptiness check below could not
    // tell the two calls apart.
    c.captionsShown.clear();
    c.commands->gameOptions();
    EXPECT_TRUE(c.captionsShown.isEmpty());
}

TEST(OptionsCommands, BadGameNamesAndMissingFoldersAreRefusedWithAReason)
{
    // The name becomes part of a file path. Taken literally, ../mame under the ini folder would
    // lead to the front end's own mame.ini, which is why that file is checked to be still empty.
    // The other names cover a blank, a leading dash and no name.
    for (const char *name : {"../mame", "pong ini", "-pong", ""}) {
        SCOPED_TRACE(name);
        Commands c;
        c.romname = name;
        c.commands->gameOptions();
        EXPECT_TRUE(c.captionsShown.isEmpty());
        ASSERT_EQ(c.messages.size(), 1);
        EXPECT_TRUE(c.messages[0].contains("letters, digits and _")) << c.messages[0].toStdString();
        EXPECT_EQ(readFile(c.dir / "mame.ini"), "");
    }
    Commands c;
    fs::remove_all(c.dir / "ini");
    c.commands->gameOptions();
    EXPECT_TRUE(c.captionsShown.isEmpty());
    ASSERT_EQ(c.messages.size(), 1);
    EXPECT_TRUE(c.messages[0].contains("pong.ini")) << c.messages[0].toStdString();
    // A missing ini folder is reported and not quietly created.
    EXPECT_FALSE(fs::exists(c.dir / "ini"));
}

TEST(OptionsCommands, TheEditorOpensMameIniAndTheWindowsKeepWorking)
{
    Commands c;
    c.notepad = true;
    // The stand-in editor notes its arguments and waits until the application has created a
    // file from a timer, which it can only do while it keeps processing events.
    const fs::path go = c.dir / "go";
    // The script looks for the file up to 200 times with 0.05 seconds between, about ten seconds.
    // If the application stopped handling events, the timer would never create the file and exit
    // code 7 would turn into a message that fails the test.
    const fs::path editor = script(c.dir / "editor", "echo \"$@\" > '" + (c.dir / "args").string() + "'\n"
                                   "for i in $(seq 1 200); do [ -e '" + go.string() + "' ] && exit 0; sleep 0.05; done\nexit 7\n");
    // The setting holds a program with an argument. The recorded line shows that --wait is passed
    // on its own, ahead of the file name.
    c.settings.writeText(kUiSection, "texteditor", editor.string() + " --wait");
    // Queued before the command, because the command does not return until the editor has ended.
    QTimer::singleShot(0, [&go] { std::ofstream(go) << "x"; });
    c.commands->defaultOptions();
    EXPECT_TRUE(c.captionsShown.isEmpty()) << "the dialog does not appear";
    EXPECT_EQ(readFile(c.dir / "args"), "--wait " + (c.dir / "mame.ini").string() + "\n");
    EXPECT_TRUE(c.messages.isEmpty()) << c.messages.join('|').toStdString();

    // The game options still open the dialog.
    c.commands->gameOptions();
    EXPECT_EQ(c.captionsShown.size(), 1);

    // An editor that is not there, or fails at once: the user is told.
    c.messages.clear();
    c.settings.writeText(kUiSection, "texteditor", (c.dir / "no-such-editor").string());
    c.commands->defaultOptions();
    c.settings.writeText(kUiSection, "texteditor", script(c.dir / "failing", "exit 3\n").string());
    c.commands->defaultOptions();
    ASSERT_EQ(c.messages.size(), 2);
    EXPECT_TRUE(c.messages[0].contains("could not be started"));
    EXPECT_TRUE(c.messages[1].contains("exit code 3"));
    EXPECT_EQ(readFile(c.dir / "mame.ini"), "");
}

// A program that ran gives its own exit code; -1 means that nothing was started, either because
// the program is missing or because the command text is too long.
TEST(RunAndWait, ExitCodesAndTheCommandLimit)
{
    TempDir dir;
    const fs::path exits = script(dir / "exits", "exit \"$1\"\n");
    EXPECT_EQ(RunAndWait(QString::fromStdString(exits.string()), {"0"}), 0);
    EXPECT_EQ(RunAndWait(QString::fromStdString(exits.string()), {"42"}), 42);
    EXPECT_EQ(RunAndWait(QString::fromStdString((dir / "missing").string()), {}), -1);
    // An argument with blanks and shell characters arrives as one argument.
    const fs::path echo = script(dir / "echo", "printf '%s|' \"$@\" > '" + (dir / "out").string() + "'\n");
    // The script prints a bar after each argument it receives, so two bars mean two arguments. Had
    // a shell read the command, the blank would have split the first and the second would have
    // been run.
    EXPECT_EQ(RunAndWait(QString::fromStdString(echo.string()), {"a b", "$(touch x);"}), 0);
    EXPECT_EQ(readFile(dir / "out"), "a b|$(touch x);|");
    // 512 characters of command text start; one more does not.
    const QString program = QString::fromStdString(exits.string());
    // The text is the program, a blank, the 5, a blank and the filler. With room - 1 filler
    // characters that is size + 3 + (512 - size - 3) = 512, which starts and returns 5; with room
    // characters it is 513 and is refused.
    const int room = 512 - int(program.size()) - 2; // two blanks
    EXPECT_EQ(RunAndWait(program, {"5", QString(room - 1, 'x')}), 5);
    EXPECT_EQ(RunAndWait(program, {"5", QString(room, 'x')}), -1);
}

// The rows go down the order of preference. A setting of blanks counts as unset, so the second row
// falls to the visual editor, and the double blank in "code  --wait" gives no empty argument.
TEST(TextEditorCommand, SettingThenVisualThenADesktopEditorThenXdgOpen)
{
    const auto none = [](std::string_view) { return false; };
    // Accepts two editors, so that the expected kate also shows which of them is preferred.
    const auto hasKate = [](std::string_view name) { return name == "kate" || name == "mousepad"; };
    const struct
    {
        std::string_view setting;
        std::string_view visual;
        bool kate;
        std::string text;
    } cases[] = {
        {"myedit -w", "vim", true, "myedit -w /f/mame.ini"},
        {"  ", "code  --wait", true, "code --wait /f/mame.ini"},
        {"", "", true, "kate /f/mame.ini"},
        {"", "", false, "xdg-open /f/mame.ini"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.text);
        const EditorCommand command = k.kate ? TextEditorCommand(k.setting, k.visual, hasKate, "/f/mame.ini")
                                             : TextEditorCommand(k.setting, k.visual, none, "/f/mame.ini");
        EXPECT_EQ(CommandText(command), k.text);
        // The file is an argument of its own at the end, after the ones that came with the editor
        // command.
        EXPECT_EQ(command.arguments.back(), "/f/mame.ini");
    }
}

} // namespace
} // namespace kestrune

namespace kestrune {
namespace {

using test::readFile;

// The real windows: the entries of the frame open the dialog the run owns, on its option set.
TEST(OptionsCommandsInTheWindow, EntriesShortcutsAndTheRunsOptionSet)
{
    {
        // This run has no emulator, so the toolbar button, the menu entry and the popup entry each
        // end in the warning. The braces end the run before the second harness is built.
        test::LaunchHarness h(false);
        h.start();
        QAction *defaults = h.main().frame().actDefaultMameOptions;
        EXPECT_TRUE(defaults->isEnabled());
        EXPECT_EQ(defaults->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
        EXPECT_EQ(h.main().frame().actGameOptions->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O));
        // The entries carry their design names.
        EXPECT_EQ(defaults->objectName(), QStringLiteral("Exit1"));
        EXPECT_EQ(h.main().frame().actGameOptions->objectName(), QStringLiteral("GameOptions1"));
        QAction *popup = h.main().frame().actGameOptionsPopup;
        EXPECT_EQ(popup->objectName(), QStringLiteral("GameOptions2"));
        EXPECT_TRUE(h.main().frame().listPopupMenu->actions().contains(popup));
        EXPECT_EQ(popup->text(), QStringLiteral("Game Options"));
        EXPECT_EQ(popup->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O));
        EXPECT_NE(h.main().findChild<QToolButton *>(QStringLiteral("ToolButton8")), nullptr);
        h.main().frame().toolbarElements[8]->trigger();
        h.main().frame().actGameOptions->trigger();
        popup->trigger();
        EXPECT_EQ(h.messages, QStringList({"\rNo Mame binary selected !", "\rNo Mame binary selected !",
                                           "\rNo Mame binary selected !"}));
    }
    test::LaunchHarness h(true);
    h.start();
    OptionsDialog *dialog = h.windows->options;
    bool shown = false;
    // Triggering the entry below blocks while the dialog is open, so the clicks are queued
    // beforehand and run inside its event loop. The OK click is also what lets the trigger return.
    QTimer::singleShot(0, [&] {
        shown = dialog->isVisible();
        EXPECT_EQ(dialog->windowTitle(), "\"Game pong\" Game Options");
        dialog->findChild<QCheckBox *>(QStringLiteral("runwin"))->click();
        dialog->findChild<QPushButton *>(QStringLiteral("Button1"))->click();
    });
    h.main().frame().actGameOptions->trigger();
    // Proves that the queued function ran with the dialog on screen; otherwise its checks could be
    // skipped without a failure.
    EXPECT_TRUE(shown);
    EXPECT_EQ(dialog->windowTitle(), "MAME Default Options");
    EXPECT_TRUE(h.emulatorIni()->options().runwin) << "the run's own set, no copy";
    const std::string ini = readFile(h.dir / "ini" / "pong.ini");
    // The line breaks on both sides tie the match to a whole line and to CRLF endings.
    EXPECT_NE(ini.find("\r\nwindow                  1\r\n"), std::string::npos);
    EXPECT_EQ(h.main().frame().statusPanel(2)->text(), "INI : Yes");

    // The defaults: the BIOS lists are the installed emulator's.
    QTimer::singleShot(0, [&] {
        EXPECT_GT(dialog->findChild<QComboBox *>(QStringLiteral("neogeobios"))->count(), 8);
        EXPECT_TRUE(dialog->findChild<QComboBox *>(QStringLiteral("presets"))->isEnabled());
        dialog->findChild<QPushButton *>(QStringLiteral("Button2"))->click();
    });
    h.main().frame().actDefaultMameOptions->trigger();
    EXPECT_TRUE(h.messages.isEmpty()) << h.messages.join('|').toStdString();
}

} // namespace
} // namespace kestrune
