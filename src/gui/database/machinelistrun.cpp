#include "gui/database/machinelistrun.h"

#include "core/database/romaudit.h"
#include "core/database/streamedmachinelist.h"
#include "core/software/softwarebuild.h"

#include "gui/frame/emulatorinicontroller.h"
#include "gui/frame/processrunner.h"
#include "gui/frame/runstate.h"
#include "gui/frame/textcodec.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>

#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <thread>
#include <utility>

namespace kestrune {

MachineListRun::MachineListRun(InitFlow flow, QObject *parent)
    : QObject(parent)
    , m_flow(flow)
    , m_runner(new ProcessRunner(this))
    , m_follow(new QTimer(this))
{
    m_runner->setIdlePriority(true);
    // Often enough that the list is read about as fast as the emulator prints it, in pieces
    // small enough that the window repaints in between.
    m_follow->setInterval(kFollowInterval);
    connect(m_follow, &QTimer::timeout, this, [this] { follow(false); });
    connect(m_runner, &ProcessRunner::finished, this, [this](int) {
        m_listEnded = std::chrono::steady_clock::now();
        stopFollowing(true);
        if (!m_failed)
            emit listDone();
    });
    connect(m_runner, &ProcessRunner::failedToStart, this, [this](const QString &reason) {
        stopFollowing(false);
        if (m_failed)
            return;
        m_failed = true;
        QFile::remove(m_frontDir + QStringLiteral("roms.dat"));
        emit failed(reason);
    });
}

MachineListRun::~MachineListRun()
{
    stopFollowing(false);
    if (m_releasing.joinable())
        m_releasing.join();
}

void MachineListRun::releaseList()
{
    // A list of this size takes a tenth of a second to give back, which the user would wait
    // for between the build and the list on screen.
    if (m_releasing.joinable())
        m_releasing.join();
    m_releasing = std::thread([list = std::move(m_list), prefetch = std::move(m_prefetch)]() mutable {
        list.reset(); // holds the early readers' handlers
        prefetch.reset();
    });
}

void MachineListRun::RunMachineList(const QString &frontDir, const QString &emulatorFile)
{
    m_failed = false;
    m_frontDir = frontDir.endsWith(QLatin1Char('/')) ? frontDir : frontDir + QLatin1Char('/');
    const QString listFile = m_frontDir + QStringLiteral("roms.dat");
    stopFollowing(false);
    // What an earlier run left must not be read as this run's beginning.
    QFile::remove(listFile);
    m_runner->setWorkingDirectory(m_frontDir);
    m_runner->setProgram(m_frontDir + emulatorFile);
    m_runner->setCommandLine(QLatin1Char('"') + emulatorFile + QStringLiteral("\" -listxml"));
    m_runner->setStandardOutputFile(listFile);
    // A start that fails reports through failedToStart; nothing else to do here.
    if (!m_runner->start())
        return;
    m_listFd = ::open(QFile::encodeName(listFile).constData(), O_RDONLY | O_CLOEXEC);
    if (m_listFd < 0)
        return;
    m_list = std::make_unique<StreamedMachineList>();
    // The archives are read while the emulator prints; a mame.ini without a rompath line
    // leaves this to the audit itself.
    m_prefetch = StartArchivePrefetch(m_flow, std::filesystem::path(encodePath(m_frontDir)),
                                      m_flow == InitFlow::Wizard ? std::string_view(m_installedRompath) : std::string_view(), *m_list);
    m_follow->setInterval(kFollowInterval);
    m_follow->start();
}

bool MachineListRun::listRunning() const
{
    return !m_failed && m_runner->isRunning();
}

void MachineListRun::stop()
{
    if (!listRunning())
        return;
    m_failed = true;
    stopFollowing(false);
    m_runner->stop();
    m_runner->waitForFinished(5000);
    QFile::remove(m_frontDir + QStringLiteral("roms.dat"));
    emit failed(tr("The emulator was stopped before it had printed its whole list."));
}

std::size_t MachineListRun::bytesFollowed() const
{
    return m_list ? m_list->bytesRead() : 0;
}

void MachineListRun::follow(bool toTheEnd)
{
    if (!m_list || m_listFd < 0)
        return;
    // A few megabytes at a time, about a frame's worth of reading: the emulator prints the
    // later part of its list faster than it is read, and reading on to the end of what is there
    // kept the window from repainting for a second. When there is more, the next piece is read
    // as soon as the window has had its turn.
    constexpr long long kPiece = 2 << 20;
    const long long read = m_list->readAvailable(m_listFd, nullptr, toTheEnd ? -1 : kPiece);
    if (read < 0) {
        m_list.reset(); // read again from the file once the run is over
        return;
    }
    if (!toTheEnd)
        m_follow->setInterval(read == kPiece ? 0 : kFollowInterval);
}

void MachineListRun::stopFollowing(bool finished)
{
    m_follow->stop();
    if (finished && m_list && m_listFd >= 0) {
        follow(true);
        if (m_list)
            m_list->finish();
    } else {
        m_list.reset();
        m_prefetch.reset();
    }
    if (m_listFd >= 0) {
        ::close(m_listFd);
        m_listFd = -1;
    }
}

InitialisationResult MachineListRun::buildDatabase(RunState &state, EmulatorIniController *emulatorIni,
                                                   const InitialisationCallbacks &callbacks)
{
    InitialisationRequest request;
    request.frontDir = state.frontPath();
    request.flow = m_flow;
    request.machineList = request.frontDir / "roms.dat";
    request.scanDate = encodeText(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    // A mame.ini without a rompath line leaves the ROM folders to the value the options last
    // took for them.
    if (m_flow == InitFlow::Wizard)
        request.rompathValue = m_installedRompath;
    else if (emulatorIni)
        request.rompathValue = emulatorIni->folders().rompath;
    // The wizard runs before start-up reads the database; the core checks the file itself.
    request.databaseUnreadable = m_flow == InitFlow::Reinitialise && !state.databaseLoaded();
    request.readList = m_list.get();
    // A mame.ini without a hashpath line leaves the software lists to the folder the installed
    // emulator names, as its configuration was last learnt.
    if (emulatorIni && !FrontEndHashPath(request.frontDir)) {
        if (const auto installation = emulatorIni->installation()) {
            if (const std::string *hashpath = installation->installed.find("hashpath"))
                request.installedHashPath = *hashpath;
        }
    }
    request.prefetch = m_list ? m_prefetch.get() : nullptr;

    // The window repaints only when events are let through, so the scan's lines and the bar go
    // on screen then, the latest of them, rather than once per archive in between: setting a
    // label's text forty thousand times costs seconds and shows nothing more.
    struct Pending
    {
        std::optional<std::vector<std::string>> content;
        std::optional<int> percent;
        QElapsedTimer sinceRepaint;
    };
    auto pending = std::make_shared<Pending>();
    pending->sinceRepaint.start();
    const auto flush = [pending, callbacks] {
        if (pending->content && callbacks.content)
            callbacks.content(*std::exchange(pending->content, std::nullopt));
        if (pending->percent && callbacks.progress)
            callbacks.progress(*std::exchange(pending->percent, std::nullopt));
    };
    InitialisationCallbacks paced;
    paced.content = [pending](const std::vector<std::string> &lines) { pending->content = lines; };
    paced.progress = [pending](int percent) { pending->percent = percent; };
    paced.instruction = [flush, callbacks](const std::string &text) {
        flush();
        if (callbacks.instruction)
            callbacks.instruction(text);
    };
    paced.letEventsThrough = [pending, flush, callbacks] {
        if (pending->sinceRepaint.elapsed() < 25)
            return;
        flush();
        if (callbacks.letEventsThrough)
            callbacks.letEventsThrough();
        pending->sinceRepaint.restart();
    };
    InitialisationResult result = RunRomInitialisation(request, state.settings(), state.database(), paced);
    flush();
    releaseList();
    return result;
}

std::function<void()> MachineListRun::eventPump()
{
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [timer] {
        if (timer->elapsed() >= 25) {
            QCoreApplication::processEvents();
            timer->restart();
        }
    };
}

} // namespace kestrune
