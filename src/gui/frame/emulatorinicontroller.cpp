/*
 * Keeps one set of emulator options and folders for the run and creates missing ini files at
 * start-up. The constructor registers firstActivation() with the start-up sequence; that step
 * fills the display lists, takes the folders from the preferences, learns about the installed
 * emulator and then writes what is missing. What installation() learns stays in m_installation,
 * which context() passes on to the code that writes the files, so installation() has to run before
 * a context that should include it.
 */
#include "gui/frame/emulatorinicontroller.h"

#include "core/options/biosinifiles.h"
#include "core/options/displaylists.h"
#include "core/options/emulatoriniwrite.h"
#include "core/options/installationcache.h"
#include "core/text/textfile.h"
#include "gui/frame/emulatorprobe.h"
#include "gui/frame/mainframe.h"
#include "gui/frame/messages.h"
#include <QMainWindow>
#include "gui/frame/runstate.h"
#include "gui/frame/startupsequence.h"
#include "gui/frame/textcodec.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

#include <cmath>
#include <filesystem>

namespace kestrune {

EmulatorIniController::EmulatorIniController(RunState &state, MainFrame &frame, StartupSequence &sequence)
    : QObject(frame.mainWindow)
    , m_state(state)
    , m_frame(frame)
{
    setObjectName(QStringLiteral("emulatorIni"));
    sequence.add(StartupSequence::Activation::EmulatorIni, [this] { firstActivation(); });
}

OptionsContext EmulatorIniController::context(OptionsTarget target, const std::string &romname) const
{
    OptionsContext c;
    c.target = target;
    c.frontDir = encodePath(m_state.frontDir());
    c.romname = romname;
    const QString point = QLocale().decimalPoint();
    // The separator must fit one char, so a locale whose decimal point is longer or not ASCII
    // falls back to '.'. A German locale gives ',', while the Arabic separator U+066B gives '.'.
    c.decimalSeparator = point.size() == 1 && point.at(0).unicode() < 128 ? static_cast<char>(point.at(0).unicode()) : '.';
    c.installation = m_installation;
    return c;
}

// Answers from memory while the emulator file's identity is unchanged, then from the cache file,
// and runs the emulator only when neither serves.
std::shared_ptr<const EmulatorInstallation> EmulatorIniController::installation()
{
    if (m_state.emulatorFile().isEmpty())
        return nullptr;
    const std::filesystem::path emulator = encodePath(m_state.frontDir() + m_state.emulatorFile());
    const auto identity = IdentifyEmulatorFile(emulator);
    if (!identity) {
        // Forgetting the identity as well makes the emulator be examined afresh once the file is
        // back.
        m_installation.reset();
        m_installationOf.reset();
        m_installationError = tr("The emulator %1 cannot be found.").arg(decodeText(emulator.string()));
        return nullptr;
    }
    // The remembered result may be null: after a failed probe the same file is not run again until
    // its identity changes or it has been found absent.
    if (m_installationOf == identity)
        return m_installation;
    m_installationOf = identity;
    // The probe adds its "printed no configuration" reason only to an empty error, so an old
    // message must not remain.
    m_installationError.clear();
    const std::filesystem::path cache = InstallationCachePath(m_state.frontPath());
    std::string text;
    if (readTextFile(cache, text)) {
        if (auto cached = ParseInstallationCache(text, *identity)) {
            m_installation = std::make_shared<const EmulatorInstallation>(std::move(*cached));
            return m_installation;
        }
    }
    // About a tenth of a second for both runs; an emulator that hangs is stopped.
    EmulatorInstallation asked = ProbeEmulatorInstallation(decodeText(emulator.string()), 5000, &m_installationError);
    if (!asked.known()) {
        m_installation.reset();
        return nullptr;
    }
    std::error_code ec;
    std::filesystem::create_directories(cache.parent_path(), ec);
    // The cache text is made before asked is moved from. A folder that cannot be created does not
    // stop the method, as the result is held in memory anyway.
    writeFileAtomically(cache, InstallationCacheText(*identity, asked));
    m_installation = std::make_shared<const EmulatorInstallation>(std::move(asked));
    return m_installation;
}

void EmulatorIniController::fillDisplayLists()
{
    if (m_displayListsFilled)
        return;
    m_displayListsFilled = true;
    std::vector<std::string> adapters;
    std::vector<DisplayMode> modes;
    for (QScreen *screen : QGuiApplication::screens()) {
        QString description = screen->name();
        if (!screen->model().isEmpty())
            description += QStringLiteral(" (") + screen->model() + QLatin1Char(')');
        adapters.push_back(description.toStdString());
        // Qt reports the size in device-independent pixels, and the ratio turns it into physical
        // ones: 1280 x 720 at 1.5 becomes 1920 x 1080.
        const QSize size = screen->size() * screen->devicePixelRatio();
        // The refresh rate is a whole number here, so 59.94 Hz is listed as 60.
        modes.push_back({size.width(), size.height(), screen->depth(), static_cast<int>(std::lround(screen->refreshRate()))});
    }
    FillDisplayLists(m_options.options, adapters, tr("Second display (not connected)").toStdString(), modes);
}

void EmulatorIniController::takeFoldersFromSettings()
{
    // The front-end's own folders are the emulator's ini, recording, snapshot and cheat
    // folders; the preferences keep both in step.
    EmulatorFolders &f = m_options.folders;
    const auto take = [this](std::string &folder, const char *key) {
        const std::string value = encodePath(m_state.folder(key));
        // An empty preference keeps the folder value already in the option set.
        if (!value.empty())
            folder = value;
    };
    take(f.inipath, "inidir");
    take(f.input_directory, "inpdir");
    take(f.snapshot_directory, "snapdir");
    take(f.cheatpath, "cheat");
}

void EmulatorIniController::report(const QString &what, const std::string &reason)
{
    Messages::showMessage(m_frame.mainWindow, QMessageBox::Warning, tr("Kestrune"), what + QStringLiteral("\n") + decodeText(reason));
}

void EmulatorIniController::firstActivation()
{
    fillDisplayLists();
    takeFoldersFromSettings();
    // Called for its effect on m_installation, which the context made below copies.
    installation();
    std::error_code ec;
    const OptionsContext defaults = context(OptionsTarget::Defaults);

    // An existing mame.ini is left alone, and without an emulator file none is created. The
    // error_code overload reports a failed lookup as false instead of throwing.
    if (!m_state.emulatorFile().isEmpty() && !std::filesystem::exists(MameIniPath(defaults.frontDir), ec)) {
        if (!m_options.folders.inipath.empty())
            std::filesystem::create_directories(std::filesystem::path(m_options.folders.inipath), ec);
        ResetOptions(m_options.options);
        // Without the emulator's own configuration the file holds the format's keys alone.
        if (!defaults.installation && !m_installationError.isEmpty())
            qWarning("%s", qPrintable(m_installationError));
        const auto written = m_options.write(defaults);
        if (!written.ok)
            report(tr("The emulator's mame.ini cannot be written."), written.error);
    }

    // Without an ini folder there is no place for the BIOS files, so the step ends here.
    const std::string iniFolder = encodePath(m_state.folder("inidir"));
    if (iniFolder.empty())
        return;
    const std::filesystem::path folder(iniFolder);
    bool missing = false;
    for (const auto &file : kBiosIniFiles)
        missing = missing || !std::filesystem::exists(folder / file.fileName, ec);
    if (!missing)
        return;
    std::filesystem::create_directories(folder, ec);
    // The reset acts on the shared set that options() hands out, so it replaces the choices held
    // there, and it happens only when a BIOS file is missing.
    ResetOptions(m_options.options);
    const auto written = WriteBiosInis(iniFolder, m_options.options);
    if (!written.ok)
        report(tr("The emulator's BIOS ini files cannot be written."), written.error);
}

} // namespace kestrune
