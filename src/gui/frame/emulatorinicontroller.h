#pragma once

#include "core/options/installationcache.h"
#include <memory>
#include <optional>

#include "core/options/emulatoroptions.h"
#include "core/options/optionscontext.h"

#include <QObject>
#include <QString>

#include <string>

namespace kestrune {

class MainFrame;
class RunState;
class StartupSequence;

// The emulator's option set and folder values for the whole run, and its part in
// the start-up: the display lists filled once, and the first activation's creation of a missing
// mame.ini and missing BIOS files. The options dialog binds its controls to options().
class EmulatorIniController : public QObject
{
    Q_OBJECT

public:
    EmulatorIniController(RunState &state, MainFrame &frame, StartupSequence &sequence);

    EmulatorOptions &emulatorOptions() { return m_options; }
    OptionSet &options() { return m_options.options; }
    EmulatorFolders &folders() { return m_options.folders; }

    // Where the files of a target are, for the selected game when the target is the game's;
    // with the installed emulator as far as installation() last learnt it.
    OptionsContext context(OptionsTarget target, const std::string &romname = std::string()) const;

    // The installed emulator's options, asked once per emulator file and kept beside the game
    // database; asked again when the emulator file has changed. Null when there is no emulator
    // or it could not be asked (why: installationError()).
    std::shared_ptr<const EmulatorInstallation> installation();
    const QString &installationError() const { return m_installationError; }

    // The first activation's part, in its order: the display lists (before any ini is read),
    // a missing mame.ini written from the reset set when an emulator is known, then the six
    // BIOS files all rewritten from the reset choices when any of them is missing.
    void firstActivation();

    // The screen and resolution lists from the screens the platform reports; each screen's
    // current mode stands for the modes it cannot list.
    void fillDisplayLists();

private:
    void takeFoldersFromSettings();
    void report(const QString &what, const std::string &reason);

    RunState &m_state;
    MainFrame &m_frame;
    EmulatorOptions m_options;
    bool m_displayListsFilled = false;
    std::shared_ptr<const EmulatorInstallation> m_installation;
    std::optional<EmulatorFileIdentity> m_installationOf;
    QString m_installationError;
};

} // namespace kestrune
