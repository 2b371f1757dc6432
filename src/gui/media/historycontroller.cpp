#include "gui/media/historycontroller.h"

#include "core/media/gamedetails.h"
#include "core/media/infotext.h"
#include "core/settings/settingsdefaults.h"
#include "gui/frame/gamelistaccess.h"
#include "gui/frame/mainframe.h"
#include "gui/frame/runstate.h"
#include "gui/frame/startupsequence.h"
#include "gui/frame/textcodec.h"
#include "gui/frame/webpages.h"
#include "gui/media/driverinfodialog.h"
#include "gui/media/gamedetailsdialog.h"
#include "gui/media/infotextpane.h"
#include "gui/media/pagelayout.h"

#include <QAction>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kestrune {

namespace {

constexpr int kHistoryTab = 1;
constexpr int kScreenshotTab = 0;

} // namespace

HistoryController::HistoryController(RunState &state, MainFrame &frame, StartupSequence &sequence,
                                     GameListAccess *gameList, DriverInfoDialog *driverInfo,
                                     GameDetailsDialog *gameDetails)
    : QObject(frame.PageControl1)
    , m_state(state)
    , m_frame(frame)
    , m_gameList(gameList)
    , m_driverInfo(driverInfo)
    , m_gameDetails(gameDetails)
{
    (void)sequence; // the files are the run state's; nothing else at start
    QWidget *historyPage = frame.PageControl1->widget(kHistoryTab);
    m_pane = new InfoTextPane(historyPage);
    m_pane->setObjectName(QStringLiteral("historyscherm"));
    if (QVBoxLayout *layout = PageLayout(historyPage))
        layout->addWidget(m_pane);

    QWidget *screenshotPage = frame.PageControl1->widget(kScreenshotTab);
    m_paneBelow = new InfoTextPane(screenshotPage);
    m_paneBelow->setObjectName(QStringLiteral("historyscherm2"));
    m_paneBelow->hide();
    if (QVBoxLayout *layout = PageLayout(screenshotPage))
        layout->addWidget(m_paneBelow);

    for (InfoTextPane *pane : {m_pane, m_paneBelow})
        connect(pane, &InfoTextPane::linkClicked, this, &HistoryController::openHistoryLink);

    frame.actShowGameDetails->setEnabled(true);
    connect(frame.actShowGameDetails, &QAction::triggered, this, &HistoryController::showGameDetails);
    connect(frame.actShowDriverInfo, &QAction::triggered, this, &HistoryController::showDriverInfo);
    if (m_gameDetails) {
        connect(m_gameDetails, &GameDetailsDialog::nextClicked, this, [this] { moveDetails(1); });
        connect(m_gameDetails, &GameDetailsDialog::previousClicked, this, [this] { moveDetails(-1); });
        connect(m_gameDetails, &GameDetailsDialog::playClicked, this, [this] { m_frame.actPlayGame->trigger(); });
    }

    // The files are read after the window shows: the History tab shown meanwhile gets its text
    // when they are in (the text below the screenshot comes with the combined pane's layout).
    connect(&state, &RunState::dataFilesLoaded, this, [this] {
        if (m_frame.PageControl1->currentIndex() == kHistoryTab)
            BuildInfoText();
    });
}

void HistoryController::BuildInfoText()
{
    buildInto(m_pane);
}

void HistoryController::BuildInfoTextBelowScreenshot()
{
    buildInto(m_paneBelow);
}

void HistoryController::clearTexts()
{
    m_historyLink.clear();
    m_pane->clear();
    m_paneBelow->clear();
}

void HistoryController::buildInto(InfoTextPane *pane)
{
    const Tgameinfo *game = m_state.selectedGame();
    if (!game)
        return;
    // The history site is ours to choose; a value with a line break would add a line.
    std::string site = m_state.settings().readText(kUiSection, "historysite", kDefaultHistorySite);
    site = site.substr(0, site.find_first_of("\r\n"));
    if (site.empty())
        site = kDefaultHistorySite;
    InfoTextSources sources;
    sources.history = m_state.historyLoaded() ? &m_state.history() : nullptr;
    sources.driverInfo = m_state.mameinfoLoaded() ? &m_state.driverInfo() : nullptr;
    sources.historySite = site;
    const std::string infoText = MakeInfoText(*game, sources, m_historyLink);
    if (m_gameList)
        pane->setTextColour(m_gameList->masterColour());
    pane->setInfoText(infoText);
}

void HistoryController::openHistoryLink()
{
    // Whatever address was clicked, the entry's own link is what opens, and only a web one.
    if (!m_historyLink.empty())
        OpenWebPage(decodeText(m_historyLink));
}

void HistoryController::showDriverInfo()
{
    const Tgameinfo *game = m_state.selectedGame();
    if (!game || !m_driverInfo || !m_state.mameinfoLoaded())
        return;
    m_driverInfo->setDriverText(BuildDriverInfoText(*game, m_state.driverInfo()));
    m_driverInfo->exec();
}

void HistoryController::showGameDetails()
{
    if (!m_state.selectedGame() || !m_gameDetails)
        return;
    FillGameDetails();
    m_gameDetails->exec();
}

void HistoryController::FillGameDetails()
{
    const Tgameinfo *game = m_state.selectedGame();
    if (game && m_gameDetails)
        m_gameDetails->showDetails(MakeGameDetails(*game));
}

void HistoryController::moveDetails(int step)
{
    if (!m_gameList)
        return;
    const int row = m_gameList->selectedRow();
    if (row < 0)
        return;
    if (m_gameList->listed().isValidRow(row + step))
        m_gameList->selectRow(row + step);
    FillGameDetails();
    if (refreshPanes)
        refreshPanes();
    if (combinedPanes && combinedPanes())
        BuildInfoTextBelowScreenshot();
}

} // namespace kestrune
