#include "gui/app/runstate.h"

#include "core/emulator/commandline.h"
#include "core/settings/settingsdefaults.h"
#include "core/text/strictconversion.h"
#include "core/text/textfile.h"
#include "gui/app/application.h"
#include "gui/app/startupsequence.h"
#include "gui/app/textcodec.h"
#include "gui/emulator/processrunner.h"

#include <QDir>
#include <QFileInfo>
#include <QMovie>
#include <QPromise>
#include <QThreadPool>
#include <QTimer>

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
    // The worker writes only into its own result, but it is not left running behind the run.
    if (m_dataFiles.isValid())
        m_dataFiles.waitForFinished();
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
            Application::showMessage(m_messageParent, QMessageBox::Warning, tr("Kestrune"),
                                     tr("The settings file %1 cannot be read. Kestrune runs on default settings and "
                                        "leaves the file as it is.")
                                         .arg(decodeText(m_settings->path().string())));
    });
    sequence.add(S::Show::ReadSettings, [this] {
        m_preferences.read(*m_settings);
        m_favoritesCount = ReadIntSetting(*m_settings, kFavoritesSection, "count") & 0xff;
    });
    sequence.add(S::Show::OpenArtwork, [this] {
        const std::pair<ArtworkKind, const char *> archives[] = {
            {ArtworkKind::Icons, "icondir"},           {ArtworkKind::Snap, "snapdir"},
            {ArtworkKind::Marquees, "marqueedir"},     {ArtworkKind::ControlPanel, "controldir"},
            {ArtworkKind::Cabinets, "cabinetdir"},     {ArtworkKind::Flyers, "flyerdir"},
            {ArtworkKind::Titles, "titledir"},
        };
        for (const auto &[kind, key] : archives)
            m_artwork.open(kind, std::filesystem::path(*m_preferences.folder(key)));
    });
    sequence.add(S::Show::CycleTimer, [this] {
        m_cycleTimer->setInterval(m_preferences.cycleTime * 1000);
        if (m_preferences.cycle)
            m_cycleTimer->start();
    });

    sequence.add(S::Activation::MarkActivated, [this] { m_activationDone = true; });
    sequence.add(S::Activation::EmulatorFromSettings, [this] { takeEmulatorFromSettings(); });
    sequence.add(S::Activation::LoadDatabase, [this] { loadDatabase(); });
    sequence.add(S::Activation::DataFiles, [this] { startLoadingDataFiles(); });

    // 1. The database: only a list that was loaded is written back.
    sequence.add(S::Close::SaveDatabase, [this] { saveDatabaseNow(); });
    sequence.add(S::Close::CloseArtwork, [this] { m_artwork.closeAll(); });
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
}

void RunState::findDataFiles()
{
    const std::filesystem::path front = frontPath();
    std::error_code ec;
    m_catverPresent = std::filesystem::is_regular_file(front / "catver.ini", ec);
    m_nplayersPresent = std::filesystem::is_regular_file(front / "nplayers.ini", ec);
    m_movieLibraryPresent = QMovie::supportedFormats().contains("mng");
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
    if (m_dataFilesTaken || !m_dataFiles.isValid())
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
    return m_dataFiles.isValid() && !m_dataFilesTaken;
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
        Application::showMessage(m_messageParent, QMessageBox::Warning, tr("Kestrune"),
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
    Application::showMessage(m_messageParent, QMessageBox::Critical, tr("Kestrune"),
                             tr("%1 could not be saved: %2\nThe previous file was left as it was.")
                                 .arg(what, decodeText(reason)));
}

} // namespace kestrune
