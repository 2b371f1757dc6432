#include "gui/frame/processrunner.h"

#include "core/emulator/commandline.h"

#include <QFileInfo>

#include <cstdio>

#include <sys/resource.h>
#include <unistd.h>

namespace kestrune {

ProcessRunner::ProcessRunner(QObject *parent)
    : QObject(parent)
{
}

ProcessRunner::~ProcessRunner()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->disconnect(this);
        m_process->waitForFinished(5000);
    }
}

QStringList ProcessRunner::arguments() const
{
    QStringList result;
    const auto parts = splitCommandLine(m_commandLine.toStdString());
    for (std::size_t i = 1; i < parts.size(); ++i)
        result << QString::fromStdString(parts[i]);
    result << m_extraArguments;
    return result;
}

void ProcessRunner::stop()
{
    if (isRunning())
        m_process->kill();
}

bool ProcessRunner::isRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

bool ProcessRunner::start()
{
    if (isRunning())
        return false;
    const QFileInfo info(m_program);
    if (m_program.isEmpty() || !info.exists() || !info.isExecutable()) {
        const QString reason = m_program.isEmpty() ? tr("No program was given.")
                                                   : tr("%1 is not an executable file.").arg(m_program);
        emit failedToStart(reason);
        return false;
    }

    // The previous run may be the one whose finished() is being handled right now (a caller
    // starting the next run from its end handler): it goes once that handler has returned.
    if (m_process) {
        m_process->disconnect(this);
        m_process->deleteLater();
    }
    m_process = new QProcess(this);
    m_process->setProgram(m_program);
    m_process->setArguments(arguments());
    if (!m_workingDirectory.isEmpty())
        m_process->setWorkingDirectory(m_workingDirectory);
    if (!m_outputFile.isEmpty())
        m_process->setStandardOutputFile(m_outputFile, QIODevice::Truncate);
    m_output.clear();
    m_crashed = false;
    if (!m_startupInfo.redirectConsole)
        m_process->setStandardInputFile(QProcess::nullDevice());
    const bool idle = m_idlePriority;
    m_process->setChildProcessModifier([idle] {
        // A child that cannot be made nicer still runs; the result is looked at only because
        // fortified builds refuse to drop it.
        if (idle && ::nice(19) == -1)
            return;
    });

    QProcess *process = m_process;
    connect(process, &QProcess::readyReadStandardOutput, this,
            [this, process] { readOutput(process, QProcess::StandardOutput); });
    connect(process, &QProcess::readyReadStandardError, this,
            [this, process] { readOutput(process, QProcess::StandardError); });
    connect(process, &QProcess::finished, this, [this, process](int exitCode, QProcess::ExitStatus status) {
        if (process != m_process)
            return;
        // The last bytes may still sit in the pipes when the end is reported.
        readOutput(process, QProcess::StandardOutput);
        readOutput(process, QProcess::StandardError);
        m_crashed = status == QProcess::CrashExit;
        if (m_crashed && exitCode == 0)
            exitCode = -1;
        emit finished(exitCode);
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart && process == m_process)
            emit failedToStart(tr("%1 could not be started: %2").arg(m_program, process->errorString()));
    });

    m_process->start();
    if (!m_process->waitForStarted(10000))
        return false;
    if (m_startupInfo.redirectConsole) {
        // The emulator waits for a key on a redirected console; one blank line lets it go on.
        m_process->write(" \r\n");
        m_process->closeWriteChannel();
    }
    emit started();
    return true;
}

void ProcessRunner::readOutput(QProcess *process, QProcess::ProcessChannel channel)
{
    if (process != m_process)
        return;
    process->setReadChannel(channel);
    const QByteArray bytes = process->readAll();
    if (bytes.isEmpty())
        return;
    m_output.append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (m_echoOutput) {
        std::FILE *to = channel == QProcess::StandardError ? stderr : stdout;
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), to);
        std::fflush(to);
    }
}

bool ProcessRunner::waitForFinished(int msecs)
{
    if (!isRunning())
        return true;
    return m_process->waitForFinished(msecs);
}

} // namespace kestrune
