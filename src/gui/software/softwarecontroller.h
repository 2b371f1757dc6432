#pragma once

#include "core/software/softwaredatabase.h"

#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace kestrune {

class MainFrame;
class RunState;
class SoftwareTab;
class StartupSequence;

// The Software tab of the pane area: shown when the selected machine has software lists, it
// lists their items from ini/software.dat and starts the one chosen. The last item chosen for
// each machine is kept in the settings (section software) and put under the cursor again.
class SoftwareController : public QObject
{
    Q_OBJECT

public:
    SoftwareController(RunState &state, MainFrame &frame, StartupSequence &sequence);

    SoftwareTab *tab() const { return m_tab; }
    int pageIndex() const { return m_page; }

    // Reads ini/software.dat and ini/softwarelists.dat again (after a rebuild of the database).
    void reload();

    // The machines that have software lists but no available item, for the game list's switch.
    // Views stay valid until the next reload.
    const std::unordered_set<std::string_view> &machinesWithoutSoftware() const { return m_withoutSoftware; }

    const SoftwareDatabase &database() const { return m_database; }
    const MachineSoftwareLists &machineLists() const { return m_lists; }

    // Starts the machine with the item, through the launch's rules; filled by the wiring.
    std::function<void(const QString &machine, const QString &item, bool record)> startSoftware;
    // Whether the pane area shows the combined pane, whose tab bar is hidden: the bar then
    // comes up, with the Screenshot page and this tab, for a machine with software lists.
    std::function<bool()> combinedPanes;

public slots:
    // Another row of the game list: the tab is shown or hidden and, when it is the one on
    // screen, filled.
    void selectionChanged();

signals:
    // The data was read again: the list's switch may let other machines through now.
    void reloaded();

private:
    void fill();
    QString selectedMachine() const;

    RunState &m_state;
    MainFrame &m_frame;
    SoftwareTab *m_tab;
    int m_page = -1;
    SoftwareDatabase m_database;
    MachineSoftwareLists m_lists;
    std::vector<std::string> m_withoutSoftwareNames;
    std::unordered_set<std::string_view> m_withoutSoftware;
    QString m_filledFor; // the machine the tab shows; empty when it has to be filled again
};

} // namespace kestrune
