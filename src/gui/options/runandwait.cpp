/*
 * Runs a program directly and turns its end into one number, in a loop that takes turns between
 * the application's event queue and the process.
 */
#include "gui/options/runandwait.h"

#include "core/options/texteditor.h"

#include <QCoreApplication>
#include <QProcess>

namespace kestrune {

int RunAndWait(const QString &program, const QStringList &arguments)
{
    const QString text = (QStringList{program} + arguments).join(QLatin1Char(' '));
    if (program.isEmpty() || static_cast<std::size_t>(text.size()) > kMaxCommandText)
        return -1;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start();
    if (!process.waitForStarted(-1))
        return -1;
    // Each round handles pending events, then blocks for at most 50 ms on the process, so the loop
    // neither freezes the windows nor spins at full load.
    while (process.state() != QProcess::NotRunning) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        process.waitForFinished(50);
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

} // namespace kestrune
