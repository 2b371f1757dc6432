#pragma once

#include "core/options/optionscontext.h"

#include <QObject>
#include <QString>

#include <functional>
#include <string>

class QAction;
class QWidget;

namespace kestrune {

class EmulatorIniController;
class EmulatorOptions;
class MainFrame;
class OptionsDialog;
class RunState;
class SettingsStore;

// The commands that open the emulator's options: the defaults (File menu, tool button,
// Ctrl+O), or mame.ini in the user's text editor when the preferences ask for it, and one
// game's own ini file (Game menu and the list's pop-up, Ctrl+Alt+O).
class OptionsCommands : public QObject
{
    Q_OBJECT

public:
    // What the commands learn from the run when they run; nothing is copied.
    struct Run
    {
        std::function<QString()> emulatorFile;       // empty: no emulator chosen
        std::function<QString()> emulatorProgram;    // the emulator's full path, for its BIOS list
        std::function<bool()> notepadEdit;           // "Edit Mame.ini with Notepad"
        std::function<int()> language;               // the user-interface language, 0–9
        // The selected game: its set name and its description as the list shows it; false when
        // no row is selected.
        std::function<bool(std::string &romname, QString &description)> selectedGame;
        std::function<OptionsContext(OptionsTarget, const std::string &romname)> context;
        std::function<void()> refreshFileIndicators; // may be empty
    };

    OptionsCommands(Run run, EmulatorOptions &options, SettingsStore &settings, OptionsDialog *dialog,
                    QWidget *messageParent, QObject *parent = nullptr);

    // The commands of the run: the run state's emulator, preferences and selection, the
    // option set of the emulator ini feature, the frame's entries (the File menu's entry and
    // its tool button, the Game menu's entry that the list's pop-up shares), enabled here.
    static OptionsCommands *forRun(RunState &state, MainFrame &frame, EmulatorIniController &emulatorIni,
                                   OptionsDialog *dialog);

    // Connects the entries: the defaults' menu entry and tool button, the game's two entries.
    void connectActions(std::initializer_list<QAction *> defaultEntries, std::initializer_list<QAction *> gameEntries);

    void defaultOptions();
    void gameOptions();
    // Opens the dialog on the selected game's ini file, creating it empty (and resetting the
    // set) when the game has none. False when the dialog could not be opened.
    bool OpenGameOptions();

    // The program that edits mame.ini, and what it is started with.
    QStringList editorCommand() const;

    // The emulator's BIOS sets, asked once per run before the defaults are first shown; the
    // old tables stay when the emulator cannot tell.
    void loadBiosLists();

    // Tests and callers that must not block: the dialog is shown through this (exec by default).
    using ShowModal = std::function<int(OptionsDialog *)>;
    void setShowModal(ShowModal show) { m_showModal = std::move(show); }

signals:
    // A game's options were closed: its ini file may exist now (the status bar's INI panel).
    void gameOptionsClosed();

private:
    bool emulatorChosen();
    void setDefaultCaption();

    Run m_run;
    EmulatorOptions &m_options;
    SettingsStore &m_settings;
    OptionsDialog *m_dialog;
    QWidget *m_messageParent;
    ShowModal m_showModal;
    bool m_biosListsAsked = false;
};

} // namespace kestrune
