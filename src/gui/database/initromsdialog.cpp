/*
 * Rebuilds the game database from the emulator's machine list, with a progress box over the main
 * window. The menu action checks the preconditions and opens the box, whose created signal starts
 * the emulator run. The end of the run leads to the build, or a failure to runFailed, and both
 * leave the box open with OK enabled. Once the box is closed, the click handler carries on with
 * the follow-up work. m_running keeps a second run from starting, and m_built tells the code after
 * the box whether there is a new database.
 */
#include "gui/database/initromsdialog.h"

#include "core/database/gamedatabase.h"
#include "core/settings/settingsdefaults.h"
#include "gui/frame/mainframe.h"
#include "gui/frame/messages.h"
#include <QMainWindow>
#include "gui/database/badromsdialog.h"
#include "gui/database/machinelistrun.h"
#include "gui/database/taskdialog.h"
#include "gui/frame/processrunner.h"
#include "gui/frame/runstate.h"
#include "gui/frame/textcodec.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

namespace kestrune {

namespace {

// Four blanks on four lines: the room the scan's progress lines need.
const QString kEmptyContent = QStringLiteral(" \r \r \r ");

} // namespace

InitRomsDialog::InitRomsDialog(QWidget *parent)
    : QDialog(parent)
    , m_mameini(new MachineListRun(InitFlow::Reinitialise, this))
{
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(tr("Initialize Roms"));
    m_mameini->runner()->setObjectName(QStringLiteral("mameini"));
    connect(m_mameini, &MachineListRun::listDone, this, &InitRomsDialog::mameiniTerminate);
    connect(m_mameini, &MachineListRun::failed, this, &InitRomsDialog::runFailed);
}

// The run is stored on every call, but the box and the connections are made once: m_scannen
// doubles as the mark for that, so a later call cannot connect the action twice. State and frame
// are required, while emulatorIni and badRoms may be null.
void InitRomsDialog::attach(const DatabaseRun &run)
{
    m_run = run;
    if (!run.state || !run.frame || m_scannen)
        return;
    m_scannen = new TaskDialog(run.frame->mainWindow);
    connect(m_scannen, &TaskDialog::created, this, &InitRomsDialog::scannenCreated);
    connect(m_scannen, &TaskDialog::stopRequested, m_mameini, &MachineListRun::stop);
    connect(run.frame->actInitializeRoms, &QAction::triggered, this, &InitRomsDialog::Initialise1Click);
    run.frame->actInitializeRoms->setEnabled(true);
}

void InitRomsDialog::Initialise1Click()
{
    const DatabaseRun *main = m_run.state ? &m_run : nullptr;
    if (!main || !m_scannen || m_running)
        return;
    if (main->state->emulatorFile().isEmpty()) {
        Messages::showMessage(main->frame->mainWindow, QMessageBox::Warning, tr("Kestrune"), QStringLiteral("\n") + tr("No Mame binary selected !"));
        return;
    }
    // The list in memory lacks the play counters of a file start-up could not read: a new
    // database would replace them with nothing.
    if (!main->state->databaseLoaded()) {
        Messages::showMessage(main->frame->mainWindow, QMessageBox::Warning, tr("Kestrune"),
                                 tr("The game database %1 could not be read when Kestrune started. Initializing the roms "
                                    "now would replace it and lose every play count and play time, so nothing was "
                                    "changed.\nRestart Kestrune once the file can be read.")
                                     .arg(decodeText(DatabasePath(main->state->frontPath()).string())));
        return;
    }
    // The same box serves every run, so the texts and the bar of the last one are cleared first.
    m_scannen->setContent(kEmptyContent);
    m_scannen->setProgress(0);
    m_scannen->setInstruction(QStringLiteral(" "));
    // Blocks until the box is closed; the run and the build happen meanwhile, through signals, and
    // set m_built and m_badRoms for the lines below.
    m_scannen->exec();
    if (m_built)
        emit progressClosed();

    // After the box has gone: the bad-ROM list on request, then freed.
    if (m_scannen->verificationChecked() && m_built) {
        if (BadRomsDialog *bad = main->badRoms) {
            bad->setFrontDir(main->state->frontPath());
            bad->setBadRoms(m_badRoms);
            bad->exec();
        }
    }
    // setBadRoms took its own copy, so the names are no longer needed here.
    m_badRoms.clear();
    if (m_built && main->frame->actNoThePrefix->isChecked())
        emit reapplyThePrefix();
}

void InitRomsDialog::scannenCreated()
{
    const DatabaseRun *main = m_run.state ? &m_run : nullptr;
    if (!main || m_running)
        return;
    // Both flags and the box are set before the run starts, because a failed start may call
    // runFailed before RunMachineList returns, and its changes must not be overwritten.
    m_running = true;
    m_built = false;
    m_scannen->setOkEnabled(false);
    m_scannen->setInstruction(tr("Getting info from Mame..."));
    m_scannen->setStopShown(true);
    m_mameini->RunMachineList(main->state->frontDir(), main->state->emulatorFile());
}

// Serves a run that failed or was stopped as well as a build that gave an error. m_built is still
// false here, so closing the box emits no signal and opens no bad-ROM list.
void InitRomsDialog::runFailed(const QString &reason)
{
    m_running = false;
    m_scannen->setStopShown(false);
    m_scannen->setInstruction(tr("The emulator's machine list could not be read."));
    m_scannen->setContent(reason + QStringLiteral("\r") + tr("The game database was not changed."));
    m_scannen->setOkEnabled(true);
}

void InitRomsDialog::mameiniTerminate()
{
    const DatabaseRun *main = m_run.state ? &m_run : nullptr;
    if (!main)
        return;
    // Stopping only works on the running emulator, which has finished by now, so the button goes
    // before the build begins.
    m_scannen->setStopShown(false);
    InitialisationCallbacks callbacks;
    callbacks.letEventsThrough = MachineListRun::eventPump();
    // The text is looked up at run time; one without a translation is shown as it came.
    callbacks.instruction = [this](const std::string &text) { m_scannen->setInstruction(tr(text.c_str())); };
    callbacks.content = [this](const std::vector<std::string> &lines) {
        QStringList text;
        for (const std::string &line : lines)
            text << decodeText(line);
        m_scannen->setContent(text.join(QLatin1Char('\r')));
    };
    callbacks.progress = [this](int percent) { m_scannen->setProgress(percent); };

    // Runs on the window's thread and lets events through now and then. m_running stays true until
    // it returns, so a menu click handled in between is turned away.
    const InitialisationResult result = m_mameini->buildDatabase(*main->state, main->emulatorIni, callbacks);
    m_running = false;
    if (!result.ok) {
        runFailed(decodeText(result.error));
        return;
    }
    m_built = true;
    m_badRoms = result.badRoms;
    // No favorites are left to show, so the count and the menu entry follow.
    if (result.favoritesReset) {
        main->state->setFavoritesCount(0);
        main->frame->actShowFavorites->setEnabled(false);
    }
    main->frame->setVersionText(decodeText(result.versionText));

    // The list in its details style over the new database, as the available games.
    main->frame->actShowDetails->trigger();
    emit databaseRebuilt(result.catverPresent, result.nplayersPresent);
    m_scannen->setInstruction(tr("Done!"));
    m_scannen->setContent(kEmptyContent);
    main->frame->statusPanel(1)->setText(tr("Roms: ") + decodeText(main->state->settings().readText(kUiSection, "roms")));
    // The game database is built either way; software lists that could not be read are said.
    if (!result.softwareWritten)
        m_scannen->setContent(tr("The software lists were not changed: %1").arg(decodeText(result.softwareError)));
    else if (!result.softwareFaults.empty())
        m_scannen->setContent(tr("Software lists that could not be read whole: %1")
                                  .arg(decodeText(result.softwareFaults.front())
                                       + (result.softwareFaults.size() > 1 ? QStringLiteral(" …") : QString())));
    if (!result.databaseSaved)
        m_scannen->setContent(tr("The game database could not be written: %1").arg(decodeText(result.saveError)));
    // Enabled only now that the build has ended and its outcome is on screen.
    m_scannen->setOkEnabled(true);
    // Cleared first, so that the search field is already empty when the available games are shown.
    main->frame->searchtag->clear();
    main->frame->actShowAvailableGames->trigger();
}

} // namespace kestrune
