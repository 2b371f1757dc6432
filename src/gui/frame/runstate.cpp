#include "gui/frame/runstate.h"

#include "core/database/badroms.h"
#include "core/emulator/commandline.h"
#include "core/settings/settingsdefaults.h"
#include "core/text/strictconversion.h"
#include "core/text/textfile.h"
#include "gui/frame/messages.h"
#include "gui/frame/processrunner.h"
#include "gui/frame/startupsequence.h"
#include "gui/frame/textcodec.h"

#include <QDir>
#include <QFileInfo>
#include <QMovie>
#include <QPromise>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>

namespace kestrune {

namespace {

QString withSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

RunState::RunState(const QString &frontDir, QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("runState"));
    // Linux paths are case-sensitive: the folder keeps its letter case.
    m_frontDir = withSlash(frontDir.isEmpty() ? QDir::currentPath() : QDir(frontDir).absolutePath());
    m_settings = std::make_unique<SettingsStore>(frontPath() / "ini" / "kestrune.ini");

    m_mame = new ProcessRunner(this);
    m_mame->setObjectName(QStringLiteral("mame"));
    m_cycleTimer = new QTimer(this);
    m_cycleTimer->setObjectName(QStringLiteral("Timer1"));
    m_cycleTimer->setInterval(2000);
}

RunState::~RunState()
{
    // The workers write only into their own results, but they are not left running behind the run.
    if (m_dataFiles.isValid())
        m_dataFiles.waitForFinished();
    if (m_archivesOpening.isValid())
        m_archivesOpening.waitForFinished();
}

void RunState::openArtwork()
{
    // The icons are drawn with the first rows: they are opened here. The picture archives
    // present are opened on a worker; whether each is there is known now, as the look-ups need.
    m_artwork.open(ArtworkKind::Icons, std::filesystem::path(*m_preferences.folder("icondir")));
    const std::pair<ArtworkKind, const char *> archives[] = {
        {ArtworkKind::Snap, "snapdir"},         {ArtworkKind::Marquees, "marqueedir"},
        {ArtworkKind::ControlPanel, "controldir"}, {ArtworkKind::Cabinets, "cabinetdir"},
        {ArtworkKind::Flyers, "flyerdir"},      {ArtworkKind::Titles, "titledir"},
    };
    std::vector<std::pair<ArtworkKind, std::filesystem::path>> present;
    for (const auto &[kind, key] : archives) {
        const std::filesystem::path folder(*m_preferences.folder(key));
        std::error_code ec;
        if (std::filesystem::is_regular_file(folder / ArtworkArchives::archiveName(kind), ec))
            present.emplace_back(kind, folder);
    }
    if (present.empty())
        return;
    ZipArchive::prepareForThreads();
    for (const auto &entry : present)
        m_archivesPending.push_back(entry.first);
    auto promise = std::make_shared<QPromise<std::shared_ptr<ArtworkArchives>>>();
    m_archivesOpening = promise->future();
    auto *watcher = new QFutureWatcher<std::shared_ptr<ArtworkArchives>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, &RunState::takeArchives);
    connect(watcher, &QFutureWatcherBase::finished, watcher, &QObject::deleteLater);
    watcher->setFuture(m_archivesOpening);
    promise->start();
    QThreadPool::globalInstance()->start([promise, present] {
        auto opened = std::make_shared<ArtworkArchives>();
        for (const auto &[kind, folder] : present)
            opened->open(kind, folder);
        promise->addResult(std::move(opened));
        promise->finish();
    });
}

void RunState::takeArchives()
{
    if (!m_archivesOpening.isValid())
        return;
    m_archivesOpening.waitForFinished();
    const std::shared_ptr<ArtworkArchives> opened =
        m_archivesOpening.resultCount() > 0 ? m_archivesOpening.result() : nullptr;
    m_archivesOpening = {};
    if (opened) {
        for (const ArtworkKind kind : m_archivesPending)
            m_artwork.takeOver(kind, *opened);
    }
    m_archivesPending.clear();
    emit artworkOpened();
}

ArtworkArchives &RunState::artwork()
{
    takeArchives();
    return m_artwork;
}

bool RunState::archiveOpenOrOpening(ArtworkKind kind) const
{
    return m_artwork.available(kind) ||
           std::find(m_archivesPending.begin(), m_archivesPending.end(), kind) != m_archivesPending.end();
}

void RunState::hookInto(StartupSequence &sequence, QWidget *messageParent)
{
    using S = StartupSequence;
    m_messageParent = messageParent;

    sequence.add(S::Creation::LoadSettings, [this] { loadSettings(); });
    sequence.add(S::Creation::StopCycleTimer, [this] { m_cycleTimer->stop(); });
    sequence.add(S::Creation::DataFiles, [this] { findDataFiles(); });

    sequence.add(S::Show::SettingsWarning, [this] {
        if (m_settingsUnreadable)
            Messages::showMessage(m_messageParent, QMessageBox::Warning, tr("Kestrune"),
                                     tr("The settings file %1 cannot be read. Kestrune runs on default settings and "
                                        "leaves the file as it is.")
                                         .arg(decodeText(m_settings->path().string())));
    });
    sequence.add(S::Show::ReadSettings, [this] {
        m_preferences.read(*m_settings);
        m_favoritesCount = ReadIntSetting(*m_settings, kFavoritesSection, "count") & 0xff;
    });
    sequence.add(S::Show::OpenArtwork, [this] { openArtwork(); });
    sequence.add(S::Show::CycleTimer, [this] {
        m_cycleTimer->setInterval(m_preferences.cycleTime * 1000);
        if (m_preferences.cycle)
            m_cycleTimer->start();
    });

    sequence.add(S::Activation::MarkActivated, [this] { m_activationDone = true; });
    sequence.add(S::Activation::EmulatorFromSettings, [this] { takeEmulatorFromSettings(); });
    sequence.add(S::Activation::LoadDatabase, [this] { loadDatabase(); });
    // Started once the rows the activation built are painted: reading tens of megabytes beside
    // the first paint slows that paint down by more than the files take to read. Whatever asks
    // for them before starts the worker itself.
    sequence.add(S::Activation::DataFiles, [this] { m_dataFilesScheduled = true; });
    sequence.add(S::Settled::DataFiles, [this] { startLoadingDataFiles(); });

    // 1. The database: only a list that was loaded is written back.
    sequence.add(S::Close::SaveDatabase, [this] { saveDatabaseNow(); });
    sequence.add(S::Close::CloseArtwork, [this] {
        takeArchives();
        m_artwork.closeAll();
    });
    sequence.add(S::Close::WriteHideMouse, [this] { m_preferences.writeKeys(*m_settings, {"hidemouse"}); });
    sequence.add(S::Close::WriteCommandLine, [this] { m_preferences.writeKeys(*m_settings, {"commandline"}); });
    sequence.add(S::Close::WriteLanguage, [this] { m_preferences.writeKeys(*m_settings, {"language"}); });
    sequence.add(S::Close::WriteCycle, [this] { m_preferences.writeKeys(*m_settings, {"cycle", "cyclesnaps"}); });
    sequence.add(S::Close::WriteFavouritesCount, [this] {
        m_settings->writeText(kFavoritesSection, "count", std::to_string(m_favoritesCount & 0xff));
    });
    sequence.add(S::Close::FlushSettings, [this] {
        // An unreadable file is never replaced by the defaults the run used instead.
        if (m_settingsUnreadable)
            return;
        std::string error;
        if (!m_settings->flush(&error))
            showSaveError(tr("The settings"), error);
    });
}

std::filesystem::path RunState::frontPath() const
{
    return std::filesystem::path(encodePath(m_frontDir));
}

void RunState::setEmulatorFile(const QString &fileName)
{
    m_emulatorFile = fileName;
    m_mame->setWorkingDirectory(m_frontDir);
    m_mame->setProgram(fileName.isEmpty() ? QString() : m_frontDir + fileName);
}

QString RunState::folder(const char *key) const
{
    const std::string *value = m_preferences.folder(key);
    return value ? decodeText(*value) : QString();
}

void RunState::loadSettings()
{
    std::error_code ec;
    std::filesystem::create_directories(frontPath() / "ini", ec);
    m_settingsFileExisted = std::filesystem::exists(m_settings->path(), ec);
    std::string error;
    if (!m_settings->load(&error)) {
        // An unreadable file is not a first run: its contents must not be replaced by defaults
        // at close, so the store runs on defaults and is never flushed.
        m_settingsUnreadable = true;
        WriteFirstRunDefaults(*m_settings, encodePath(m_frontDir), "");
    }
    // Until the stored settings are applied, the values a feature reads are the stored ones.
    m_preferences.read(*m_settings);
    removeStaleSaveFiles();
}

void RunState::removeStaleSaveFiles()
{
    // Saves and moves killed half way leave their temporary files: mame.ini in the front-end
    // folder, the game and BIOS files in the ini folder, the database and the settings (with
    // the favourites) in ini, a ROM copied into badroms. Only files of our own naming whose
    // process is gone go; the database and the settings clear theirs as they load.
    const std::filesystem::path front = frontPath();
    removeStaleTemporaryFilesIn(front, {".ini"});
    removeStaleTemporaryFilesIn(front / "ini", {".ini", ".dat"});
    removeStaleTemporaryFilesIn(BadRomsFolder(front), {".zip"});
    const QString iniFolder = folder("inidir");
    if (!iniFolder.isEmpty())
        removeStaleTemporaryFilesIn(encodePath(iniFolder), {".ini"});
}

void RunState::findDataFiles()
{
    const std::filesystem::path front = frontPath();
    std::error_code ec;
    m_catverPresent = std::filesystem::is_regular_file(front / "catver.ini", ec);
    m_nplayersPresent = std::filesystem::is_regular_file(front / "nplayers.ini", ec);
    // The Movie tab is offered when MNG movies or videos (a build with Qt Multimedia) can play.
    m_movieLibraryPresent = QMovie::supportedFormats().contains("mng") || KESTRUNE_HAVE_MULTIMEDIA;
    // The texts themselves are read after the window shows, from this folder even when the
    // settings name another front-end folder.
    m_dataFolder = front;
    m_textFilesPresent = std::filesystem::is_regular_file(front / "history.xml", ec) ||
                         std::filesystem::is_regular_file(front / "history.dat", ec) ||
                         std::filesystem::is_regular_file(front / "mameinfo.dat", ec);
}

void RunState::startLoadingDataFiles()
{
    if (m_dataFiles.isValid() || m_dataFilesTaken)
        return;
    m_dataFilesScheduled = false;
    auto promise = std::make_shared<QPromise<std::shared_ptr<DataFiles>>>();
    m_dataFiles = promise->future();
    m_dataFilesWatcher = new QFutureWatcher<std::shared_ptr<DataFiles>>(this);
    connect(m_dataFilesWatcher, &QFutureWatcherBase::finished, this, &RunState::takeDataFiles);
    m_dataFilesWatcher->setFuture(m_dataFiles);
    promise->start();
    QThreadPool::globalInstance()->start([promise, front = m_dataFolder.empty() ? frontPath() : m_dataFolder] {
        auto files = std::make_shared<DataFiles>();
        files->history.loadFromFolder(front);
        std::error_code ec;
        if (std::filesystem::is_regular_file(front / "mameinfo.dat", ec))
            files->driverInfo.load(front / "mameinfo.dat");
        promise->addResult(std::move(files));
        promise->finish();
    });
}

void RunState::takeDataFiles()
{
    if (m_dataFilesTaken)
        return;
    // Asked for before the worker was started: it starts now, and the answer waits for it.
    if (m_dataFilesScheduled)
        startLoadingDataFiles();
    if (!m_dataFiles.isValid())
        return;
    m_dataFiles.waitForFinished();
    m_dataFilesTaken = true;
    if (m_dataFiles.resultCount() > 0) {
        const std::shared_ptr<DataFiles> files = m_dataFiles.result();
        m_history = std::move(files->history);
        m_driverInfo = std::move(files->driverInfo);
    }
    m_dataFiles = {};
    emit dataFilesLoaded();
}

bool RunState::dataFilesLoading() const
{
    return (m_dataFilesScheduled || m_dataFiles.isValid()) && !m_dataFilesTaken;
}

const HistoryFile &RunState::history()
{
    takeDataFiles();
    return m_history;
}

const DriverInfoFile &RunState::driverInfo()
{
    takeDataFiles();
    return m_driverInfo;
}

bool RunState::historyLoaded()
{
    takeDataFiles();
    return m_history.loaded();
}

bool RunState::mameinfoLoaded()
{
    takeDataFiles();
    return m_driverInfo.loaded();
}

void RunState::writeFirstRunDefaults()
{
    const std::string emulator = detectEmulator(frontPath());
    WriteFirstRunDefaults(*m_settings, encodePath(m_frontDir), emulator);
    setEmulatorFile(QString::fromStdString(emulator));
}

void RunState::takeEmulatorFromSettings()
{
    // The emulator and the front-end folder as the settings say; frontdir wins over the
    // folder the program was started in.
    const QString storedFront = decodeText(m_settings->readText(kUiSection, "frontdir"));
    if (!storedFront.isEmpty())
        m_frontDir = withSlash(storedFront);
    QString mameFile = decodeText(m_settings->readText(kUiSection, "mamefile"));
    if (mameFile.isEmpty() || !QFileInfo(m_frontDir + mameFile).isFile()) {
        // None named, or the named one is gone: the first run's detection looks again, so that
        // an emulator (or a link to one) put into the folder later is found at the next start.
        const QString found = decodeText(detectEmulator(encodePath(m_frontDir)));
        mameFile = found;
        if (!found.isEmpty())
            m_settings->writeText(kUiSection, "mamefile", encodePath(found));
    }
    setEmulatorFile(mameFile);
}

void RunState::loadDatabase()
{
    // A failed load keeps the list empty and marks it unloaded, so the close never writes an
    // empty list over the file it could not read.
    std::string error;
    m_databaseLoaded = LoadDatabase(DatabasePath(frontPath()), m_database, &error);
    if (!m_databaseLoaded)
        Messages::showMessage(m_messageParent, QMessageBox::Warning, tr("Kestrune"),
                                 tr("The game database cannot be read: %1").arg(decodeText(error)));
}

bool RunState::saveDatabaseNow()
{
    if (!m_databaseLoaded)
        return true;
    std::string error;
    if (SaveDatabase(DatabasePath(frontPath()), m_database, &error))
        return true;
    showSaveError(tr("The game database"), error);
    return false;
}

void RunState::showSaveError(const QString &what, const std::string &reason)
{
    Messages::showMessage(m_messageParent, QMessageBox::Critical, tr("Kestrune"),
                             tr("%1 could not be saved: %2\nThe previous file was left as it was.")
                                 .arg(what, decodeText(reason)));
}

} // namespace kestrune
