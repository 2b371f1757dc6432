/*
 * Keeps the Software page in step with the selected machine. reload reads the database and the
 * machines' lists, selectionChanged shows or hides the page by those lists, and fill hands the
 * items to the tab, only while the page is in front. m_filledFor ties them together: it names the
 * machine already shown, and clearing it forces the next fill. The tab's signals come back here to
 * be stored in the settings or passed to startSoftware.
 */
#include "gui/software/softwarecontroller.h"

#include "core/settings/settingsstore.h"
#include "core/software/softwareselection.h"
#include "core/text/textutil.h"

#include "gui/frame/mainframe.h"
#include "gui/frame/runstate.h"
#include "gui/frame/startupsequence.h"
#include "gui/frame/textcodec.h"
#include "gui/software/softwaretab.h"

#include <QTabBar>
#include <QTabWidget>

namespace kestrune {

namespace {

constexpr std::string_view kSoftwareSection = "software";
// The switch's own state, kept beside the items chosen.
constexpr std::string_view kOnlyAvailableKey = "onlyavailable";

} // namespace

SoftwareController::SoftwareController(RunState &state, MainFrame &frame, StartupSequence &sequence)
    : QObject(frame.PageControl1)
    , m_state(state)
    , m_frame(frame)
    , m_tab(new SoftwareTab(frame.PageControl1))
{
    m_page = frame.PageControl1->addTab(m_tab, tr("Software"));
    frame.PageControl1->setTabVisible(m_page, false);
    sequence.add(StartupSequence::Activation::LoadSoftware, [this] {
        // Restored before reload, so the first fill is already filtered. If this changes the
        // switch, onlyAvailableChanged writes the same value back.
        m_tab->setOnlyAvailable(m_state.settings().readText(kSoftwareSection, kOnlyAvailableKey) == "1");
        reload();
    });
    connect(&state, &RunState::selectedGameChanged, this, &SoftwareController::selectionChanged);
    connect(frame.PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == m_page)
            fill();
    });
    connect(m_tab, &SoftwareTab::onlyAvailableChanged, this, [this](bool on) {
        m_state.settings().writeText(kSoftwareSection, kOnlyAvailableKey, on ? "1" : "0");
    });
    connect(m_tab, &SoftwareTab::itemChosen, this, [this](const QString &machine, const QString &list, const QString &item) {
        const std::string key = encodeText(machine);
        // The machine name becomes the settings key, so a name that isSetName refuses is not
        // stored.
        if (isSetName(key))
            m_state.settings().writeText(kSoftwareSection, key, encodeText(list) + ":" + encodeText(item));
    });
    connect(m_tab, &SoftwareTab::startRequested, this,
            [this](const QString &machine, const QString &, const QString &item, bool record) {
                if (startSoftware)
                    startSoftware(machine, item, record);
            });
}

void SoftwareController::reload()
{
    // The tab's rows point into the database about to be read again: it lets go of them first.
    m_tab->showMachine(QString(), m_database, {});
    const std::filesystem::path front = m_state.frontPath();
    std::string error;
    if (!m_database.load(SoftwareDatabasePath(front), &error))
        m_database.assignText({});
    // If the lists cannot be read, m_lists ends empty and selectionChanged hides the tab for every
    // machine.
    if (!LoadMachineSoftwareLists(MachineSoftwareListsPath(front), m_lists, &error))
        m_lists.clear();
    // The set holds views into m_withoutSoftwareNames, so it is emptied before the strings are
    // replaced and filled again once the vector is final.
    m_withoutSoftware.clear();
    m_withoutSoftwareNames = MachinesWithoutAvailableSoftware(m_database, m_lists);
    for (const std::string &name : m_withoutSoftwareNames)
        m_withoutSoftware.insert(name);
    // Otherwise fill would take the same machine for already shown and leave the tab empty after
    // the reset above.
    m_filledFor.clear();
    selectionChanged();
    emit reloaded();
}

QString SoftwareController::selectedMachine() const
{
    const Tgameinfo *game = m_state.selectedGame();
    return game ? decodeText(game->romname) : QString();
}

void SoftwareController::selectionChanged()
{
    const QString machine = selectedMachine();
    const auto it = m_lists.find(encodeText(machine));
    const bool shown = it != m_lists.end();
    // A machine without lists hides the tab; the tab widget then shows its neighbour.
    QTabWidget *pages = m_frame.PageControl1;
    if (!shown && pages->currentIndex() == m_page)
        pages->setCurrentIndex(0);
    pages->setTabVisible(m_page, shown);
    if (combinedPanes && combinedPanes())
        pages->tabBar()->setVisible(shown);
    // A change of machine drops the name, so coming back to the earlier machine fills the tab
    // again.
    if (machine != m_filledFor)
        m_filledFor.clear();
    if (m_frame.PageControl1->currentIndex() == m_page)
        fill();
}

void SoftwareController::fill()
{
    const QString machine = selectedMachine();
    if (!m_filledFor.isEmpty() && machine == m_filledFor)
        return;
    const auto it = m_lists.find(encodeText(machine));
    if (it == m_lists.end()) {
        m_tab->showMachine(QString(), m_database, {});
        m_filledFor.clear();
        return;
    }
    m_tab->showMachine(machine, m_database, it->second);
    m_filledFor = machine;
    const std::string last = m_state.settings().readText(kSoftwareSection, encodeText(machine));
    // The choice is stored as list:item and split at the first colon: "a2600:combat" gives "a2600"
    // and "combat". Text without a colon selects nothing. This has to follow showMachine, which
    // resets the rows and with them the cursor.
    const std::size_t colon = last.find(':');
    if (colon != std::string::npos)
        m_tab->selectItem(last.substr(0, colon), last.substr(colon + 1));
}

} // namespace kestrune
