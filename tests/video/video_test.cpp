#include "gui/media/imagepane.h"
#include "gui/media/moviepane.h"
#include "gui/media/movieplayback.h"
#include "gui/media/paneareacontroller.h"
#include "gui/media/videoplayer.h"

#include "gui/app/appwindows.h"
#include "gui/app/mainwindow.h"
#include "gui/emulator/launchcontroller.h"

#include "support/launchharness.h"
#include "support/tempdir.h"
#include "support/videofiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMovie>
#include <QSignalSpy>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>

namespace kestrune {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::writeFile;

constexpr int kMovieTab = 7;

// The real files every test takes from: the emulator's own AVI and MNG of pong, and from the
// AVI's moving part an MP4 (H.264 + AAC), a WebM (VP9) and a Matroska file (H.264), a Flash
// video no installed plug-in reads (a missing codec, named .mkv) and a video of 8192 × 8192.
class VideoFiles
{
public:
    static const VideoFiles &get()
    {
        static const VideoFiles files;
        return files;
    }
    fs::path operator/(const char *name) const { return m_dir / name; }
    std::string error;

private:
    VideoFiles()
    {
        error = test::recordPong(m_dir.path(), 5);
        const std::string avi = (m_dir / "pong.avi").string();
        // From 3.6 s on the ball moves: every frame differs from the one before.
        const std::vector<std::string> moving = {"-ss", "3.6", "-i", avi, "-t", "1.4"};
        auto make = [&](std::vector<std::string> codec, const char *out) {
            if (!error.empty())
                return;
            std::vector<std::string> args = moving;
            args.insert(args.end(), codec.begin(), codec.end());
            args.push_back((m_dir / out).string());
            error = test::runFfmpeg(args);
        };
        make({"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac"}, "pong.mp4");
        make({"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8", "-b:v", "300k", "-c:a", "libopus"},
             "pong.webm");
        make({"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-an"}, "pong.mkv");
        make({"-c:v", "flv", "-an", "-f", "swf"}, "flash.mkv");
        if (error.empty())
            error = test::runFfmpeg({"-f", "lavfi", "-i", "color=c=red:s=8192x8192:d=0.2:r=5", "-c:v", "libx264",
                                     "-preset", "ultrafast", "-pix_fmt", "yuv420p", (m_dir / "huge.mp4").string()});
    }
    TempDir m_dir;
};

void copyTo(const fs::path &from, const fs::path &to)
{
    fs::create_directories(to.parent_path());
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

bool waitFor(const std::function<bool()> &done, int ms = 40000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

void runFor(int ms)
{
    waitFor([] { return false; }, ms);
}

// The pane area on a shown tab widget, with a video folder and a movie folder of its own.
class VideoPanes : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!VideoPlayer::built())
            GTEST_SKIP() << "built without Qt Multimedia";
        ASSERT_EQ(VideoFiles::get().error, "");
        for (int i = 0; i < 8; ++i)
            pages.addTab(new QWidget, QString::number(i));
        pages.resize(500, 400);
        PaneAreaController::Sources sources;
        sources.selectedGame = [this]() -> const Tgameinfo * { return &game; };
        sources.folder = [this](ArtworkKind) { return dir / "snap"; };
        sources.movieFolder = [this] { return dir / "mng"; };
        sources.videoFolder = [this] { return dir / "videosnaps"; };
        sources.videoSound = [this] { return sound; };
        sources.videoVolume = [] { return 50; };
        panes = std::make_unique<PaneAreaController>(&pages, nullptr, std::move(sources));
        pages.show();
        game.romname = "pong";
        still = panes->mng()->currentPicture();
    }

    // Selects the game (as a row change does) and shows the Movie tab.
    void showMovieOf(const std::string &romname, const std::string &cloneof = "")
    {
        panes->stopVideos();
        game.romname = romname;
        game.cloneof = cloneof;
        if (pages.currentIndex() == kMovieTab)
            panes->RefreshPanes();
        else
            pages.setCurrentIndex(kMovieTab);
    }
    MoviePlayback &movie() { return *panes->moviePlayback(); }
    bool settled() { return !movie().shownFile().isEmpty() || (!movie().videoActive() && !panes->mng()->showingVideo()); }
    QString shownName() { return QString::fromStdString(fs::path(movie().shownFile().toStdString()).lexically_relative(dir.path()).generic_string()); }

    TempDir dir;
    QTabWidget pages;
    Tgameinfo game;
    bool sound = false;
    std::unique_ptr<PaneAreaController> panes;
    QImage still;
};

TEST_F(VideoPanes, EveryFormatPlaysLoopedInTheMovieTab)
{
    const VideoFiles &files = VideoFiles::get();
    struct Case
    {
        const char *file;
        bool framesDiffer; // the emulator's AVI starts with three still seconds
    };
    for (const Case &c : {Case{"pong.mp4", true}, Case{"pong.webm", true}, Case{"pong.mkv", true}, Case{"pong.avi", false}}) {
        SCOPED_TRACE(c.file);
        fs::remove_all(dir / "videosnaps");
        copyTo(files / c.file, dir / "videosnaps" / c.file);
        showMovieOf("pong");
        ASSERT_TRUE(waitFor([&] { return panes->mng()->showingVideo(); }));
        EXPECT_EQ(shownName(), QStringLiteral("videosnaps/") + QLatin1String(c.file));
        EXPECT_FALSE(movie().player()->soundOn()) << "sound is off unless ticked";

        // Drawn as an MNG frame is: centred, fitted with the aspect ratio kept.
        const QImage first = panes->mng()->currentPicture();
        EXPECT_EQ(first.size(), QSize(452, 260));
        const DrawRect expected = MovieRect(panes->mng()->width(), panes->mng()->height(), 452, 260, true);
        EXPECT_EQ(panes->mng()->drawnRect(), QRect(expected.left, expected.top, expected.width, expected.height));

        // Frames keep coming past the end of the 1.4 s clip: it loops.
        std::set<size_t> pictures;
        QElapsedTimer clock;
        clock.start();
        const int before = movie().player()->framesShown();
        while (clock.elapsed() < 2000) {
            const QImage picture = panes->mng()->currentPicture();
            pictures.insert(qHashBits(picture.constBits(), static_cast<size_t>(picture.sizeInBytes())));
            QCoreApplication::processEvents(QEventLoop::AllEvents, 30);
        }
        EXPECT_GT(movie().player()->framesShown() - before, 40);
        if (c.framesDiffer) {
            EXPECT_GT(pictures.size(), 10u);
        }
        EXPECT_TRUE(movie().videoActive());
    }
}

TEST_F(VideoPanes, LookUpOrderOwnVideoFolderThenMovieFolderThenMngThenParent)
{
    const VideoFiles &files = VideoFiles::get();
    copyTo(files / "pong.webm", dir / "videosnaps" / "pong.webm");
    copyTo(files / "pong.mp4", dir / "mng" / "pong.mp4");
    copyTo(files / "pong.mng", dir / "mng" / "pong.mng");
    copyTo(files / "pong.mkv", dir / "videosnaps" / "puckman.mkv");
    struct Step
    {
        const char *remove; // before the look-up
        const char *romname;
        const char *cloneof;
        const char *shown;
    };
    const Step steps[] = {
        {nullptr, "pong", "", "videosnaps/pong.webm"},
        {"videosnaps/pong.webm", "pong", "", "mng/pong.mp4"},
        {"mng/pong.mp4", "pong", "", "mng/pong.mng"},
        // A clone's own MNG comes before its parent's video; without it the parent's video plays.
        {nullptr, "pongf", "pong", "mng/pong.mng"},
        {nullptr, "pongclone", "puckman", "videosnaps/puckman.mkv"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.romname);
        if (step.remove)
            fs::remove(dir / step.remove);
        showMovieOf(step.romname, step.cloneof);
        ASSERT_TRUE(waitFor([&] { return !movie().shownFile().isEmpty(); }));
        EXPECT_EQ(shownName(), QLatin1String(step.shown));
        EXPECT_EQ(panes->mng()->movie() != nullptr, QString::fromLatin1(step.shown).endsWith(QStringLiteral(".mng")));
    }
}

TEST_F(VideoPanes, WhatCannotPlayPassesOnAndAMissingDecoderIsToldOncePerRun)
{
    const VideoFiles &files = VideoFiles::get();
    // Half an MP4 (its index is at the end), a Flash video no plug-in reads and a text file
    // named .mp4, before the emulator's AVI.
    const std::string mp4 = test::readFile(files / "pong.mp4");
    writeFile(dir / "videosnaps" / "pong.mp4", mp4.substr(0, mp4.size() / 2));
    copyTo(files / "flash.mkv", dir / "videosnaps" / "pong.mkv");
    writeFile(dir / "mng" / "pong.mp4", "This is a text file with a video's name.\n");
    copyTo(files / "pong.avi", dir / "mng" / "pong.avi");
    QSignalSpy messages(panes.get(), &PaneAreaController::statusMessage);
    showMovieOf("pong");
    ASSERT_TRUE(waitFor([&] { return panes->mng()->showingVideo(); }));
    EXPECT_EQ(shownName(), QStringLiteral("mng/pong.avi"));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.at(0).at(0).toString().contains(QStringLiteral("MKV"))) << messages.at(0).at(0).toString().toStdString();

    // Nothing plays at all: the still picture, and the message is not repeated.
    fs::remove(dir / "mng" / "pong.avi");
    showMovieOf("pong");
    ASSERT_TRUE(waitFor([&] { return settled() && !movie().videoActive(); }));
    runFor(300);
    EXPECT_FALSE(panes->mng()->showingVideo());
    EXPECT_EQ(panes->mng()->currentPicture(), still);
    EXPECT_EQ(messages.count(), 1);
}

TEST_F(VideoPanes, BadFilesNeitherCrashNorFreezeTheWindow)
{
    const VideoFiles &files = VideoFiles::get();
    writeFile(dir / "videosnaps" / "pong.mp4", "");
    fs::create_directories(dir / "videosnaps" / "pong.webm");
    fs::create_symlink("/dev/zero", dir / "videosnaps" / "pong.mkv");
    copyTo(files / "huge.mp4", dir / "videosnaps" / "pong.avi");
    {
        std::ofstream sparse(dir / "mng" / "pong.mp4", std::ios::binary);
        sparse.seekp((4LL << 30) - 1);
        sparse.put('\0');
    }
    copyTo(files / "pong.mng", dir / "mng" / "pong.mng");

    // A timer on the window's thread notes the longest wait between two of its ticks.
    qint64 longest = 0;
    QElapsedTimer sinceTick;
    sinceTick.start();
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTick.restart());
    });
    ticker.start(10);
    showMovieOf("pong");
    ASSERT_TRUE(waitFor([&] { return panes->mng()->movie() != nullptr; }));
    EXPECT_EQ(shownName(), QStringLiteral("mng/pong.mng"));
    EXPECT_LT(longest, 1000) << "the window waited " << longest << " ms";
}

TEST_F(VideoPanes, StopsAtRowChangeTabChangeAndGameStart)
{
    copyTo(VideoFiles::get() / "pong.mp4", dir / "videosnaps" / "pong.mp4");
    const std::vector<std::pair<const char *, std::function<void()>>> stops = {
        {"row change", [this] { panes->stopVideos(); }},
        {"another tab", [this] { pages.setCurrentIndex(0); }},
        {"game start", [this] { panes->ShowStaticPicture(); }},
    };
    for (const auto &[what, stop] : stops) {
        SCOPED_TRACE(what);
        showMovieOf("pong");
        ASSERT_TRUE(waitFor([&] { return panes->mng()->showingVideo(); }));
        stop();
        EXPECT_FALSE(movie().videoActive());
        EXPECT_EQ(panes->mng()->currentPicture(), still);
        runFor(300);
        EXPECT_FALSE(panes->mng()->showingVideo()) << "no frame after the stop";
        EXPECT_EQ(movie().player()->framesShown(), 0);
    }
}

TEST_F(VideoPanes, CombinedPaneShowsTheVideoInTheScreenshotsPlaceWhenTicked)
{
    copyTo(VideoFiles::get() / "pong.webm", dir / "videosnaps" / "pong.webm");
    copyTo(VideoFiles::get() / "pong.mng", dir / "mng" / "pong.mng");
    bool ticked = true;
    panes->videoInScreenshot = [&ticked] { return ticked; };
    pages.setCurrentIndex(0);
    panes->RefreshPanes();
    ASSERT_TRUE(waitFor([&] { return panes->snapVideo()->isVisible(); }));
    EXPECT_FALSE(panes->snap()->isVisible());
    EXPECT_TRUE(panes->snapVideo()->showingVideo());

    // A row change gives the screenshot its place back until the next video plays.
    panes->stopVideos();
    EXPECT_TRUE(panes->snap()->isVisible());
    EXPECT_FALSE(panes->snapPlayback()->videoActive());

    // Unticked: the screenshot as always; an MNG is never put in its place.
    ticked = false;
    panes->RefreshPanes();
    runFor(600);
    EXPECT_TRUE(panes->snap()->isVisible());
    EXPECT_FALSE(panes->snapVideo()->isVisible());
    ticked = true;
    fs::remove(dir / "videosnaps" / "pong.webm");
    panes->RefreshPanes();
    runFor(600);
    EXPECT_TRUE(panes->snap()->isVisible());
}

TEST_F(VideoPanes, SoundFollowsThePreferences)
{
    copyTo(VideoFiles::get() / "pong.mp4", dir / "videosnaps" / "pong.mp4");
    sound = true;
    showMovieOf("pong");
    ASSERT_TRUE(waitFor([&] { return panes->mng()->showingVideo(); }));
    EXPECT_TRUE(movie().player()->soundOn());
    sound = false;
    panes->applyVideoSound();
    EXPECT_FALSE(movie().player()->soundOn());
    runFor(300);
    EXPECT_TRUE(movie().videoActive()) << "the video plays on without its sound";
}

// The real windows on a front-end folder whose default video folder holds a video of each game
// listed: the Movie tab plays the selected one, a row change stops it at once, the next row's
// plays when the key is let go, and a game start stops it before the emulator runs.
TEST(VideoWiring, TheRealWindowsPlayTheSelectedGamesVideoAndStopItForTheEmulator)
{
    if (!VideoPlayer::built())
        GTEST_SKIP() << "built without Qt Multimedia";
    const VideoFiles &files = VideoFiles::get();
    ASSERT_EQ(files.error, "");
    test::LaunchHarness h(true, {test::launchGameLine("pong"), test::launchGameLine("breakout")});
    copyTo(files / "pong.mp4", h.dir / "videosnaps" / "pong.mp4");
    copyTo(files / "pong.webm", h.dir / "videosnaps" / "breakout.webm");
    test::writeHeadlessGameIni(h, "pong");
    test::writeHeadlessGameIni(h, "breakout");
    h.start(true);
    PaneAreaController &panes = *h.windows->panes;
    MoviePlayback &movie = *panes.moviePlayback();
    h.main().PageControl1->setCurrentIndex(kMovieTab);
    ASSERT_TRUE(waitFor([&] { return panes.mng()->showingVideo(); }));
    const QString first = movie.shownFile();

    auto *table = h.main().findChild<QTableView *>(QStringLiteral("gameviewDetails"));
    table->setFocus();
    QTest::keyPress(table, Qt::Key_Down);
    EXPECT_FALSE(movie.videoActive()) << "stopped by the row change";
    EXPECT_FALSE(panes.mng()->showingVideo());
    QTest::keyRelease(table, Qt::Key_Down);
    ASSERT_TRUE(waitFor([&] { return panes.mng()->showingVideo(); }));
    EXPECT_NE(movie.shownFile(), first);

    QSignalSpy finished(h.launch(), &LaunchController::gameFinished);
    h.launch()->PlaySelectedGame();
    EXPECT_FALSE(movie.videoActive()) << "stopped before the emulator starts";
    EXPECT_FALSE(panes.mng()->showingVideo());
    ASSERT_TRUE(finished.wait(60000));
}

// Run with QT_MEDIA_BACKEND naming no back-end (its own ctest entry): Qt Multimedia would end
// the program at the first player; the look-up passes on to the MNG instead and says once why.
TEST(VideoWithoutBackEnd, TheLookUpPassesOnToTheMngAndTheStatusBarSaysWhy)
{
    if (!VideoPlayer::built() || qgetenv("QT_MEDIA_BACKEND") != "nonesuch")
        GTEST_SKIP() << "runs with QT_MEDIA_BACKEND=nonesuch";
    EXPECT_FALSE(VideoPlayer::available());
    TempDir dir;
    copyTo(VideoFiles::get() / "pong.mp4", dir / "videosnaps" / "pong.mp4");
    copyTo(VideoFiles::get() / "pong.mng", dir / "mng" / "pong.mng");
    QTabWidget pages;
    for (int i = 0; i < 8; ++i)
        pages.addTab(new QWidget, QString::number(i));
    Tgameinfo game;
    game.romname = "pong";
    PaneAreaController::Sources sources;
    sources.selectedGame = [&game]() -> const Tgameinfo * { return &game; };
    sources.movieFolder = [&dir] { return dir / "mng"; };
    sources.videoFolder = [&dir] { return dir / "videosnaps"; };
    PaneAreaController panes(&pages, nullptr, std::move(sources));
    QSignalSpy messages(&panes, &PaneAreaController::statusMessage);
    pages.show();
    pages.setCurrentIndex(kMovieTab);
    for (int round = 0; round < 2; ++round) {
        panes.ShowStaticPicture();
        panes.RefreshPanes();
        EXPECT_NE(panes.mng()->movie(), nullptr);
    }
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.at(0).at(0).toString().contains(QStringLiteral("MP4")));
}

} // namespace
} // namespace kestrune
