#pragma once

#include "core/emulator/emulatorstartupinfo.h"
#include "core/emulator/outputtail.h"

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace kestrune {

// Runs one outside program at a time: a program, its arguments split from a command text, a
// working folder, an optional idle priority. The end arrives as finished() on the
// user-interface thread; a program that cannot be started is reported by failedToStart().
// What the program writes to its standard output and error is kept (the last 64 KB of both,
// in the order it arrived) so that a failed run can be explained with the program's own words.
class ProcessRunner : public QObject
{
    Q_OBJECT

public:
    explicit ProcessRunner(QObject *parent = nullptr);
    ~ProcessRunner() override;

    void setProgram(const QString &program) { m_program = program; }
    QString program() const { return m_program; }
    void setWorkingDirectory(const QString &folder) { m_workingDirectory = folder; }
    QString workingDirectory() const { return m_workingDirectory; }
    // The command text as the user would read it; its first argument is the program's own
    // name and is not passed again.
    void setCommandLine(const QString &commandLine) { m_commandLine = commandLine; }
    QString commandLine() const { return m_commandLine; }
    void setIdlePriority(bool idle) { m_idlePriority = idle; }
    // Extra arguments appended after those of the command text (the -inipath of game runs).
    void setExtraArguments(const QStringList &arguments) { m_extraArguments = arguments; }
    // Standard output into a file (the machine list) instead of the kept output.
    void setStandardOutputFile(const QString &path) { m_outputFile = path; }
    // Also pass what the program writes on to our own standard output and error, for a user
    // who started the front-end from a terminal and wants to see the emulator's messages.
    void setEchoOutput(bool echo) { m_echoOutput = echo; }
    bool echoOutput() const { return m_echoOutput; }

    // The output kept from the current or last run (cleared at each start).
    const OutputTail &output() const { return m_output; }
    // The last run ended by a signal instead of an exit; finished() then reports a non-zero
    // code, since a crash is never a normal end.
    bool crashed() const { return m_crashed; }

    EmulatorStartupInfo &startupInfo() { return m_startupInfo; }
    const EmulatorStartupInfo &startupInfo() const { return m_startupInfo; }

    // The argument list the program gets: the command text split, without its first element,
    // then the extra arguments.
    QStringList arguments() const;

    bool isRunning() const;
    // Starts the program; false (and failedToStart) when it cannot be started.
    bool start();
    // Ends a running program at once (an emulator that hangs); finished follows.
    void stop();
    // Waits for the end (for tests and the close of the program).
    bool waitForFinished(int msecs);

signals:
    void started();
    void finished(int exitCode);
    void failedToStart(const QString &reason);

private:
    void readOutput(QProcess *process, QProcess::ProcessChannel channel);

    QString m_program;
    QString m_workingDirectory;
    QString m_commandLine;
    QStringList m_extraArguments;
    QString m_outputFile;
    bool m_idlePriority = false;
    bool m_echoOutput = false;
    bool m_crashed = false;
    OutputTail m_output;
    EmulatorStartupInfo m_startupInfo;
    QProcess *m_process = nullptr;
};

} // namespace kestrune
