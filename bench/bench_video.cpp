// Video snaps in the Movie tab: from the selection change to the first video frame on screen,
// next to the MNG the tab always played; the list's first screen while a video plays; and the
// processor time one playing video takes.
#include "support/generateddatabase.h"
#include "support/videofiles.h"

#include "core/gamelist/listedgames.h"
#include "core/media/artworkarchives.h"
#include "core/settings/settingsstore.h"
#include "gui/gamelist/gameicons.h"
#include "gui/gamelist/gamelistmodel.h"
#include "gui/media/moviepane.h"
#include "gui/media/movieplayback.h"
#include "gui/media/paneareacontroller.h"
#include "gui/media/videoplayer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QHeaderView>
#include <QPixmap>
#include <QTabWidget>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <memory>

namespace kestrune {
namespace {

namespace fs = std::filesystem;

// The files are kept between runs in /tmp/kestrune-bench-video (or $KESTRUNE_BENCH_VIDEO_DIR):
// a 640 × 480 H.264 MP4 of 30 seconds with AAC sound, and the emulator's MNG of pong.
const fs::path &benchFolder()
{
    static const fs::path folder = [] {
        const QByteArray chosen = qgetenv("KESTRUNE_BENCH_VIDEO_DIR");
        const fs::path dir = chosen.isEmpty() ? fs::path("/tmp/kestrune-bench-video") : fs::path(chosen.toStdString());
        fs::create_directories(dir / "videosnaps");
        fs::create_directories(dir / "mng");
        if (!fs::exists(dir / "videosnaps" / "bench.mp4")) {
            const std::string error = test::runFfmpeg(
                {"-f", "lavfi", "-i", "testsrc2=size=640x480:rate=30:duration=30", "-f", "lavfi", "-i",
                 "sine=frequency=440:duration=30", "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p",
                 "-c:a", "aac", "-shortest", (dir / "videosnaps" / "bench.mp4").string()});
            if (!error.empty())
                fprintf(stderr, "bench_video: %s\n", error.c_str());
        }
        if (!fs::exists(dir / "mng" / "bench.mng")) {
            const fs::path recording = dir / "recording";
            const std::string error = test::recordPong(recording, 1);
            if (!error.empty())
                fprintf(stderr, "bench_video: %s\n", error.c_str());
            fs::copy_file(recording / "pong.mng", dir / "mng" / "bench.mng", fs::copy_options::overwrite_existing);
        }
        return dir;
    }();
    return folder;
}

// The pane area on a shown tab widget, the Movie tab current, with the bench files.
struct MovieTab
{
    explicit MovieTab(bool videos)
    {
        for (int i = 0; i < 8; ++i)
            pages.addTab(new QWidget, QString::number(i));
        pages.resize(500, 400);
        PaneAreaController::Sources sources;
        sources.selectedGame = [this]() -> const Tgameinfo * { return &game; };
        sources.folder = [](ArtworkKind) { return benchFolder() / "snap"; };
        sources.movieFolder = [] { return benchFolder() / "mng"; };
        sources.videoFolder = [videos] { return videos ? benchFolder() / "videosnaps" : fs::path(); };
        panes = std::make_unique<PaneAreaController>(&pages, nullptr, std::move(sources));
        game.romname = "bench";
        pages.show();
        pages.setCurrentIndex(7);
    }
    QTabWidget pages;
    Tgameinfo game;
    std::unique_ptr<PaneAreaController> panes;
};

void BM_SelectionToFirstVideoFrame(benchmark::State &state)
{
    // The check for a back-end runs once, on the window's thread, at the first video.
    QElapsedTimer check;
    check.start();
    const bool available = VideoPlayer::available();
    state.counters["backend_check_ms"] = static_cast<double>(check.nsecsElapsed()) / 1e6;
    if (!available) {
        state.SkipWithError("no multimedia back-end");
        return;
    }
    MovieTab tab(true);
    int painted = 0;
    QObject::connect(tab.panes->mng(), &MoviePane::videoFramePainted, [&painted] { ++painted; });
    // The first video of a run also loads the multimedia back-end; it is timed apart.
    QElapsedTimer clock;
    clock.start();
    tab.panes->RefreshPanes();
    while (painted == 0 && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    state.counters["first_of_run_ms"] = static_cast<double>(clock.elapsed());
    for (auto _ : state) {
        tab.panes->stopVideos();
        painted = 0;
        clock.restart();
        tab.panes->RefreshPanes();
        while (painted == 0 && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_SelectionToFirstVideoFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The anchor: the same selection change with only the MNG there, painted at once.
void BM_SelectionToFirstMngFrame(benchmark::State &state)
{
    MovieTab tab(false);
    for (auto _ : state) {
        tab.panes->ShowStaticPicture();
        tab.panes->RefreshPanes();
        tab.panes->mng()->repaint();
    }
    state.counters["mng"] = tab.panes->mng()->movie() ? 1 : 0;
}
BENCHMARK(BM_SelectionToFirstMngFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

// The list's rebuild and first screen (as in bench_gamelist) with no video and with one playing
// in the Movie tab of the same window.
void BM_RebuildAndPaintFirstScreen(benchmark::State &state)
{
    const bool withVideo = state.range(0) != 0;
    static const DatabaseList lines = bench::GenerateDatabase(40000);
    MovieTab tab(true);
    tab.panes->ShowStaticPicture();
    if (withVideo) {
        tab.panes->RefreshPanes();
        QElapsedTimer wait;
        wait.start();
        while (!tab.panes->mng()->showingVideo() && wait.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    SettingsStore store("/nonexistent/kestrune.ini");
    FilterState filter;
    ListedGames listed;
    ArtworkArchives artwork;
    GameIcons icons(artwork, [] { return QString(); });
    GameListModel model(listed, icons);
    QTableView view;
    view.setModel(&model);
    view.verticalHeader()->hide();
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 4);
    view.resize(485, 700);
    QPixmap target(view.size());
    for (auto _ : state) {
        model.beginRebuild();
        listed.rebuild(lines, filter, store);
        model.endRebuild();
        view.render(&target);
        // The video's frames reach the pane between two keystrokes, as they do in the window.
        QCoreApplication::processEvents();
    }
    state.counters["video_frames"] = tab.panes->moviePlayback()->player()->framesShown();
}
BENCHMARK(BM_RebuildAndPaintFirstScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

double processSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The processor time of the whole program while the 640 × 480 video plays for five seconds
// (decoding, conversion and painting), as a share of one core.
void BM_PlayingVideoProcessorTime(benchmark::State &state)
{
    // Without the video the tab shows its still picture: the idle window is the baseline.
    MovieTab tab(true);
    tab.panes->ShowStaticPicture();
    if (state.range(0) != 0)
        tab.panes->RefreshPanes();
    auto runEvents = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
    runEvents(1000);
    for (auto _ : state) {
        const double before = processSeconds();
        QElapsedTimer clock;
        clock.start();
        runEvents(5000);
        const double cpu = processSeconds() - before;
        state.counters["cpu_percent_of_one_core"] = 100.0 * cpu / (static_cast<double>(clock.elapsed()) / 1000.0);
        state.counters["frames"] = tab.panes->moviePlayback()->player()->framesShown();
    }
}
BENCHMARK(BM_PlayingVideoProcessorTime)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kestrune

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kestrune::benchFolder();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
