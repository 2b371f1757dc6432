/*
 * Composes the message for a failed emulator run from up to three paragraphs: how the run ended,
 * the last lines the emulator wrote, and a note when the start had been a play.
 */
#include "gui/emulator/runfailure.h"

#include "core/emulator/outputtail.h"
#include "gui/frame/textcodec.h"

#include <QCoreApplication>
#include <QStringList>

namespace kestrune {

namespace {

// A free function has no QObject context for translations, so the context "RunFailure" is named
// here.
QString tr(const char *text)
{
    return QCoreApplication::translate("RunFailure", text);
}

} // namespace

QString FailedRunText(const QString &game, int exitCode, bool crashed, const OutputTail &output, bool countedPlay)
{
    // The exit code is left out for a crash.
    QString text = crashed ? tr("%1: the emulator crashed.").arg(game)
                           : tr("%1: the emulator ended with exit code %2.").arg(game).arg(exitCode);
    const std::vector<std::string> lines = output.lastLines(kFailedRunLines);
    if (lines.empty()) {
        text += QStringLiteral("\n\n") + tr("The emulator wrote nothing.");
    } else {
        QStringList shown;
        // Each line is decoded from the emulator's bytes before it joins the Qt text.
        for (const std::string &line : lines)
            shown << decodeText(line);
        text += QStringLiteral("\n\n") + tr("The emulator's last lines:") + QStringLiteral("\n") + shown.join(QLatin1Char('\n'));
    }
    if (countedPlay)
        text += QStringLiteral("\n\n") + tr("This start was not counted as a play.");
    return text;
}

} // namespace kestrune
