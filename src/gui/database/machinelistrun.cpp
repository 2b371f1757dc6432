#include "gui/database/machinelistrun.h"

#include "gui/app/runstate.h"
#include "gui/app/textcodec.h"
#include "gui/emulator/processrunner.h"
#include "gui/options/emulatorinicontroller.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>

#include <memory>

namespace kestrune {

MachineListRun::MachineListRun(InitFlow flow, QObject *parent)
    : QObject(parent)
    , m_flow(flow)
    , m_runner(new ProcessRunner(this))
{
    m_runner->setIdlePriority(true);
    connect(m_runner, &ProcessRunner::finished, this, [this](int) {
        if (!m_failed)
            emit listDone();
    });
    connect(m_runner, &ProcessRunner::failedToStart, this, [this](const QString &reason) {
        if (m_failed)
            return;
        m_failed = true;
        QFile::remove(m_frontDir + QStringLiteral("roms.dat"));
        emit failed(reason);
    });
}

void MachineListRun::RunMachineList(const QString &frontDir, const QString &emulatorFile)
{
    m_failed = false;
    m_frontDir = frontDir.endsWith(QLatin1Char('/')) ? frontDir : frontDir + QLatin1Char('/');
    m_runner->setWorkingDirectory(m_frontDir);
    m_runner->setProgram(m_frontDir + emulatorFile);
    m_runner->setCommandLine(QLatin1Char('"') + emulatorFile + QStringLiteral("\" -listxml"));
    m_runner->setStandardOutputFile(m_frontDir + QStringLiteral("roms.dat"));
    // A start that fails reports through failedToStart; nothing else to do here.
    m_runner->start();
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
    if (emulatorIni)
        request.rompathValue = emulatorIni->folders().rompath;
    // The wizard runs before start-up reads the database; the core checks the file itself.
    request.databaseUnreadable = m_flow == InitFlow::Reinitialise && !state.databaseLoaded();
    return RunRomInitialisation(request, state.settings(), state.database(), callbacks);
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
