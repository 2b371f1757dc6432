#pragma once

#include "core/database/initflow.h"
#include "core/database/rominitialisation.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

class QTimer;

namespace kestrune {

class EmulatorIniController;
class RunState;
class ProcessRunner;
class StreamedMachineList;
class ArchivePrefetch;

// The part both initialisation flows share on the window side: the emulator's -listxml run
// through a flow's own process runner (standard output into roms.dat, idle priority, the
// front-end folder as working folder), roms.dat read as it grows while the emulator prints,
// then the core pipeline with its progress reported to the flow's widgets while the window
// keeps repainting.
class MachineListRun : public QObject
{
    Q_OBJECT

public:
    MachineListRun(InitFlow flow, QObject *parent = nullptr);
    ~MachineListRun() override;

    ProcessRunner *runner() const { return m_runner; }

    // The wizard's run: the installed emulator's own rompath, whose folders are read when the
    // front-end folder holds no ROM archive.
    void setInstalledRompath(std::string rompath) { m_installedRompath = std::move(rompath); }

    // RunMachineList: starts the emulator and returns at once; listDone or failed follows.
    void RunMachineList(const QString &frontDir, const QString &emulatorFile);
    // Whether the emulator is still printing its list.
    bool listRunning() const;
    // Ends an emulator that hangs while it prints its list: the process is ended, its part of
    // a list deleted, and failed says so; the database is never touched.
    void stop();

    // The pipeline after the emulator's end, on the run's settings and database; emulatorIni
    // (may be null) gives the ROM folders a mame.ini without a rompath line leaves open.
    InitialisationResult buildDatabase(RunState &state, EmulatorIniController *emulatorIni,
                                       const InitialisationCallbacks &callbacks);

    // How much of the emulator's list has been read while it was printing (for the curious and
    // the tests).
    std::size_t bytesFollowed() const;
    // When the emulator's last run ended (for the benchmarks, which tell its time from ours).
    std::chrono::steady_clock::time_point listEnded() const { return m_listEnded; }

    // Lets pending events through at most every few milliseconds: the pipeline calls this once
    // per item, tens of thousands of times.
    static std::function<void()> eventPump();

signals:
    void listDone();
    void failed(const QString &reason);

private:
    // Reads what the emulator has added to the list, a piece at a time or (toTheEnd) all of it.
    void follow(bool toTheEnd);
    void stopFollowing(bool finished);
    // Gives the list and the early readers back on a thread of their own.
    void releaseList();

    static constexpr int kFollowInterval = 20; // milliseconds
    InitFlow m_flow;
    std::string m_installedRompath;
    ProcessRunner *m_runner;
    QTimer *m_follow;
    QString m_frontDir;
    bool m_failed = false;
    // The list as read so far; dropped when reading fails, and the file is read after the run.
    std::unique_ptr<StreamedMachineList> m_list;
    std::unique_ptr<ArchivePrefetch> m_prefetch; // reads archives for the names m_list gives
    int m_listFd = -1;
    std::chrono::steady_clock::time_point m_listEnded;
    std::thread m_releasing;
};

} // namespace kestrune
