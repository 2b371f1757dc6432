#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace kestrune {

class DeleteIniDialog;
class DeleteRecordingDialog;
class GameListAccess;
class MainFrame;
class MoveRomDialog;
class RunState;
struct Tgameinfo;

// The three files of the selected game beside the emulator's run: its ini file and its recording,
// shown in the status bar and sent to the trash after a question, and its ROM archive, moved into
// "badroms" with the game marked as missing.
class GameFilesController : public QObject
{
    Q_OBJECT

public:
    struct Dialogs
    {
        DeleteRecordingDialog *deleteRecording = nullptr;
        DeleteIniDialog *deleteIni = nullptr;
        MoveRomDialog *moveRom = nullptr;
    };

    GameFilesController(RunState &state, MainFrame &frame, GameListAccess &gameList, Dialogs dialogs);

    // Brings the panes up to date after a move (the pane area and, in the combined pane, the text
    // below the screenshot); set by the wiring.
    std::function<void()> refreshPanes;

    // The paths of the selected game's files; empty when the set name may not become a file name.
    QString gameIniPath(const Tgameinfo &game) const;
    // The recording as found in the input folder (romname.inp or romname); empty when none.
    QString recordingPath(const Tgameinfo &game) const;

public slots:
    // Panels 2 and 3: "INI : Yes" / "INI : N/A" and "INP : Yes" / "INP : N/A".
    void RefreshFileIndicators();
    // The two panels as before any refresh ("INI : ", "INP : "): the list has no row.
    void clearFileIndicators();
    // After the emulator ended (a recording may have made a file): the indicators and the
    // Game menu's entries that follow them.
    void refreshAfterGame();
    void DeleteRecording();
    void DeleteGameIni();
    void MoveRomFile();

private:
    // A file as the delete questions name it.
    QString shownPath(const QString &file) const;
    void gameMenuOpening();
    void popupMenuOpening();
    // Sends one file to the trash; false with a message when the trash could not take it.
    bool RecycleFile(const QString &path);
    void deleteWithQuestion(bool recording);
    void moveConfirmed(const QString &setName);
    QString setNameText(const Tgameinfo &game) const;
    bool refuseUnsafeName(const Tgameinfo &game);

    RunState &m_state;
    MainFrame &m_frame;
    GameListAccess &m_gameList;
    Dialogs m_dialogs;
};

} // namespace kestrune
