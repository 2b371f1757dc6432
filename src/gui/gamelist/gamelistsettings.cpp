#include "gui/gamelist/gamelistcontroller.h"

// The game list's start-up and close steps, and its part after Initialize Roms.

#include "core/gamelist/articles.h"
#include "core/gamelist/filterentry.h"
#include "core/gamelist/gamelistcolumns.h"
#include "core/text/strictconversion.h"
#include "gui/frame/mainframe.h"
#include "gui/frame/runstate.h"
#include "gui/frame/textcodec.h"
#include "gui/gamelist/customizetoolbardialog.h"
#include "gui/gamelist/gamelistshared.h"

#include <QAbstractItemView>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace kestrune {

using namespace gamelist;

void GameListController::databaseRebuilt(bool categoryFilePresent, bool playersFilePresent)
{
    // The column widths stay as the user left them: only the first run's wizard sets the
    // Category and Players columns from the optional files.
    Q_UNUSED(categoryFilePresent);
    Q_UNUSED(playersFilePresent);
    updateFavouriteModeEnabling();
    m_versionText = m_frame.versionText();
    // The new database shows as the available games, from the top.
    m_frame.searchtag->clear();
    m_ticked.reset();
    setListMode(ListMode::Available);
    syncListModeTicks();
    selectRow(0);
    emit refreshPanesRequested();
}

void GameListController::reapplyThePrefix()
{
    const std::string remembered = rememberSelectedGame();
    MoveArticles(m_state.database());
    normalRebuild();
    reselectGame(remembered);
}

void GameListController::applySettings()
{
    SettingsStore &s = m_state.settings();
    m_versionText = m_frame.versionText();


    // Column order, then the widths; Category and Version Added only with catver.ini.
    ColumnLayout layout = DefaultColumnLayout();
    ReadColumnOrder(ui(s, "colorder"), layout);
    const bool catver = m_state.catverPresent();
    for (int column = 0; column < kGameColumnCount - 1; ++column) {
        const std::string key = "col" + std::to_string(column + 1);
        int width = ReadIntSetting(s, kUiSection, key);
        if (!catver && (column == static_cast<int>(GameColumn::Category) || column == static_cast<int>(GameColumn::VersionAdded)))
            width = 0;
        layout.widths[static_cast<std::size_t>(column)] = width;
    }
    applyColumnLayout(layout);

    // Tool-bar elements and the boxes of the tool-bar dialog.
    const ToolbarBoxes boxes = ToolbarBoxesFromSetting(ui(s, "toolbarbuttons"));
    if (m_customizeToolbar)
        m_customizeToolbar->setBoxes(boxes);
    applyToolbarBoxes(boxes);

    // Search field; a search result on show at close is searched again after loading.
    chooseSearchField(toIntOr(ui(s, "searchmenu"), 1));
    if (ui(s, "filter") == "1") {
        const QSignalBlocker blocker(m_frame.searchtag);
        m_frame.searchtag->setText(decodeText(ui(s, "keyword")).toLower());
    }

    // Filter switches.
    // The list's clone and no-good-dump switches start as the preferences say; "Only Show
    // Playable Roms" is the preference itself, taken up by every rebuild.
    const Preferences &p = m_state.preferences();
    m_filter.clones = p.showClones;
    m_filter.noGoodDump = p.showNoDump;
    m_filter.playableOnly = p.showPlayable;
    m_filter.softwareOnly = p.softwareOnly;
    m_filter.includeUnavailable = ui(s, "showbadroms") == "1";
    m_filter.favouritesOnly = ui(s, "showfav") == "1";

    // Favourites count (read into the run state) and the modes it allows.
    m_favourites.setCount(static_cast<std::uint8_t>(m_state.favoritesCount()));

    // The ticked list mode; the filtering itself came from the switches above.
    // A file saved with a tick that does not match the switches (an older run could leave "all
    // games" ticked over the favourites) gets the tick of what the switches list.
    const int list = toIntOr(ui(s, "list"), 1);
    ListMode mode = list == 0 ? ListMode::All : list == 2 ? ListMode::Favourites : ListMode::Available;
    if (mode != listMode())
        mode = listMode();
    tickListMode(mode);
    setFavouriteEntries(ListModeInfoFor(mode).addToFavourites);
    m_frame.setToolbarImage(kListModeButton, ListModeInfoFor(mode).image);

    // The filter entry, applied before the database is loaded so the first list uses it.
    const int entry = toIntOr(ui(s, "filtermenu"), 0);
    if (const FilterEntry *e = FilterEntryAt(entry)) {
        ApplyFilterEntry(m_filter, *e);
        m_filterIndex = entry;
        m_filterActions[static_cast<std::size_t>(entry)]->setChecked(true);
        m_frame.setToolbarImage(kFilterButton, e->image);
    }

    // The lines saved at the last close already hold the moved articles.
    m_frame.actNoThePrefix->setChecked(toIntOr(ui(s, "thesufix"), 0) == 1);

    const std::string viewtype = ui(s, "viewtype");
    if (viewtype == "0" || viewtype == "1" || viewtype == "2")
        setStyle(static_cast<GameListModel::Style>(viewtype[0] - '0'));

    updateFavouriteModeEnabling();
}

void GameListController::applyColours()
{
    // A stored colour is 0x00BBGGRR in decimal; system colours (negative) keep the palette's
    // text colour. An empty key leaves the holder as it is.
    // The preferences hold both colours; the dialog changes them there.
    auto colour = [](const std::string &text) -> std::optional<QColor> {
        const auto value = parseDecimal(text);
        if (!value)
            return std::nullopt;
        if (*value < 0 || *value > 0xffffff)
            return QColor();
        return QColor(static_cast<int>(*value & 0xff), static_cast<int>((*value >> 8) & 0xff),
                      static_cast<int>((*value >> 16) & 0xff));
    };
    const Preferences &p = m_state.preferences();
    if (const auto master = colour(p.listFontColor))
        m_model->setMasterColour(*master);
    if (const auto clone = colour(p.cloneColor))
        m_model->setCloneColour(*clone);
}

void GameListController::buildAtActivation()
{
    applyColours();
    normalRebuild();
    if (ui(m_state.settings(), "filter") == "1")
        search();
    const int selected = toIntOr(ui(m_state.settings(), "selected"), -1);
    if (selected != -1 && m_listed.isValidRow(selected)) {
        selectRow(selected);
        currentView()->setFocus();
    } else {
        selectRow(0);
    }
    emit refreshPanesRequested();
}

void GameListController::writeSettings(CloseKeys keys)
{
    SettingsStore &s = m_state.settings();
    switch (keys) {
    case CloseKeys::Columns: {
        const ColumnLayout layout = columnLayout();
        setUi(s, "colorder", WriteColumnOrder(layout));
        for (int column = 0; column < kGameColumnCount - 1; ++column)
            setUi(s, ("col" + std::to_string(column + 1)).c_str(), std::to_string(layout.widths[static_cast<std::size_t>(column)]));
        break;
    }
    case CloseKeys::ListAndSearch:
        if (m_customizeToolbar)
            setUi(s, "toolbarbuttons", ToolbarSetting(m_customizeToolbar->boxes()));
        // After a search no mode entry is ticked; the switches then say which mode was on.
        setUi(s, "list", std::to_string(static_cast<int>(m_ticked.value_or(listMode()))));
        setUi(s, "filter", flag(m_dropFiltered->isChecked()));
        setUi(s, "filtermenu", std::to_string(m_filterIndex));
        setUi(s, "keyword", encodeText(m_frame.searchtag->text()));
        setUi(s, "searchmenu", std::to_string(m_filter.searchField));
        m_state.preferences().writeKeys(s, {"quicksearch"});
        break;
    case CloseKeys::Selected:
        setUi(s, "selected", std::to_string(selectedRow()));
        break;
    case CloseKeys::Switches:
        setUi(s, "showbadroms", flag(m_filter.includeUnavailable));
        setUi(s, "showfav", flag(m_filter.favouritesOnly));
        m_state.preferences().writeKeys(s, {"showplayable", "showclones", "shownodump"});
        break;
    case CloseKeys::NoThePrefix:
        setUi(s, "thesufix", flag(m_frame.actNoThePrefix->isChecked()));
        break;
    }
}

} // namespace kestrune
