/*
 * Opens the options dialog on the default options or on the selected game's ini file, or runs a
 * text editor on mame.ini instead. What a command needs to know (emulator, preferences, selection,
 * context) is asked through the functions in Run at the moment it runs, so a changed choice counts
 * at once. Each opening gives the dialog its context first and shows it second, because the dialog
 * reads the ini file of that context while it is being shown. The window title is shared too: a
 * game puts its own caption there, and the default one is set again afterwards.
 */
#include "gui/options/optionscommands.h"

#include "core/options/biosinifiles.h"
#include "core/options/emulatoroptions.h"
#include "core/options/optionscaption.h"
#include "core/options/texteditor.h"
#include "core/settings/settingsdefaults.h"
#include "core/settings/settingsstore.h"
#include "gui/frame/emulatorinicontroller.h"
#include "gui/frame/mainframe.h"
#include "gui/frame/messages.h"
#include "gui/frame/runstate.h"
#include "gui/frame/textcodec.h"
#include "gui/options/optionsdialog.h"
#include "gui/options/runandwait.h"

#include <QAction>
#include <QMainWindow>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace kestrune {

// The option set and the settings are kept as references and the dialog as a plain pointer, so all
// three must outlive this object.
OptionsCommands::OptionsCommands(Run run, EmulatorOptions &options, SettingsStore &settings, OptionsDialog *dialog,
                                 QWidget *messageParent, QObject *parent)
    : QObject(parent)
    , m_run(std::move(run))
    , m_options(options)
    , m_settings(settings)
    , m_dialog(dialog)
    , m_messageParent(messageParent)
    , m_showModal([](OptionsDialog *d) { return d->exec(); })
{
    setObjectName(QStringLiteral("optionsCommands"));
    m_dialog->bind(&m_options, &m_settings);
    // The default-options caption of each language is the captions table's, never a language
    // file's: set again after every switch, as after every game's options.
    setDefaultCaption();
    connect(m_dialog, &OptionsDialog::languageChanged, this, &OptionsCommands::setDefaultCaption);
}

// The functions built here capture state and emulatorIni by reference, so both must live as long
// as the commands, which belong to the main window. refreshFileIndicators is left empty, so
// OpenGameOptions skips that step.
OptionsCommands *OptionsCommands::forRun(RunState &state, MainFrame &frame, EmulatorIniController &emulatorIni,
                                         OptionsDialog *dialog)
{
    Run run;
    run.emulatorFile = [&state] { return state.emulatorFile(); };
    run.emulatorProgram = [&state] {
        // The two strings are joined without a separator, so frontDir() has to end with one. With
        // no emulator the path stays empty, which loadBiosLists takes as nothing to ask.
        return state.emulatorFile().isEmpty() ? QString() : state.frontDir() + state.emulatorFile();
    };
    run.notepadEdit = [&state] { return state.preferences().notepadEdit; };
    run.language = [&state] { return state.preferences().languageIndex; };
    run.selectedGame = [&state](std::string &romname, QString &description) {
        const Tgameinfo *game = state.selectedGame();
        if (!game)
            return false;
        romname = game->romname;
        description = decodeText(game->description);
        return true;
    };
    run.context = [&emulatorIni](OptionsTarget target, const std::string &romname) {
        // The emulator may have been changed since: its options are asked again then.
        emulatorIni.installation();
        return emulatorIni.context(target, romname);
    };
    auto *commands = new OptionsCommands(std::move(run), emulatorIni.emulatorOptions(), state.settings(), dialog,
                                         frame.mainWindow, frame.mainWindow);
    frame.actDefaultMameOptions->setEnabled(true);
    frame.actGameOptions->setEnabled(true);
    commands->connectActions({frame.actDefaultMameOptions}, {frame.actGameOptions});
    return commands;
}

void OptionsCommands::connectActions(std::initializer_list<QAction *> defaultEntries,
                                     std::initializer_list<QAction *> gameEntries)
{
    for (QAction *action : defaultEntries)
        connect(action, &QAction::triggered, this, &OptionsCommands::defaultOptions);
    for (QAction *action : gameEntries)
        connect(action, &QAction::triggered, this, &OptionsCommands::gameOptions);
}

bool OptionsCommands::emulatorChosen()
{
    if (!m_run.emulatorFile().isEmpty())
        return true;
    Messages::showMessage(m_messageParent, QMessageBox::Warning, QStringLiteral("Kestrune"),
                             QStringLiteral("\r") + tr("No Mame binary selected !"));
    return false;
}

// The result holds the program first and its arguments after it; defaultOptions relies on this
// order when it takes the first entry off as the program.
QStringList OptionsCommands::editorCommand() const
{
    const OptionsContext defaults = m_run.context(OptionsTarget::Defaults, {});
    const EditorCommand command = TextEditorCommand(
        m_settings.readText(kUiSection, "texteditor"), qEnvironmentVariable("VISUAL").toStdString(),
        [](std::string_view name) {
            // The size is passed along because a string_view need not end in a zero. An empty
            // result means that the name was not found as an executable.
            return !QStandardPaths::findExecutable(QString::fromUtf8(name.data(), int(name.size()))).isEmpty();
        },
        MameIniPath(defaults.frontDir).string());
    QStringList list{decodeText(command.program)};
    for (const auto &argument : command.arguments)
        list << decodeText(argument);
    return list;
}

void OptionsCommands::defaultOptions()
{
    if (!emulatorChosen())
        return;
    if (m_run.notepadEdit()) {
        // Nothing is read back when the editor ends: the next showing of the dialog reads the file.
        QStringList command = editorCommand();
        const QString program = command.takeFirst();
        // Blocks until the editor ends. -1 stands for an editor that did not start; another value
        // except 0 is shown to the user as its exit code.
        const int exitCode = RunAndWait(program, command);
        if (exitCode == -1)
            Messages::showMessage(m_messageParent, QMessageBox::Warning, QStringLiteral("Kestrune"),
                                     tr("The text editor %1 could not be started.").arg(program));
        else if (exitCode != 0)
            Messages::showMessage(m_messageParent, QMessageBox::Warning, QStringLiteral("Kestrune"),
                                     tr("The text editor %1 ended with exit code %2.").arg(program).arg(exitCode));
        return;
    }
    // The lists must be in the option set before the dialog is shown, since its BIOS boxes are
    // filled from the set at that point.
    loadBiosLists();
    m_dialog->setContext(m_run.context(OptionsTarget::Defaults, {}));
    m_showModal(m_dialog);
}

void OptionsCommands::gameOptions()
{
    if (!emulatorChosen())
        return;
    std::string romname;
    QString description;
    // With no row selected the command ends without a message. OpenGameOptions asks for the
    // selection again because it can also be called directly.
    if (!m_run.selectedGame(romname, description))
        return;
    OpenGameOptions();
}

// True means that the dialog was shown and closed, whether by OK or by Cancel; it does not tell
// that anything was saved.
bool OptionsCommands::OpenGameOptions()
{
    std::string romname;
    QString description;
    if (!m_run.selectedGame(romname, description))
        return false;
    const auto path = GameIniPath(m_options.folders.inipath, romname);
    // No path means that the set name cannot be used for a file; GameNameRefusal supplies the
    // reason shown.
    if (!path) {
        Messages::showMessage(m_messageParent, QMessageBox::Warning, QStringLiteral("Kestrune"),
                                 decodeText(GameNameRefusal(romname)));
        return false;
    }
    std::error_code ec;
    if (!std::filesystem::exists(*path, ec)) {
        // Opening the stream for writing empties a file that is already there, so this must stay
        // behind the test for existence.
        std::ofstream created(*path, std::ios::binary);
        if (!created) {
            Messages::showStandardError(tr("Cannot create file \"%1\". %2")
                                               .arg(decodeText(path->string()), QString::fromLocal8Bit(std::strerror(errno))));
            return false;
        }
        created.close();
        // The set is shared by the defaults and the games. Resetting it starts a new game from the
        // reset values instead of those of whatever was open before.
        ResetOptions(m_options.options);
    }
    m_dialog->setContext(m_run.context(OptionsTarget::Game, romname));
    const int language = m_run.language();
    if (const auto caption = GameOptionsCaption(language, encodeText(description)))
        m_dialog->setWindowTitle(decodeText(*caption));
    m_showModal(m_dialog);
    setDefaultCaption();
    // Calling an empty std::function throws, hence the test.
    if (m_run.refreshFileIndicators)
        m_run.refreshFileIndicators();
    emit gameOptionsClosed();
    return true;
}

void OptionsCommands::setDefaultCaption()
{
    if (const auto caption = DefaultOptionsCaption(m_run.language()))
        m_dialog->setWindowTitle(decodeText(*caption));
}

// The flag is set before the emulator is asked, so a failed attempt is not repeated at each
// opening.
void OptionsCommands::loadBiosLists()
{
    if (m_biosListsAsked || !m_run.emulatorProgram)
        return;
    m_biosListsAsked = true;
    const QString program = m_run.emulatorProgram();
    if (program.isEmpty())
        return;
    QStringList arguments{QStringLiteral("-listxml")};
    for (const auto &file : kBiosIniFiles)
        arguments << QString::fromLatin1(file.machine.data(), int(file.machine.size()));
    QProcess emulator;
    emulator.start(program, arguments);
    // The user interface waits here, up to 5 seconds for the start and 30 for the end. A failed
    // start, a timeout or a crash leaves the set's lists as they were, and the QProcess destructor
    // kills an emulator that is still running.
    if (!emulator.waitForStarted(5000) || !emulator.waitForFinished(30000) || emulator.exitStatus() != QProcess::NormalExit)
        return;
    const QByteArray list = emulator.readAllStandardOutput();
    // The string_view points into list, which therefore has to stay alive until the parsing is
    // done.
    SetBiosLists(m_options.options, ParseBiosSets(std::string_view(list.constData(), std::size_t(list.size()))));
}

} // namespace kestrune
