/*
 * Runs the emulator up to twice as a child process and parses the configuration it prints. Each
 * run writes its output to a file in a temporary folder of its own, and an empty string stands for
 * a failed run. The second run, for the built-in defaults, takes place only when the first gave a
 * configuration.
 */
#include "gui/frame/emulatorprobe.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace kestrune {

namespace {

// Far more than any emulator prints for its options (about 15 KB today): the rest of an
// output that runs away is not read.
constexpr qint64 kMaxOutput = 4 * 1024 * 1024;

std::string runForOutput(const QString &emulator, const QStringList &arguments, int timeoutMs, QString *error)
{
    // Declared before the process, so the folder is removed after the process object is gone.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        if (error)
            *error = folder.errorString();
        return {};
    }
    const QString outputFile = folder.filePath(QStringLiteral("showconfig.txt"));
    QProcess process;
    process.setProgram(emulator);
    process.setArguments(arguments);
    process.setWorkingDirectory(folder.path());
    // Output sent to a file does not pile up in QProcess's buffers, and the read below stops at
    // kMaxOutput.
    process.setStandardOutputFile(outputFile);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    // Start and finish are each given the full timeoutMs.
    if (!process.waitForStarted(timeoutMs)) {
        if (error)
            *error = process.errorString();
        return {};
    }
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // The short wait lets the killed process end before its QProcess and folder are destroyed.
        process.waitForFinished(1000);
        if (error)
            *error = QStringLiteral("%1 %2 did not end within %3 ms").arg(emulator, arguments.join(QLatin1Char(' '))).arg(timeoutMs);
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("%1 %2 ended with code %3").arg(emulator, arguments.join(QLatin1Char(' '))).arg(process.exitCode());
        return {};
    }
    QFile file(outputFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.read(kMaxOutput);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace

EmulatorInstallation ProbeEmulatorInstallation(const QString &emulator, int timeoutMs, QString *error)
{
    EmulatorInstallation installation;
    installation.installed = ParseShowConfig(runForOutput(emulator, {QStringLiteral("-showconfig")}, timeoutMs, error));
    if (installation.installed.empty()) {
        // A reason already set by the run itself is more exact and is kept.
        if (error && error->isEmpty())
            *error = QStringLiteral("%1 -showconfig printed no configuration").arg(emulator);
        return installation;
    }
    // A failure here is not reported: the defaults stay empty and the installed options are still
    // returned.
    installation.defaults = ParseShowConfig(
        runForOutput(emulator, {QStringLiteral("-noreadconfig"), QStringLiteral("-showconfig")}, timeoutMs, nullptr));
    return installation;
}

} // namespace kestrune
