#pragma once

#include "core/database/gamedatabase.h"
#include "core/database/gameinfo.h"
#include "core/media/artworkarchives.h"
#include "core/media/driverinfofile.h"
#include "core/media/historyfile.h"
#include "core/settings/preferences.h"
#include "core/settings/settingsstore.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTimer;
class QWidget;

namespace kestrune {

class ProcessRunner;
class StartupSequence;

// What the run holds from start to end, apart from any window:
//   - the settings store (ini/kestrune.ini) and whether the file existed or could be read;
//   - the database list (ini/kestrune.dat) and whether it was loaded;
//   - the front-end folder and the emulator file, and the emulator's process runner that they
//     configure (one runner for the whole run: a change of either reaches it at once);
//   - the preferences: every switch and folder the Preferences dialog edits (preferences());
//     features read them there when they need them and keep no copy;
//   - the data files found at start: the history texts (history.xml, else history.dat) and
//     the mameinfo.dat notes, each read once and indexed for look-ups on a worker thread
//     after the window shows (see historyLoaded()); whether catver.ini and nplayers.ini
//     exist, whether the movie format can be played;
//   - the open artwork archives (the six picture archives are opened on a worker thread,
//     see artwork());
//   - the cycle timer (Timer1), the favourites count, the full-screen flag;
//   - the selected game: the game list provides it and reports changes (selectedGameChanged).
// Its own start-up and close steps (loading and saving the two files, reading the data files,
// reading and writing the preferences' keys) are added by hookInto().
class RunState : public QObject
{
    Q_OBJECT

public:
    // frontDir: the front-end folder; empty means the current directory.
    explicit RunState(const QString &frontDir, QObject *parent = nullptr);
    ~RunState() override;

    // Adds this object's steps to the start-up and close sequence; messages (an unreadable
    // settings file, a database that cannot be read or saved) open over messageParent.
    void hookInto(StartupSequence &sequence, QWidget *messageParent);

    // --- settings and database ---------------------------------------------------------------
    SettingsStore &settings() { return *m_settings; }
    const SettingsStore &settings() const { return *m_settings; }
    // No settings file existed and none failed to load: the defaults and the wizard come first.
    bool isFirstRun() const { return !m_settingsFileExisted && !m_settingsUnreadable; }
    bool settingsFileExisted() const { return m_settingsFileExisted; }
    bool settingsUnreadable() const { return m_settingsUnreadable; }
    DatabaseList &database() { return m_database; }
    bool databaseLoaded() const { return m_databaseLoaded; }
    // Saves the database list now; false with the reason shown when it fails.
    bool saveDatabaseNow();

    // --- folders and the emulator ------------------------------------------------------------
    // The front-end folder, ending with '/'; the emulator's working folder.
    QString frontDir() const { return m_frontDir; }
    std::filesystem::path frontPath() const;
    // The emulator's file name inside the front-end folder; empty when none is known.
    QString emulatorFile() const { return m_emulatorFile; }
    void setEmulatorFile(const QString &fileName);
    ProcessRunner *mame() const { return m_mame; }
    // A folder of section mame (snapdir, inidir, inpdir …) as the preferences hold it now.
    QString folder(const char *key) const;

    // --- preferences -------------------------------------------------------------------------
    Preferences &preferences() { return m_preferences; }
    const Preferences &preferences() const { return m_preferences; }
    // The Preferences dialog calls this after changing values, so that features showing them
    // take them up.
    void notifyPreferencesChanged() { emit preferencesChanged(); }

    // --- data found at start -----------------------------------------------------------------
    bool catverPresent() const { return m_catverPresent; }
    bool nplayersPresent() const { return m_nplayersPresent; }
    bool movieLibraryPresent() const { return m_movieLibraryPresent; }
    // The history and mameinfo.dat texts take a tenth of a second and more to read and index,
    // so once the start-up has painted the list they go to a worker thread, and the window is
    // there without them. Until the last start-up step has run they are simply not loaded;
    // from then on, while the worker has not given them yet, these four wait for it, so that
    // whatever asks gets the answer the files give; and when the worker is done, dataFilesLoaded() lets the panes and entries that show them catch up
    // without being asked. Either history file counts as "history available".
    const HistoryFile &history();
    const DriverInfoFile &driverInfo();
    bool historyLoaded();
    bool mameinfoLoaded();
    // Whether the worker is still reading them, and whether its texts are in; never wait.
    bool dataFilesLoading() const;
    bool dataFilesRead() const { return m_dataFilesTaken; }
    // Whether a history file or mameinfo.dat was in the front-end folder at start: what stands
    // in for "loaded" until they are read.
    bool textFilesPresent() const { return m_textFilesPresent; }
    // Reads them on a worker thread; once per run (soon after the last start-up step).
    void startLoadingDataFiles();
    // The archives opened at start. The icons are opened at once; the six picture archives,
    // whose directories take a while to read, on a worker thread, so artwork() waits for them
    // when they are still being opened, and artworkOpened() tells when they are in.
    ArtworkArchives &artwork();
    // Never waits: whether a picture archive of a kind is open or still being opened.
    bool archiveOpenOrOpening(ArtworkKind kind) const;
    bool artworkOpening() const { return m_archivesOpening.isValid(); }

    // --- the run -----------------------------------------------------------------------------
    QTimer *cycleTimer() const { return m_cycleTimer; }
    bool activationDone() const { return m_activationDone; }
    bool fullScreen() const { return m_fullScreen; }
    void setFullScreen(bool on) { m_fullScreen = on; }
    int favoritesCount() const { return m_favoritesCount; }
    void setFavoritesCount(int count) { m_favoritesCount = count & 0xff; }

    // The record of the selected list row, or nullptr when no row is selected. The game list
    // provides it and calls notifySelectionChanged() when the selection moves.
    using SelectedGameProvider = std::function<Tgameinfo *()>;
    void setSelectedGameProvider(SelectedGameProvider provider) { m_selectedGame = std::move(provider); }
    Tgameinfo *selectedGame() const { return m_selectedGame ? m_selectedGame() : nullptr; }
    void notifySelectionChanged() { emit selectedGameChanged(); }

    // A first run: the emulator found in the front-end folder and every default written.
    void writeFirstRunDefaults();

signals:
    // Another row (or none) is selected.
    void selectedGameChanged();
    // The preferences' values changed (the dialog was confirmed or a live control changed).
    void preferencesChanged();
    // The history and mameinfo.dat texts are in (either or both may be absent all the same).
    void dataFilesLoaded();
    // The picture archives opened at start are in (open, or unavailable when they failed).
    void artworkOpened();

private:
    void loadSettings();
    void removeStaleSaveFiles();
    void findDataFiles();
    void takeEmulatorFromSettings();
    void loadDatabase();
    void showSaveError(const QString &what, const std::string &reason);
    // Takes the worker's texts over, waiting for it when it is still reading.
    void takeDataFiles();
    void openArtwork();
    // Takes the archives opened by the worker over, waiting for it when it is still opening.
    void takeArchives();

    QWidget *m_messageParent = nullptr;
    std::unique_ptr<SettingsStore> m_settings;
    DatabaseList m_database;
    ArtworkArchives m_artwork;
    Preferences m_preferences;
    QString m_frontDir;
    QString m_emulatorFile;
    ProcessRunner *m_mame = nullptr;
    QTimer *m_cycleTimer = nullptr;
    SelectedGameProvider m_selectedGame;
    HistoryFile m_history;
    DriverInfoFile m_driverInfo;
    struct DataFiles
    {
        HistoryFile history;
        DriverInfoFile driverInfo;
    };
    QFuture<std::shared_ptr<DataFiles>> m_dataFiles;
    QFutureWatcher<std::shared_ptr<DataFiles>> *m_dataFilesWatcher = nullptr;
    bool m_dataFilesTaken = false;
    bool m_dataFilesScheduled = false;
    bool m_textFilesPresent = false;
    QFuture<std::shared_ptr<ArtworkArchives>> m_archivesOpening;
    std::vector<ArtworkKind> m_archivesPending;
    // The folder the data files are read from: the one the program started in.
    std::filesystem::path m_dataFolder;

    bool m_settingsFileExisted = false;
    bool m_settingsUnreadable = false;
    bool m_catverPresent = false;
    bool m_nplayersPresent = false;
    bool m_movieLibraryPresent = false;
    bool m_activationDone = false;
    bool m_databaseLoaded = false;
    bool m_fullScreen = false;
    int m_favoritesCount = 0;
};

} // namespace kestrune
