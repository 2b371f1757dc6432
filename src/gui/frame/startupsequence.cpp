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
}

void StartupSequence::windowClosing()
{
    if (m_closed)
        return;
    m_closed = true;
    run(m_close);
}

} // namespace kestrune
