#include "core/options/emulatoriniwrite.h"
#include "gui/media/imagepane.h"
#include "gui/media/moviepane.h"
#include "gui/media/paneareacontroller.h"

#include "launchharness.h"
#include "runprogram.h"
#include "tempdir.h"

#include <QAction>
#include <QMovie>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace kestrune {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::runProgram;
using test::TempDir;
using test::writeFile;

// What the emulator itself wrote for pong: a movie of three emulated seconds and, from a Lua
// script, three numbered snapshots in the layout "Cycle Snapshots" reads (pong/0000.png …).
// Made once for the whole program: the runs take a few seconds each.
class EmulatorArtwork : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!fs::exists("/usr/games/mame"))
            return;
        s_dir = new TempDir;
        const fs::path movies = s_dir->path() / "mng";
        const auto movie = runProgram("/usr/games/mame", {"pong", "-video", "none", "-sound", "none", "-seconds_to_run", "3",
                                                          "-snapshot_directory", movies.string(), "-mngwrite", "pong.mng"});
        ASSERT_EQ(movie.exitCode, 0) << movie.err;
        // Snapshots at three moments of emulated time, then the script ends the run. This build
        // of the emulator now and then crashes on its way out after a Lua script has run (also
        // with -seconds_to_run); the pictures are written and closed before that, so the run is
        // judged by its files, which SetUp checks.
        const fs::path script = s_dir->path() / "snapshots.lua";
        writeFile(script, "local co = coroutine.create(function()\n"
                          "  for _, t in ipairs({0.3, 0.7, 0.7}) do\n"
                          "    emu.wait(t)\n"
                          "    manager.machine.video:snapshot()\n"
                          "  end\n"
                          "  manager.machine:exit()\n"
                          "end)\n"
                          "coroutine.resume(co)\n");
        const fs::path snaps = s_dir->path() / "snap";
        runProgram("/usr/games/mame", {"pong", "-video", "none", "-sound", "none", "-snapshot_directory", snaps.string(),
                                       "-autoboot_script", script.string()});
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }

    void SetUp() override
    {
        if (!s_dir)
            GTEST_SKIP() << "no /usr/games/mame";
        ASSERT_TRUE(fs::is_regular_file(s_dir->path() / "mng" / "pong.mng"));
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(fs::is_regular_file(s_dir->path() / "snap" / "pong" / ("000" + std::to_string(i) + ".png")));
        for (int i = 0; i < 8; ++i)
            pages.addTab(new QWidget, QString::number(i));
        pages.resize(500, 600);
        pages.show();
        PaneAreaController::Sources sources;
        sources.selectedGame = [this]() -> const Tgameinfo * { return &game; };
        sources.folder = [this](ArtworkKind kind) { return kind == ArtworkKind::Snap ? snapFolder : s_dir->path() / "none"; };
        sources.movieFolder = [this] { return movieFolder; };
        sources.cycleSnapshots = [] { return true; };
        sources.mouseOverCycling = [] { return false; };
        sources.archives = &archives;
        panes = std::make_unique<PaneAreaController>(&pages, &timer, std::move(sources));
        game.romname = "pong";
    }

    static QImage snapshot(int number)
    {
        return QImage(QString::fromStdString((s_dir->path() / "snap" / "pong" / ("000" + std::to_string(number) + ".png")).string()))
            .convertToFormat(QImage::Format_ARGB32);
    }
    QImage shown() const { return panes->snap()->picture().convertToFormat(QImage::Format_ARGB32); }

    static TempDir *s_dir;
    fs::path snapFolder = s_dir ? s_dir->path() / "snap" : fs::path();
    fs::path movieFolder = s_dir ? s_dir->path() / "mng" : fs::path();
    QTabWidget pages;
    QTimer timer;
    ArtworkArchives archives;
    Tgameinfo game;
    std::unique_ptr<PaneAreaController> panes;
};
TempDir *EmulatorArtwork::s_dir = nullptr;

TEST_F(EmulatorArtwork, TheEmulatorsMoviePlaysInTheMovieTab)
{
    ASSERT_TRUE(MoviePane::movieFormatSupported()) << "Qt's MNG plugin (qt6-image-formats-plugins) is missing";
    pages.setCurrentIndex(7);
    QMovie *movie = panes->mng()->movie();
    ASSERT_NE(movie, nullptr) << "the movie did not load";
    EXPECT_TRUE(movie->isValid());
    EXPECT_EQ(movie->state(), QMovie::Running);
    // Frames keep arriving: the movie plays rather than showing one still.
    QSignalSpy frames(movie, &QMovie::frameChanged);
    while (frames.count() < 5 && frames.wait(5000)) {
    }
    EXPECT_GE(frames.count(), 5);
    const QImage frame = panes->mng()->currentPicture();
    ASSERT_FALSE(frame.isNull());
    const QRect drawn = panes->mng()->drawnRect();
    EXPECT_TRUE(drawn.width() == panes->mng()->width() || drawn.height() == panes->mng()->height())
        << "fitted to the pane with stretching on";

    // A clone without its own movie plays its parent's; a game without either shows the still.
    game.romname = "pongf";
    game.cloneof = "pong";
    panes->ShowMovie();
    ASSERT_NE(panes->mng()->movie(), nullptr);
    EXPECT_TRUE(panes->mng()->movieFile().endsWith(QStringLiteral("/pong.mng")));
    game.romname = "breakout";
    game.cloneof.clear();
    panes->ShowMovie();
    EXPECT_EQ(panes->mng()->movie(), nullptr);
    EXPECT_EQ(panes->mng()->currentPicture().size(), QSize(400, 76));
}

TEST_F(EmulatorArtwork, AMovieThatStopsHalfWayPlaysWhatItHas)
{
    const std::string whole = readFile(movieFolder / "pong.mng");
    const fs::path cut = s_dir->path() / "cut";
    fs::create_directories(cut);
    writeFile(cut / "pong.mng", whole.substr(0, whole.size() / 2));
    movieFolder = cut;
    pages.setCurrentIndex(7);
    QMovie *movie = panes->mng()->movie();
    ASSERT_NE(movie, nullptr);
    // It runs until the data ends, then stops by itself with its last frame on show.
    QSignalSpy states(movie, &QMovie::stateChanged);
    while (movie->state() == QMovie::Running && states.wait(20000)) {
    }
    EXPECT_NE(movie->state(), QMovie::Running);
    EXPECT_FALSE(panes->mng()->currentPicture().isNull());
    panes->mng()->grab();
}

// A file that starts like an MNG (signature and header) but holds no frame that decodes is
// not a valid MNG: the parent's movie plays instead, and without one the still picture shows.
TEST_F(EmulatorArtwork, AMovieWhoseFirstFrameDoesNotDecodeGivesWayToTheParentsMovie)
{
    const std::string whole = readFile(movieFolder / "pong.mng");
    const fs::path mixed = s_dir->path() / "mixed";
    fs::create_directories(mixed);
    fs::copy_file(movieFolder / "pong.mng", mixed / "pong.mng");
    // The signature and the MHDR chunk of the real movie, then noise.
    writeFile(mixed / "pongf.mng", whole.substr(0, 40) + std::string(4000, '\x5a'));
    writeFile(mixed / "breakout.mng", whole.substr(0, 40) + std::string(4000, '\x5a'));
    {
        QMovie header(QString::fromStdString((mixed / "pongf.mng").string()), "mng");
        ASSERT_TRUE(header.isValid()) << "the header alone looks like a movie";
    }
    movieFolder = mixed;
    game.romname = "pongf";
    game.cloneof = "pong";
    panes->ShowMovie();
    ASSERT_NE(panes->mng()->movie(), nullptr);
    EXPECT_TRUE(panes->mng()->movieFile().endsWith(QStringLiteral("/pong.mng"))) << panes->mng()->movieFile().toStdString();
    game.romname = "breakout";
    game.cloneof.clear();
    panes->ShowMovie();
    EXPECT_EQ(panes->mng()->movie(), nullptr);
    EXPECT_EQ(panes->mng()->currentPicture().size(), QSize(400, 76)) << "the still picture";
}

TEST_F(EmulatorArtwork, TheEmulatorsNumberedSnapshotsCycle)
{
    panes->RefreshPanes(); // the folder look-up shows pong/0000.png
    EXPECT_EQ(shown(), snapshot(0));
    EXPECT_NE(snapshot(0), snapshot(2)) << "the snapshots were taken on different frames";
    panes->restartCycling();
    const int expected[] = {0, 1, 2, 0, 0, 1, 2};
    for (const int number : expected) {
        panes->Timer1Timer();
        EXPECT_EQ(shown(), snapshot(number)) << "expected 000" << number;
    }
}

TEST_F(EmulatorArtwork, AGameStartStopsTheMovieAndTheCyclingGoesOnAfterIt)
{
    test::LaunchHarness h(true, {test::launchGameLine("pong")}, [this](SettingsStore &s) {
        s.writeText("mame", "mngdir", movieFolder.string());
        s.writeText("mame", "snapdir", snapFolder.string());
        s.writeText("kestruneui", "cycle", "1");
        s.writeText("kestruneui", "cyclesnaps", "1");
        s.writeText("kestruneui", "cycletime", "1");
    });
    // pong's own ini, by our writer: headless, ending by itself after two emulated seconds.
    OptionSet options;
    ResetOptions(options);
    options.renderer = Renderer::none;
    options.frames = "2";
    EmulatorFolders folders;
    folders.inipath = h.front + "ini";
    OptionsContext context;
    context.target = OptionsTarget::Game;
    context.frontDir = h.front;
    context.romname = "pong";
    ASSERT_TRUE(WriteEmulatorIni(context, options, folders).ok);
    h.start(true);
    PaneAreaController &area = *h.windows->panes;
    QTimer *timer = h.state().cycleTimer();
    ASSERT_TRUE(timer->isActive());

    h.main().PageControl1->setCurrentIndex(7);
    ASSERT_NE(area.mng()->movie(), nullptr) << "the emulator's movie plays in the Movie tab";
    QSignalSpy finished(h.launch(), &LaunchController::gameFinished);
    h.main().actPlayGame->trigger();
    ASSERT_TRUE(h.launch()->running()) << h.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(area.mng()->movie(), nullptr) << "a game start puts the still picture in";
    EXPECT_EQ(area.mng()->currentPicture().size(), QSize(400, 76));
    EXPECT_FALSE(timer->isActive());
    ASSERT_TRUE(finished.wait(60000));
    ASSERT_TRUE(timer->isActive());

    // Back on the Screenshot tab, with the position a selection gives, the ticks step through
    // the emulator's numbered snapshots.
    area.restartCycling();
    h.main().PageControl1->setCurrentIndex(0);
    EXPECT_EQ(area.snap()->picture().convertToFormat(QImage::Format_ARGB32), snapshot(0));
    QSignalSpy ticks(timer, &QTimer::timeout);
    std::vector<QImage> seen;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(ticks.wait(5000));
        seen.push_back(area.snap()->picture().convertToFormat(QImage::Format_ARGB32));
    }
    EXPECT_TRUE(seen == (std::vector<QImage>{snapshot(0), snapshot(1), snapshot(2)}));
}

} // namespace
} // namespace kestrune
