/*
 * Shows whether the selected game has an ini file and a recording, sends either to the trash after
 * a question, and moves its ROM archive to the bad ROMs folder. A menu action leads to a handler
 * that checks the selection and the set name, asks through a dialog, and then works on the disk.
 * Status bar panels 2 and 3 double as shared state: RefreshFileIndicators writes them, and the
 * Game menu entries are switched by comparing their text. After a move the database record is
 * marked before the list is rebuilt, so that the rebuild sees the new status.
 */
#include "gui/emulator/gamefilescontroller.h"

#include "core/database/badroms.h"
#include "core/emulator/gamefiles.h"
#include "core/emulator/recordingfile.h"
#include "core/settings/settingsdefaults.h"
#include "core/settings/settingsstore.h"
#include "core/text/textutil.h"
#include "gui/emulator/deleteinidialog.h"
#include "gui/emulator/deleterecordingdialog.h"
#include "gui/emulator/moveromdialog.h"
#include "gui/frame/gamelistaccess.h"
#include "gui/frame/mainframe.h"
#include "gui/frame/messages.h"
#include "gui/frame/runstate.h"
#include "gui/frame/textcodec.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>

#include <filesystem>

namespace kestrune {

// The main window becomes the parent and deletes this object with itself. The references and
// dialog pointers are borrowed, and the dialogs are used later without a null check, so they must
// be set and stay alive.
GameFilesController::GameFilesController(RunState &state, MainFrame &frame, GameListAccess &gameList,
                                         Dialogs dialogs)
    : QObject(frame.mainWindow)
    , m_state(state)
    , m_frame(frame)
    , m_gameList(gameList)
    , m_dialogs(dialogs)
{
    // The entries start enabled, and with no game selected the menu handlers leave them so. That
    // is why the slots test the selection themselves.
    for (QAction *action : {frame.actDeleteGameIni, frame.actDeleteRecordedGame, frame.actMoveRomFile})
        action->setEnabled(true);
    connect(frame.actDeleteRecordedGame, &QAction::triggered, this, &GameFilesController::DeleteRecording);
    connect(frame.actDeleteGameIni, &QAction::triggered, this, &GameFilesController::DeleteGameIni);
    connect(frame.actMoveRomFile, &QAction::triggered, this, &GameFilesController::MoveRomFile);
    connect(frame.menuGame, &QMenu::aboutToShow, this, &GameFilesController::gameMenuOpening);
    connect(frame.listPopupMenu, &QMenu::aboutToShow, this, &GameFilesController::popupMenuOpening);
}

// The path is built whether or not the file exists: "pong" gives pong.ini in the ini folder.
// Callers test for the file themselves, and an empty result means the name was refused.
QString GameFilesController::gameIniPath(const Tgameinfo &game) const
{
    if (!isSetName(game.romname))
        return {};
    return QDir(m_state.folder("inidir")).filePath(decodeText(game.romname) + QStringLiteral(".ini"));
}

// Unlike gameIniPath, a non-empty result here means that a recording was found, so callers need no
// further test.
QString GameFilesController::recordingPath(const Tgameinfo &game) const
{
    const QString folder = m_state.folder("inpdir");
    if (!isSetName(game.romname))
        return {};
    const std::optional<std::string> name = FindRecording(encodePath(folder), game.romname);
    return name ? QDir(folder).filePath(decodeText(*name)) : QString();
}

void GameFilesController::RefreshFileIndicators()
{
    const Tgameinfo *game = m_state.selectedGame();
    // Without a selection the panels keep their old text; emptying them is the job of
    // clearFileIndicators.
    if (!game)
        return;
    const QString ini = gameIniPath(*game);
    const bool hasIni = !ini.isEmpty() && QFileInfo(ini).isFile();
    const bool hasRecording = !recordingPath(*game).isEmpty();
    // These strings are compared again in gameMenuOpening and refreshAfterGame. A change of
    // wording must be made in all three places, or the delete entries stay disabled.
    m_frame.statusPanel(2)->setText(hasIni ? tr("INI : Yes") : tr("INI : N/A"));
    m_frame.statusPanel(3)->setText(hasRecording ? tr("INP : Yes") : tr("INP : N/A"));
}

void GameFilesController::clearFileIndicators()
{
    m_frame.statusPanel(2)->setText(tr("INI : "));
    m_frame.statusPanel(3)->setText(tr("INP : "));
}

// The Game menu follows the indicators as the last refresh left them; the pop-up looks at the
// files themselves. The two also differ on the statuses that may be moved.
void GameFilesController::gameMenuOpening()
{
    const Tgameinfo *game = m_state.selectedGame();
    if (!game)
        return;
    // No disk access here: "INP : N/A" and the bare "INP : " both differ from the Yes text and
    // disable the entry.
    m_frame.actDeleteRecordedGame->setEnabled(m_frame.statusPanel(3)->text() == tr("INP : Yes"));
    m_frame.actDeleteGameIni->setEnabled(m_frame.statusPanel(2)->text() == tr("INI : Yes"));
    m_frame.actMoveRomFile->setEnabled(MoveRomAllowedInGameMenu(game->status));
}

void GameFilesController::popupMenuOpening()
{
    const Tgameinfo *game = m_state.selectedGame();
    if (!game)
        return;
    const QString ini = gameIniPath(*game);
    // A file removed by another program since the last refresh disables its entry here, while the
    // panel may still say Yes.
    m_frame.actDeleteRecordedGame->setEnabled(!recordingPath(*game).isEmpty());
    m_frame.actDeleteGameIni->setEnabled(!ini.isEmpty() && QFileInfo(ini).isFile());
    m_frame.actMoveRomFile->setEnabled(MoveRomAllowedInPopup(game->status));
}

QString GameFilesController::setNameText(const Tgameinfo &game) const
{
    return decodeText(game.romname);
}

// True means refused, with the message already shown, so callers just return.
bool GameFilesController::refuseUnsafeName(const Tgameinfo &game)
{
    if (isSetName(game.romname))
        return false;
    Messages::showMessage(m_frame.mainWindow, QMessageBox::Warning, tr("Warning !"),
                         tr("'%1' is not a set name the emulator uses: its files are left alone.").arg(setNameText(game)));
    return true;
}

bool GameFilesController::RecycleFile(const QString &path)
{
    // A file that is already gone counts as done and gives no message.
    if (!QFileInfo::exists(path))
        return true;
    // There is no fallback to a permanent delete: when the trash refuses, the file stays and the
    // user is told.
    if (QFile::moveToTrash(path))
        return true;
    Messages::showMessage(m_frame.mainWindow, QMessageBox::Warning, tr("Warning !"),
                         tr("%1 could not be moved to the trash (no trash can be used on its file system). "
                            "Nothing was deleted.")
                             .arg(QDir::toNativeSeparators(path)));
    return false;
}

// Both delete actions share this path; the flag picks the file, the dialog and the fallback name
// in the question.
void GameFilesController::deleteWithQuestion(bool recording)
{
    const Tgameinfo *game = m_state.selectedGame();
    if (!game || refuseUnsafeName(*game))
        return;
    const QString prefix = decodeText(DeleteConfirmPrefix(m_state.preferences().languageIndex));
    // The recording is named as the file that is there: today's emulator writes inp/pong, older
    // ones inp/pong.inp. The ini file is always the set name and ".ini".
    QString name = setNameText(*game) + (recording ? QStringLiteral(".inp") : QStringLiteral(".ini"));
    if (recording) {
        if (const QString found = recordingPath(*game); !found.isEmpty())
            name = shownPath(found);
    }
    // The casts give both branches one type, since the two dialog classes are siblings and neither
    // pointer converts to the other.
    ConfirmDialog *dialog = recording ? static_cast<ConfirmDialog *>(m_dialogs.deleteRecording)
                                      : static_cast<ConfirmDialog *>(m_dialogs.deleteIni);
    dialog->setText(prefix + name + QStringLiteral(" ?"));
    if (dialog->ask()) {
        dialog->setText(prefix + name);
        // Looked for again now: the file may have gone since the menu opened.
        const QString path = recording ? recordingPath(*game) : gameIniPath(*game);
        if (!path.isEmpty())
            RecycleFile(path);
        // The note of the software item it was made with goes with it.
        if (recording)
            KeepRecordingSoftware(encodePath(m_state.folder("inpdir")), game->romname, {});
    }
    // Runs after a refusal as well, so the panels also catch up with changes made while the
    // question was open.
    RefreshFileIndicators();
}

QString GameFilesController::shownPath(const QString &file) const
{
    // Inside the front-end folder the path is given from there (inp/pong); elsewhere whole.
    const QString relative = QDir(m_state.frontDir()).relativeFilePath(file);
    // With the front-end folder /opt/k, /opt/k/inp/pong is shown as inp/pong. /srv/inp/pong would
    // become ../../srv/inp/pong, so it is shown whole.
    return relative.startsWith(QLatin1String("..")) ? QDir::toNativeSeparators(file) : QDir::toNativeSeparators(relative);
}

void GameFilesController::refreshAfterGame()
{
    RefreshFileIndicators();
    // The Game menu's entries read the indicators: they follow at once, not at the next click
    // on the row.
    if (m_state.selectedGame()) {
        m_frame.actDeleteRecordedGame->setEnabled(m_frame.statusPanel(3)->text() == tr("INP : Yes"));
        m_frame.actDeleteGameIni->setEnabled(m_frame.statusPanel(2)->text() == tr("INI : Yes"));
    }
}

void GameFilesController::DeleteRecording()
{
    deleteWithQuestion(true);
}

void GameFilesController::DeleteGameIni()
{
    deleteWithQuestion(false);
}

void GameFilesController::MoveRomFile()
{
    const Tgameinfo *game = m_state.selectedGame();
    if (!game || refuseUnsafeName(*game))
        return;
    const QString setName = setNameText(*game);
    // A game without an archive in the ROM folders (pong needs no files at all; a clone may be
    // merged into its parent's archive) has nothing to move: said before any question.
    const std::vector<std::string> folders = ReadMoveRomFolders(m_state.frontPath(), encodeText(m_state.emulatorFile()));
    // An empty cloneof marks a parent, which gets the "There is no pong.zip" text; a clone is told
    // that it is merged.
    if (!RomArchiveInFolders(folders, game->romname)) {
        Messages::showMessage(m_frame.mainWindow, QMessageBox::Information, QString(),
                              game->cloneof.empty()
                                  ? tr("There is no %1 in the ROM folders: nothing to move.").arg(setName + QStringLiteral(".zip"))
                                  : tr("This Rom File is merged within another Rom zipfile and cannot be deleted."));
        return;
    }
    QString text;
    // A parent gets two warning lines and a blank line before the question; a clone gets the
    // question alone.
    if (game->cloneof.empty())
        text = tr("This is a parent Rom File.") + QLatin1Char('\n') +
               tr("Deleting this file will render relevant clone(s) useless.") + QStringLiteral("\n\n");
    text += tr("Move ") + setName + tr(".zip file to 'Bad Roms' folder?");
    // The dialog is reused, so text and title are set anew before it is asked.
    m_dialogs.moveRom->setText(text);
    m_dialogs.moveRom->setWindowTitle(tr("Move ") + setName + tr(".zip Rom File"));
    if (m_dialogs.moveRom->ask())
        moveConfirmed(setName);
}

void GameFilesController::moveConfirmed(const QString &setName)
{
    namespace fs = std::filesystem;
    const fs::path front = m_state.frontPath();
    const fs::path quarantine = BadRomsFolder(front);
    std::error_code ec;
    // The error_code overloads report failure without throwing. A quarantine folder that does not
    // exist yet passes this test.
    if (fs::exists(quarantine, ec) && !fs::is_directory(quarantine, ec)) {
        Messages::showMessage(m_frame.mainWindow, QMessageBox::Warning, tr("Warning !"),
                             tr("%1 is a file, not a folder: nothing was moved.")
                                 .arg(QDir::toNativeSeparators(decodeText(quarantine.string()))));
        return;
    }

    const std::string set = encodeText(setName);
    const std::vector<std::string> folders = ReadMoveRomFolders(front, encodeText(m_state.emulatorFile()));
    const std::vector<BadRomMove> moves = MoveBadRoms({set + ".zip"}, folders, quarantine);

    bool moved = false;
    QStringList failures;
    // Outcomes other than Moved and Failed are passed over. One moved and one failed archive give
    // the warning, and the game is still marked missing below.
    for (const BadRomMove &move : moves) {
        if (move.outcome == BadRomMove::Outcome::Moved)
            moved = true;
        else if (move.outcome == BadRomMove::Outcome::Failed)
            failures << tr("%1: %2").arg(QDir::toNativeSeparators(decodeText((fs::path(move.folder) / move.entry).string())),
                                         decodeText(move.error));
    }
    if (!failures.isEmpty())
        Messages::showMessage(m_frame.mainWindow, QMessageBox::Warning, tr("Warning !"),
                             tr("These files could not be moved and stay where they are:") + QLatin1Char('\n') +
                                 failures.join(QLatin1Char('\n')));
    if (!moved) {
        // With failures the user has already been told why, so this message is for a run that
        // neither moved nor failed.
        if (failures.isEmpty())
            Messages::showMessage(m_frame.mainWindow, QMessageBox::Information, QString(),
                                     tr("This Rom File is merged within another Rom zipfile and cannot be deleted."));
        return;
    }

    // Copied before MarkGameMissing, because the ROM count is worked out from the status the game
    // had until now.
    const std::string previousStatus = m_state.selectedGame() ? m_state.selectedGame()->status : std::string();
    MarkGameMissing(m_state.database(), set);
    // The ROM count counts one good game fewer, and the search box, which the normal list no
    // longer follows, is emptied: the status bar and the box say what the list shows.
    const std::string roms = RomsSettingAfterMove(m_state.settings().readText(kUiSection, "roms"), previousStatus);
    m_state.settings().writeText(kUiSection, "roms", roms);
    m_frame.statusPanel(1)->setText(tr("Roms : ") + decodeText(roms));
    {
        // The blocker lasts to the closing brace, so clearing the box sends no change signal and
        // starts no search.
        const QSignalBlocker quiet(m_frame.searchtag);
        m_frame.searchtag->clear();
    }
    m_gameList.resetIcons();
    m_gameList.normalRebuild();
    // The rows are painted on the viewport, so the repaint is asked of it and not of the view.
    m_gameList.currentView()->viewport()->update();
    // Calling an empty std::function throws, so an unset hook is skipped.
    if (refreshPanes)
        refreshPanes();
}

} // namespace kestrune
