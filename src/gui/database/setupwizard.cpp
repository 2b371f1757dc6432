/*
 * Takes a first-time user from an emulator file to a built game database within one modal dialog
 * whose texts and buttons change in place. Choose stores the emulator, Next starts its list run
 * and returns at once, and the run's listDone or failed signal carries on from there. The database
 * build itself runs inside the listDone slot, with callbacks feeding the status label and the bar.
 * m_running holds from Next until the build has succeeded or the run has failed, and meanwhile
 * blocks closing, a second start and a return to the first page. attach has to come first, as
 * Choose and Next do nothing without a run state.
 */
#include "gui/database/setupwizard.h"

#include "core/database/romaudit.h"
#include "core/gamelist/gamelistcolumns.h"
#include "core/settings/columnorder.h"
#include "core/settings/settingsdefaults.h"
#include "gui/database/badromsdialog.h"
#include "gui/database/machinelistrun.h"
#include "gui/frame/emulatorinicontroller.h"
#include "gui/frame/mainframe.h"
#include "gui/frame/messages.h"
#include "gui/frame/processrunner.h"
#include "gui/frame/runstate.h"
#include "gui/frame/textcodec.h"
#include "gui/frame/windowfit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QShowEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

namespace kestrune {

namespace {

// Positions in the column layout, counted from zero; the colN settings keys count from one, so
// mameini2Terminate adds one when it writes them.
constexpr int kCategoryColumn = static_cast<int>(GameColumn::Category);
constexpr int kPlayersColumn = static_cast<int>(GameColumn::Players);

QString defaultChooser(QWidget *parent, const QString &folder)
{
    // Links are kept as they are: a link in the front-end folder to the installed emulator is
    // the emulator in that folder.
    return QFileDialog::getOpenFileName(parent, QString(), folder, SetupWizard::tr("Executable files (*)"), nullptr,
                                        QFileDialog::DontResolveSymlinks);
}

bool fileIn(const QString &folder, const char *name)
{
    // The name is appended without a separator, so the folder has to end with a slash.
    return QFileInfo::exists(folder + QLatin1String(name));
}

} // namespace

SetupWizard::SetupWizard(QWidget *parent)
    : QDialog(parent)
    , m_banner(new QLabel(this))
    , heading(new QLabel(this))
    , memo1(new QLabel(this))
    , pre_vordering2(new QLabel(tr("Status :"), this))
    , vordering2(new QLabel(this))
    , balk3(new QProgressBar(this))
    , showbadroms(new QCheckBox(tr("Show bad roms after initializing"), this))
    , Button1(new QPushButton(tr("Choose"), this))
    , Button2(new QPushButton(tr("Next"), this))
    , exitbutton(new QPushButton(tr("Cancel"), this))
    , stopbutton(new QPushButton(tr("Stop"), this))
    , m_mameini2(new MachineListRun(InitFlow::Wizard, this))
    , m_chooser(defaultChooser)
{
    setObjectName(QStringLiteral("TForm5"));
    setWindowTitle(tr("Setup - Kestrune "));
    setModal(true);
    // With only the title hint given there is no close button: the user leaves through Cancel or
    // Escape, and both end in reject.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_banner->setObjectName(QStringLiteral("banner"));
    heading->setObjectName(QStringLiteral("heading"));
    memo1->setObjectName(QStringLiteral("memo1"));
    pre_vordering2->setObjectName(QStringLiteral("pre_vordering2"));
    vordering2->setObjectName(QStringLiteral("vordering2"));
    balk3->setObjectName(QStringLiteral("balk3"));
    showbadroms->setObjectName(QStringLiteral("showbadroms"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    exitbutton->setObjectName(QStringLiteral("exitbutton"));
    stopbutton->setObjectName(QStringLiteral("stopbutton"));
    stopbutton->setVisible(false);
    m_mameini2->runner()->setObjectName(QStringLiteral("mameini2"));

    m_banner->setPixmap(QIcon(QStringLiteral(":/logo.svg")).pixmap(96, 96));
    QFont big = heading->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    heading->setFont(big);
    // Plain text, as the page shows file names and folders, in which Qt could otherwise take
    // characters such as < for markup.
    memo1->setTextFormat(Qt::PlainText);
    memo1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    memo1->setMinimumSize(420, 220);
    // At least the design size, and as wide as the longest line of the language shown.
    memo1->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    vordering2->setTextFormat(Qt::PlainText);
    balk3->setRange(0, 100);
    balk3->setTextVisible(false);
    pre_vordering2->hide();
    vordering2->hide();
    balk3->hide();
    showbadroms->hide();

    auto *top = new QHBoxLayout;
    top->addWidget(m_banner, 0, Qt::AlignTop);
    auto *text = new QVBoxLayout;
    text->addWidget(heading);
    text->addWidget(memo1, 1);
    auto *status = new QHBoxLayout;
    status->addWidget(pre_vordering2, 0, Qt::AlignTop);
    status->addWidget(vordering2, 1);
    text->addLayout(status);
    text->addWidget(balk3);
    text->addWidget(showbadroms);
    top->addLayout(text, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(stopbutton);
    buttons->addWidget(exitbutton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &SetupWizard::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &SetupWizard::Button2Click);
    // The call is virtual and reaches SetupWizard::reject, so the m_running check there applies to
    // this button too.
    connect(exitbutton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_mameini2, &MachineListRun::listDone, this, &SetupWizard::mameini2Terminate);
    connect(m_mameini2, &MachineListRun::failed, this, &SetupWizard::runFailed);
    // Stop only ends the emulator; the page is brought back by runFailed, through the failed
    // signal that follows.
    connect(stopbutton, &QPushButton::clicked, m_mameini2, &MachineListRun::stop);
}

// tr looks up each line as a whole by its source text, so the padded and unpadded forms are
// separate entries in the translations. A changed space here makes a line fall back to its
// untranslated text.
QString SetupWizard::optionalFileLines(bool aligned) const
{
    const DatabaseRun *main = m_run.state ? &m_run : nullptr;
    const QString folder = main ? main->state->frontDir() : QString();
    const auto line = [&](const char *found, const char *notFound, const char *file, const char *other = nullptr) {
        const bool present = fileIn(folder, file) || (other && fileIn(folder, other));
        return tr(present ? found : notFound) + QLatin1Char('\n');
    };
    // Today's history file is history.xml; either form counts.
    return line(aligned ? "History.dat  : Found" : "History.dat : Found", "History.dat : Not found", "history.dat",
                "history.xml")
        + line("Mameinfo.dat : Found", "Mameinfo.dat : Not found", "mameinfo.dat")
        + line(aligned ? "Catver.ini   : Found" : "Catver.ini : Found", "Catver.ini : Not found", "catver.ini")
        + line("Nplayers.ini : Found", "Nplayers.ini : Not found", "nplayers.ini");
}

void SetupWizard::centreOnScreen()
{
    // Centred on the screen, not over the main window, which may not be placed yet. The window
    // manager adds the frame around the area placed here: that area is centred, and the frame
    // is estimated from a framed window when one is shown, as the frame is only known once the
    // window manager has taken the window.
    QScreen *on = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!on)
        return;
    int frameTop = 0;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // geometry() leaves the frame out and y() includes it, so their difference is the height
        // of the title bar. A window without a frame gives 0 and is passed over.
        if (w != this && w->isVisible() && w->geometry().y() > w->y()) {
            frameTop = w->geometry().y() - w->y();
            break;
        }
    }
    // The size has to be final here, which is why showEvent fits the window to its texts first.
    QRect area(QPoint(0, 0), size());
    area.moveCenter(on->availableGeometry().center());
    // Half the title bar's height centres area and bar together. On a screen 1000 high, an area of
    // 400 starts at 300; with a bar of 30 it moves to 315, so the framed window reaches from 285
    // to 715.
    area.translate(0, frameTop / 2);
    setGeometry(area);
}

void SetupWizard::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The dialog can be shown again during a run, for example after being minimised; the run's
    // texts and button states must then stay.
    if (!m_running)
        showWelcome();
    // Spontaneous events come from the window system, not from a call to show. Skipping them keeps
    // the size and place the user has given the window.
    if (!event->spontaneous()) {
        // The window takes the room its texts need in the language shown, then its place.
        FitWindowToTexts(this, QSize());
        centreOnScreen();
    }
}

// Enables exactly one of Choose and Next, depending on whether the run state already names an
// emulator. A missing run state counts as no emulator.
void SetupWizard::showWelcome()
{
    heading->setText(tr("Welcome to Kestrune."));
    const DatabaseRun *main = m_run.state ? &m_run : nullptr;
    const QString emulator = main ? main->state->emulatorFile() : QString();
    Button1->setVisible(true);
    exitbutton->setVisible(true);
    exitbutton->setEnabled(true);
    if (!emulator.isEmpty()) {
        Button1->setEnabled(false);
        Button2->setEnabled(true);
        // One sentence in every language, the file named as it is spelt on disk.
        memo1->setText(tr("A valid emulator file was found: %1.").arg(emulator) + QStringLiteral("\n\n\n\n\n")
                       + tr("Optional files:") + QStringLiteral("\n\n") + optionalFileLines(true));
    } else {
        Button1->setEnabled(true);
        Button2->setEnabled(false);
        memo1->setText(tr("No known Mame executable was found in the root folder.") + QStringLiteral("\n\n")
                       + tr("You have to choose a valid Mame binary manually.") + QStringLiteral("\n\n")
                       + tr("Note: Kestrune does not support Mame32 binaries!") + QStringLiteral("\n"));
    }
}

// Checks the chosen file step by step and stores nothing until it has passed. A refused file, a
// declined link or a failed link leaves the page as it was, so Choose can be pressed again.
void SetupWizard::Button1Click()
{
    const DatabaseRun *main = m_run.state ? &m_run : nullptr;
    if (!main)
        return;
    const QString chosen = m_chooser(this, main->state->frontDir());
    // Cancelling the file dialog closes the whole wizard, not just this step.
    if (chosen.isEmpty()) {
        reject();
        return;
    }
    const QFileInfo info(chosen);
    // Only the folder is resolved, not the file itself: a link /home/me/front/mame to
    // /usr/games/mame still yields /home/me/front and counts as being in the front-end folder.
    // Resolving both sides also makes two spellings of one folder compare equal.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    const QString front = QFileInfo(main->state->frontDir()).canonicalFilePath();
    const QString name = info.fileName();
    // Lower case is for this comparison only, so that MAME32.EXE is refused as well; name keeps
    // its spelling for the settings.
    const QString lower = name.toLower();
    if (lower == QLatin1String("mame32.exe") || lower == QLatin1String("mame32pp.exe") || lower == QLatin1String("mame32")
        || lower == QLatin1String("mame32pp")) {
        Messages::showMessage(this, QMessageBox::Warning, tr("Kestrune"), tr("Kestrune does not support Mame32 binaries"));
        return;
    }
    // canonicalFilePath is empty for a folder that does not exist. Without the first test, two
    // such folders would compare as equal.
    if (folder.isEmpty() || folder != front) {
        // An emulator installed elsewhere (a distribution's /usr/games/mame) is used through a
        // link of the same name in the front-end folder, which counts as the emulator there.
        const QString link = main->state->frontDir() + name;
        const QFileInfo existing(link);
        // exists() follows links and is false for one whose target is gone; isSymLink catches that
        // case. A link is thus offered only where the name is still free and the chosen file can
        // be executed.
        if (existing.exists() || existing.isSymLink() || !info.isFile() || !info.isExecutable()) {
            Messages::showMessage(this, QMessageBox::Warning, tr("Kestrune"),
                                     tr("The mame file must be in the same folder as Kestrune !"));
            return;
        }
        const bool makeLink = Messages::askQuestion(
            this, tr("Kestrune"),
            tr("The mame file must be in the same folder as Kestrune !") + QStringLiteral("\n\n")
                + tr("Make a link to %1 in the front-end folder %2 and use it?").arg(info.absoluteFilePath(), main->state->frontDir()));
        if (!makeLink)
            return;
        // The target is given as an absolute path, since a relative one would be resolved from the
        // link's own folder.
        if (!QFile::link(info.absoluteFilePath(), link)) {
            Messages::showMessage(this, QMessageBox::Warning, tr("Kestrune"),
                                     tr("The link %1 could not be made.").arg(link));
            return;
        }
    }
    // Linux file names are case-sensitive: the names are kept as they are.
    main->state->settings().writeText(kUiSection, "frontdir", encodePath(main->state->frontDir()));
    // Only the bare name is stored, with the folder under its own key. It fits a linked emulator
    // too, because the link carries the same name.
    main->state->settings().writeText(kUiSection, "mamefile", encodePath(name));
    // Button2Click takes the emulator from the run state, not from the settings, so this has to be
    // set before Next is enabled.
    main->state->setEmulatorFile(name);
    Button2->setEnabled(true);
    Button1->setEnabled(false);
    memo1->setText(QStringLiteral("\n") + tr("You have selected ") + name.toUpper() + tr(" as a valid mame binary.")
                   + QStringLiteral("\n") + tr("The next step will search for valid Roms.") + QStringLiteral("\n\n")
                   + tr("Optional files:") + QStringLiteral("\n\n") + optionalFileLines(false));
}

// Clearing may be repeated: done calls this with false even when the run's end has already done
// so.
void SetupWizard::setBusy(bool busy)
{
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(memo1), static_cast<QWidget *>(balk3)}) {
        if (busy)
            w->setCursor(Qt::WaitCursor);
        else
            w->unsetCursor();
    }
}

void SetupWizard::setStatus(const QString &text)
{
    vordering2->setText(text);
}

// Settles which ROM folders apply, switches the page to its running state and starts the emulator.
// It returns while the emulator is still printing; mameini2Terminate or runFailed takes over.
void SetupWizard::Button2Click()
{
    const DatabaseRun *main = m_run.state ? &m_run : nullptr;
    if (!main || m_running)
        return;
    QString text = tr("Kestrune will now initialize roms.");
    // A front-end folder without ROM archives reads the installed emulator's own ROM folders,
    // which then become the rompath of mame.ini (the Preferences edit it as any folder).
    std::string installed;
    // installed stays empty when there is no ini controller, no installation or no rompath entry,
    // and the choice of folders below is then skipped.
    if (main->emulatorIni) {
        if (const auto installation = main->emulatorIni->installation())
            if (const std::string *rompath = installation->installed.find("rompath"))
                installed = *rompath;
    }
    if (!installed.empty()) {
        const std::vector<std::string> folders = WizardRomFolders(main->state->frontPath(), installed);
        // The comparison is by text, trailing slash included. With the front-end folder
        // /opt/front, only the single entry /opt/front/roms/ means its own ROMs are used; any
        // other result becomes the rompath and is named on the page.
        if (folders.size() != 1 || folders.front() != (main->state->frontPath() / "roms").string() + "/") {
            const std::string rompath = RompathOfFolders(folders);
            // emulatorIni cannot be null here, as installed is filled only through it.
            main->emulatorIni->folders().rompath = rompath;
            text += QStringLiteral("\n\n") + tr("The front-end folder holds no ROM archives; the emulator's own ROM folders are used:")
                + QStringLiteral("\n") + decodeText(rompath);
        }
    }
    // Passed on even when empty, so that a second attempt after a failure does not keep the
    // rompath of the first.
    m_mameini2->setInstalledRompath(installed);
    memo1->setText(text);
    pre_vordering2->setVisible(true);
    vordering2->setVisible(true);
    Button2->setEnabled(false);
    exitbutton->setEnabled(false);
    setBusy(true);
    showbadroms->setVisible(true);
    // Set before the emulator starts, because both handlers that end a run clear it; setting it
    // afterwards could leave the wizard locked if a signal came early.
    m_running = true;
    setStatus(tr("Getting info from Mame..."));
    stopbutton->setVisible(true);
    m_mameini2->RunMachineList(main->state->frontDir(), main->state->emulatorFile());
}

// Ends a run for two callers: the failed signal, and mameini2Terminate when the build reports an
// error. Next is enabled again for another attempt with the same emulator, while Choose stays
// disabled.
void SetupWizard::runFailed(const QString &reason)
{
    m_running = false;
    stopbutton->setVisible(false);
    setBusy(false);
    setStatus(tr("The emulator's machine list could not be read."));
    Messages::showMessage(this, QMessageBox::Warning, tr("Kestrune"),
                             reason + QStringLiteral("\n\n") + tr("The game database was not changed."));
    Button2->setEnabled(true);
    exitbutton->setEnabled(true);
}

// Runs the whole build on the window's thread, with the event pump letting input and repaints
// through. Escape can therefore arrive in the middle of it, and m_running stays set until
// buildDatabase has returned so that reject ignores it.
void SetupWizard::mameini2Terminate()
{
    const DatabaseRun *main = m_run.state ? &m_run : nullptr;
    if (!main)
        return;
    stopbutton->setVisible(false);
    InitialisationCallbacks callbacks;
    callbacks.letEventsThrough = MachineListRun::eventPump();
    callbacks.instruction = [this](const std::string &text) {
        setStatus(tr(text.c_str()));
        // Compares the untranslated text, so the bar appears at this step in every language. It is
        // reset first because an earlier attempt may have left a value in it.
        if (text == "Preparing data...") {
            balk3->setValue(0);
            balk3->setVisible(true);
        }
    };
    callbacks.content = [this](const std::vector<std::string> &lines) {
        QStringList text;
        for (const std::string &line : lines)
            text << decodeText(line);
        setStatus(text.join(QLatin1Char('\n')));
    };
    callbacks.progress = [this](int percent) { balk3->setValue(percent); };

    const InitialisationResult result = m_mameini2->buildDatabase(*main->state, main->emulatorIni, callbacks);
    if (!result.ok) {
        runFailed(decodeText(result.error));
        return;
    }
    m_running = false;
    setBusy(false);
    // A failed save does not count as a failed run: the user is warned, and the wizard goes on to
    // the columns and closes as usual.
    if (!result.databaseSaved)
        Messages::showMessage(this, QMessageBox::Warning, tr("Kestrune"),
                                 tr("The game database could not be written: %1").arg(decodeText(result.saveError)));

    // The box is read only now, so the user can still tick it while the run is going on. exec
    // returns when the list is closed, and the wizard finishes after that.
    if (showbadroms->isChecked()) {
        if (BadRomsDialog *bad = main->badRoms) {
            bad->setFrontDir(main->state->frontPath());
            bad->setBadRoms(result.badRoms);
            bad->exec();
        }
    }

    // The Category and Players columns are shown only when their list files are there. The
    // list takes its widths from the colN keys when the settings are applied next, so those
    // are the ones that count; the colorder string is kept in step with them.
    SettingsStore &settings = main->state->settings();
    // A width of 0 is how a column is hidden: with catver.ini present and nplayers.ini missing,
    // Category gets 150 and Players 0.
    const int categoryWidth = result.catverPresent ? 150 : 0;
    const int playersWidth = result.nplayersPresent ? 100 : 0;
    // Index 4, for example, would be written under col5.
    settings.writeText(kUiSection, "col" + std::to_string(kCategoryColumn + 1), std::to_string(categoryWidth));
    settings.writeText(kUiSection, "col" + std::to_string(kPlayersColumn + 1), std::to_string(playersWidth));
    // Starts from the defaults and reads the stored order over them, so the user's own order
    // survives and only the two widths below change.
    ColumnLayout layout = DefaultColumnLayout();
    ReadColumnOrder(settings.readText(kUiSection, "colorder", kDefaultColumnOrder), layout);
    // Guards the indexing; a layout with too few widths is not written back, and colorder stays as
    // stored.
    if (static_cast<int>(layout.widths.size()) > kPlayersColumn) {
        layout.widths[kCategoryColumn] = categoryWidth;
        layout.widths[kPlayersColumn] = playersWidth;
        settings.writeText(kUiSection, "colorder", WriteColumnOrder(layout));
    }

    // Triggered before accept, so the main window has switched to the available games by the time
    // the wizard closes.
    main->frame->actShowAvailableGames->trigger();
    accept();
}

void SetupWizard::reject()
{
    // Not calling the base class is what keeps the dialog open during a run.
    if (!m_running)
        QDialog::reject();
}

// accept and reject both pass through here, so the wait cursor is cleared whichever way the dialog
// closes.
void SetupWizard::done(int result)
{
    setBusy(false);
    QDialog::done(result);
}

} // namespace kestrune
