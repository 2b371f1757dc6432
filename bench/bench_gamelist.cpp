// The list is rebuilt on every keystroke in the search box, so the rebuilds must stay within one
// frame on a database of the current emulator's size.
#include "support/generateddatabase.h"

#include "core/gamelist/filterentry.h"
#include "core/gamelist/gamesorter.h"
#include "core/gamelist/listedgames.h"
#include "core/settings/settingsstore.h"

#include "core/media/artworkarchives.h"
#include "gui/gamelist/gameicons.h"
#include "gui/gamelist/gamelistdelegate.h"
#include "gui/gamelist/gamelistmodel.h"

#include <QApplication>
#include <QHeaderView>
#include <QListView>
#include <QPixmap>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kestrune {
namespace {

constexpr int kLines = 40000;

const DatabaseList &database()
{
    static const DatabaseList lines = bench::GenerateDatabase(kLines);
    return lines;
}

void BM_NormalRebuild(benchmark::State &state)
{
    const DatabaseList &lines = database();
    SettingsStore store("/nonexistent/kestrune.ini");
    FilterState filter;
    filter.noGoodDump = true;
    ListedGames listed;
    listed.rebuild(lines, filter, store); // the first rebuild allocates the records
    for (auto _ : state)
        benchmark::DoNotOptimize(listed.rebuild(lines, filter, store));
    state.counters["listed"] = listed.count();
}
BENCHMARK(BM_NormalRebuild)->Unit(benchmark::kMillisecond);

void BM_NormalRebuildFirst(benchmark::State &state)
{
    const DatabaseList &lines = database();
    SettingsStore store("/nonexistent/kestrune.ini");
    FilterState filter;
    for (auto _ : state) {
        ListedGames listed;
        benchmark::DoNotOptimize(listed.rebuild(lines, filter, store));
    }
}
BENCHMARK(BM_NormalRebuildFirst)->Unit(benchmark::kMillisecond);

void BM_FilteredRebuild(benchmark::State &state)
{
    const DatabaseList &lines = database();
    SettingsStore store("/nonexistent/kestrune.ini");
    FilterState filter;
    ApplyFilterEntry(filter, *FilterEntryAt(25)); // Namco System 1
    ListedGames listed;
    for (auto _ : state)
        benchmark::DoNotOptimize(listed.rebuild(lines, filter, store));
    state.counters["listed"] = listed.count();
}
BENCHMARK(BM_FilteredRebuild)->Unit(benchmark::kMillisecond);

// Every test of the rebuild switched on: each line is cut to its set name and status, and the
// favourites test looks every set name up in the settings store.
void BM_NormalRebuildAllTests(benchmark::State &state)
{
    const DatabaseList &lines = database();
    SettingsStore store("/nonexistent/kestrune.ini");
    // A favourites section as big as the 8-bit count lets it be, spread over the list.
    for (std::size_t i = 0; i < lines.size(); i += lines.size() / 250)
        store.writeText("favorites", SplitGameLine(lines[i])[static_cast<int>(LineField::RomName)], "1");
    FilterState filter;
    filter.favouritesOnly = true;
    filter.clones = false;
    ListedGames listed;
    for (auto _ : state)
        benchmark::DoNotOptimize(listed.rebuild(lines, filter, store));
    state.counters["listed"] = listed.count();
}
BENCHMARK(BM_NormalRebuildAllTests)->Unit(benchmark::kMillisecond);

void BM_TwoCharacterSearch(benchmark::State &state)
{
    const DatabaseList &lines = database();
    SettingsStore store("/nonexistent/kestrune.ini");
    FilterState filter;
    ListedGames listed;
    listed.rebuild(lines, filter, store);
    for (auto _ : state)
        benchmark::DoNotOptimize(listed.search(lines, filter, store, "dr"));
    state.counters["listed"] = listed.count();
}
BENCHMARK(BM_TwoCharacterSearch)->Unit(benchmark::kMillisecond);

void BM_ColumnSort(benchmark::State &state)
{
    DatabaseList lines = database();
    GameSorter sorter;
    int column = 0;
    for (auto _ : state) {
        // Alternating columns sorts a freshly ordered list every time.
        sorter.columnClick(lines, column, true);
        column = column == 0 ? 2 : 0;
    }
}
BENCHMARK(BM_ColumnSort)->Unit(benchmark::kMillisecond);

// The anchor of the column sort: std::sort of the same keys (Game Name and Company, taking
// turns) held as plain strings, compared as bytes.
void BM_SortKeysAsStrings(benchmark::State &state)
{
    std::vector<std::string> keys[2];
    for (const std::string &line : database()) {
        const auto fields = SplitGameLine(line);
        keys[0].emplace_back(fields[static_cast<int>(LineField::Description)]);
        keys[1].emplace_back(fields[static_cast<int>(LineField::Manufacturer)]);
    }
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string> work = keys[turn];
        turn = 1 - turn;
        state.ResumeTiming();
        std::sort(work.begin(), work.end());
        benchmark::DoNotOptimize(work.data());
    }
}
BENCHMARK(BM_SortKeysAsStrings)->Unit(benchmark::kMillisecond);

// What the user waits for after a keystroke: the rebuild, the model reset and the first screen
// of rows painted by the details view (icons resolved on first paint, 19 columns).
void BM_RebuildAndPaintFirstScreen(benchmark::State &state)
{
    const DatabaseList &lines = database();
    SettingsStore store("/nonexistent/kestrune.ini");
    FilterState filter;
    ListedGames listed;
    ArtworkArchives artwork;
    GameIcons icons(artwork, [] { return QString(); });
    GameListModel model(listed, icons);
    QTableView view;
    view.setModel(&model);
    view.setItemDelegate(new GameListDelegate(&view));
    view.setWordWrap(false); // as the program's details view
    view.verticalHeader()->hide();
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 4);
    view.resize(485, 700); // the default list width and a typical height
    QPixmap target(view.size());
    for (auto _ : state) {
        model.beginRebuild();
        listed.rebuild(lines, filter, store);
        model.endRebuild();
        view.render(&target);
    }
    state.counters["listed"] = listed.count();
}
BENCHMARK(BM_RebuildAndPaintFirstScreen)->Unit(benchmark::kMillisecond);

// The whole list resolved, and a details view of the default list width and a typical height
// over it, drawing its own cells or leaving them to the style.
struct ScreenOfRows
{
    explicit ScreenOfRows(bool ownCells)
    {
        model.beginRebuild();
        listed.rebuild(database(), FilterState{}, store);
        model.endRebuild();
        view.setModel(&model);
        if (ownCells)
            view.setItemDelegate(new GameListDelegate(&view));
        view.setWordWrap(false);
        view.verticalHeader()->hide();
        view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 4);
        view.resize(485, 700);
    }

    SettingsStore store{"/nonexistent/kestrune.ini"};
    ListedGames listed;
    ArtworkArchives artwork;
    GameIcons icons{artwork, [] { return QString(); }};
    GameListModel model{listed, icons};
    QTableView view;
};

// Painting alone, rows already resolved (scrolling back over seen rows). The second one paints
// the cells as the style does by itself, the way the list painted them before it drew its own:
// the figure to hold the first one against in the same run.
void paintFirstScreen(benchmark::State &state, bool ownCells)
{
    ScreenOfRows screen(ownCells);
    QPixmap target(screen.view.size());
    for (auto _ : state)
        screen.view.render(&target);
}

void BM_PaintFirstScreen(benchmark::State &state)
{
    paintFirstScreen(state, true);
}
BENCHMARK(BM_PaintFirstScreen)->Unit(benchmark::kMillisecond);

void BM_PaintFirstScreenStyleCells(benchmark::State &state)
{
    paintFirstScreen(state, false);
}
BENCHMARK(BM_PaintFirstScreenStyleCells)->Unit(benchmark::kMillisecond);

// A screen of rows never painted before on every iteration (the view scrolled a screen further
// down each time): every description and set name is laid out afresh, where the first screen
// above meets most of its texts again.
void BM_PaintNewScreen(benchmark::State &state)
{
    ScreenOfRows screen(true);
    QTableView &view = screen.view;
    QPixmap target(view.size());
    const int rows = view.viewport()->height() / view.verticalHeader()->defaultSectionSize() + 1;
    int top = 0;
    for (auto _ : state) {
        top = top + rows < screen.listed.count() ? top + rows : 0;
        view.scrollTo(screen.model.index(top, 0), QAbstractItemView::PositionAtTop);
        view.render(&target);
    }
}
BENCHMARK(BM_PaintNewScreen)->Unit(benchmark::kMillisecond);

// The list style after a rebuild: the view lays out every row again (uniform sizes), then
// paints the first screen.
void BM_RebuildAndPaintListStyle(benchmark::State &state)
{
    const DatabaseList &lines = database();
    SettingsStore store("/nonexistent/kestrune.ini");
    ListedGames listed;
    ArtworkArchives artwork;
    GameIcons icons(artwork, [] { return QString(); });
    GameListModel model(listed, icons);
    model.setStyle(GameListModel::List);
    QListView view;
    view.setModel(&model);
    view.setUniformItemSizes(true);
    view.setLayoutMode(QListView::Batched);
    view.setBatchSize(500);
    view.setFlow(QListView::TopToBottom);
    view.setWrapping(true);
    view.resize(485, 700);
    QPixmap target(view.size());
    for (auto _ : state) {
        model.beginRebuild();
        listed.rebuild(lines, FilterState{}, store);
        model.endRebuild();
        view.render(&target);
    }
}
BENCHMARK(BM_RebuildAndPaintListStyle)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kestrune

int main(int argc, char **argv)
{
    // The painting benchmarks need an application; they run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
