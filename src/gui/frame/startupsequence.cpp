#include "gui/frame/startupsequence.h"

#include <QTimer>

namespace kestrune {

StartupSequence::StartupSequence(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("startupSequence"));
}

void StartupSequence::runCreation()
{
    if (m_created)
        return;
    m_created = true;
    run(m_creation);
}

void StartupSequence::windowShown()
{
    // The settings are applied once the window and every other window exist; a first run's
    // wizard then opens over a visible main window.
    if (m_queued || m_started)
        return;
    m_queued = true;
    QTimer::singleShot(0, this, &StartupSequence::runStartup);
}

void StartupSequence::runStartup()
{
    if (m_started || m_closed)
        return;
    m_started = true;
    run(m_show);
    run(m_activation);
    m_activated = true;
    QTimer::singleShot(kSettleTimeout, this, &StartupSequence::runSettled);
}

void StartupSequence::windowPainted()
{
    // The paint is over when this returns: Settled follows it, not inside it.
    if (!m_activated || m_settledQueued || m_settledRun)
        return;
    m_settledQueued = true;
    QTimer::singleShot(0, this, &StartupSequence::runSettled);
}

void StartupSequence::runSettled()
{
    if (m_settledRun || m_closed)
        return;
    m_settledRun = true;
    run(m_settled);
}

void StartupSequence::windowClosing()
{
    if (m_closed)
        return;
    m_closed = true;
    run(m_close);
}

} // namespace kestrune
