#pragma once

#include "core/database/initflow.h"
#include "core/database/rominitialisation.h"

#include <QObject>
#include <QString>

#include <functional>

namespace kestrune {

class EmulatorIniController;
class RunState;
class ProcessRunner;

// The part both initialisation flows share on the window side: the emulator's -listxml run
// through a flow's own process runner (standard output into roms.dat, idle priority, the
// front-end folder as working folder), then the core pipeline with its progress reported to
// the flow's widgets while the window keeps repainting.
class MachineListRun : public QObject
{
    Q_OBJECT

public:
    MachineListRun(InitFlow flow, QObject *parent = nullptr);

    ProcessRunner *runner() const { return m_runner; }

    // RunMachineList: starts the emulator and returns at once; listDone or failed follows.
    void RunMachineList(const QString &frontDir, const QString &emulatorFile);

    // The pipeline after the emulator's end, on the run's settings and database; emulatorIni
    // (may be null) gives the ROM folders a mame.ini without a rompath line leaves open.
    InitialisationResult buildDatabase(RunState &state, EmulatorIniController *emulatorIni,
                                       const InitialisationCallbacks &callbacks);

    // Lets pending events through at most every few milliseconds: the pipeline calls this once
    // per item, tens of thousands of times.
    static std::function<void()> eventPump();

signals:
    void listDone();
    void failed(const QString &reason);

private:
    InitFlow m_flow;
    ProcessRunner *m_runner;
    QString m_frontDir;
    bool m_failed = false;
};

} // namespace kestrune
