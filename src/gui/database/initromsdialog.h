#pragma once

#include "gui/database/databaserun.h"

#include <QDialog>

#include <string>
#include <vector>

namespace kestrune {

class MachineListRun;
class TaskDialog;

// The Initialize Roms window (TForm3). It is never shown: it holds the flow behind Setup >
// "Initialize Roms" — the machine-list run (mameini) and the progress box (scannen) over the
// main window — and rebuilds the database keeping the play counters.
class InitRomsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit InitRomsDialog(QWidget *parent = nullptr);

    // Connects the flow to Setup > "Initialize Roms" and to the run's state and frame.
    void attach(const DatabaseRun &run);

    TaskDialog *scannen() const { return m_scannen; }
    MachineListRun *mameini() const { return m_mameini; }

public slots:
    void Initialise1Click();

signals:
    // The database list holds the new lines and the list shows them in its details style: the
    // game list selects its top item and refreshes the panes. The flags say which optional
    // list files the build found.
    void databaseRebuilt(bool catverPresent, bool nplayersPresent);
    // The user closed the progress box after a build: the history pane is brought up to date.
    void progressClosed();
    // View > "No 'The' Prefix" is checked: the articles are moved behind the names again.
    void reapplyThePrefix();

private:
    void scannenCreated();
    void mameiniTerminate();
    void runFailed(const QString &reason);

    DatabaseRun m_run;
    MachineListRun *m_mameini;
    TaskDialog *m_scannen = nullptr;
    bool m_running = false;
    bool m_built = false;
    std::vector<std::string> m_badRoms;
};

} // namespace kestrune
