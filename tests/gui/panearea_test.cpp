/*
 * Drives image panes and the tabbed pane area through their public calls and tells which picture
 * ended up on screen by its colour. Most artwork here is a flat colour of its own, so one sampled
 * colour identifies the file or archive entry that was chosen. The pane area tests share a
 * fixture: a test writes pictures to a temporary folder, selects a game, then causes a refresh, a
 * tab change or a timer tick and samples the pane. Selecting a game restarts the cycling but
 * refreshes nothing, so that second step is needed before any colour is compared.
 */
#include "core/media/artworklookup.h"
#include "gui/media/imagepane.h"
#include "gui/media/moviepane.h"
#include "gui/media/paneareacontroller.h"

#include "support/panepictures.h"
#include "support/tempdir.h"
#include "support/zipwriter.h"

#include <QApplication>
#include <QBuffer>
#include <QEnterEvent>
#include <QImage>
#include <QMovie>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

namespace kestrune {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::writeFile;
using test::ZipEntry;
using test::pngBytes;
using test::shown;

QImage plainImage(QColor colour, QSize size = QSize(32, 24))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

void writePng(const fs::path &file, QColor colour)
{
    fs::create_directories(file.parent_path());
    writeFile(file, pngBytes(colour));
}

// A PNG whose header claims width × height pixels over a tiny, valid image stream: what a
// decompression bomb looks like before it is inflated.
std::string claimedPng(std::uint32_t width, std::uint32_t height)
{
    // PNG stores its integers with the high byte first: 20000 is 0x4E20 and becomes 00 00 4E 20.
    auto be32 = [](std::uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    // The length field counts the data alone, while the checksum covers the type and the data.
    // Both have to be right, or a reader could reject the picture for a broken chunk instead of
    // for its claimed size.
    auto chunk = [&](const std::string &type, const std::string &data) {
        return be32(static_cast<std::uint32_t>(data.size())) + type + data + be32(test::crc32Of(type + data));
    };
    // Eight bits per channel and colour type 6 (RGBA) make four bytes a pixel, so 20000 × 20000
    // claims 1.6 billion bytes. The values are given as a braced list because a string literal
    // would end at the first zero byte.
    const std::string ihdr = be32(width) + be32(height) + std::string{8, 6, 0, 0, 0};
    // An empty stored zlib block: header, final stored block of length 0, Adler-32 of nothing.
    const std::string idat{0x78, 0x01, 0x01, 0x00, 0x00, char(0xff), char(0xff), 0x00, 0x00, 0x00, 0x01};
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", idat) + chunk("IEND", "");
}

TEST(ImagePane, DecodingRefusesDamagedAndOversizedPictures)
{
    const std::string good = pngBytes(Qt::red);
    const std::map<std::string, std::string> bad = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"not a png", "GIF89a this is not a picture at all"},
        {"empty", ""},
        {"20000 x 20000", claimedPng(20000, 20000)},
        {"a line of 100000", claimedPng(100000, 1)},
    };
    // One pane serves all the bad inputs and holds a good red picture from the start, so each
    // refusal can also be checked for leaving that picture alone.
    ImagePane pane;
    ASSERT_TRUE(pane.loadPng(good));
    for (const auto &[what, bytes] : bad) {
        EXPECT_FALSE(pane.loadPng(bytes)) << what;
        EXPECT_EQ(shown(&pane), QColor(Qt::red)) << what << " leaves the picture as it was";
    }
    EXPECT_FALSE(pane.loadPngFile("/nonexistent/pong.png"));
}

TEST(ImagePane, DrawsFittedOrZoomedOnWhiteAndResamplesOnlyWhenSomethingChanged)
{
    ImagePane pane;
    // The width limits the fit: 400 / 320 = 1.25, against 475 / 240 = 1.98. The picture becomes
    // 400 × 300 and the spare 175 rows are halved to 87.5, cut to 87.
    pane.resize(400, 475);
    pane.setPicture(plainImage(Qt::blue, QSize(320, 240)));
    EXPECT_EQ(pane.drawnRect(), (DrawRect{0, 87, 400, 300}));

    QImage frame = pane.grab().toImage();
    // Rows 87 to 386 hold the picture, 300 in all. Sampling 386 and 387 catches an edge that is
    // off by one.
    EXPECT_EQ(frame.pixelColor(200, 50), QColor(Qt::white));
    EXPECT_EQ(frame.pixelColor(200, 87), QColor(Qt::blue));
    EXPECT_EQ(frame.pixelColor(200, 386), QColor(Qt::blue));
    EXPECT_EQ(frame.pixelColor(200, 387), QColor(Qt::white));
    EXPECT_EQ(pane.resampleCount(), 1);

    // Repainting alone never resamples.
    for (int i = 0; i < 3; ++i)
        pane.grab();
    EXPECT_EQ(pane.resampleCount(), 1);

    struct Step
    {
        const char *what;
        std::function<void()> change;
        int resamples;
    };
    // The steps build on each other and the counts are running totals, starting from the one
    // resample already made. Reordering or inserting a step changes the expected numbers after it.
    const Step steps[] = {
        {"another kernel", [&] { pane.setKernel(ResampleKernel::Mitchell); }, 2},
        {"the same kernel again", [&] { pane.setKernel(ResampleKernel::Mitchell); }, 2},
        {"a new size", [&] { pane.resize(300, 475); }, 3},
        {"a new picture", [&] { pane.setPicture(plainImage(Qt::green, QSize(320, 240))); }, 4},
        {"scale mode at 4x", [&] {
             // Two settings change here but the count rises by one, from 4 to 5: the work waits
             // for the next paint instead of being done in each setter. Choice 3 gives zoom 2.5,
             // which turns 320 × 240 into 800 × 600.
             pane.setStretch(false);
             pane.setZoom(ZoomForScaleChoice(3));
         }, 5},
    };
    for (const Step &step : steps) {
        step.change();
        pane.grab();
        EXPECT_EQ(pane.resampleCount(), step.resamples) << step.what;
    }
    // 800 × 600 in a 300 × 475 pane: cut evenly, nothing white is left.
    EXPECT_EQ(pane.drawnRect(), (DrawRect{-250, -62, 800, 600}));
    // The picture now spans columns -250 to 549 and rows -62 to 537, so opposite corners of the
    // pane both fall inside it.
    frame = pane.grab().toImage();
    EXPECT_EQ(frame.pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(frame.pixelColor(299, 474), QColor(Qt::green));
}

TEST(ImagePane, TransparentPartsShowWhite)
{
    QImage picture(QSize(10, 10), QImage::Format_ARGB32);
    // Qt's transparent colour is black with zero alpha, so a pane that ignored alpha would show
    // black here. The sampled centre lies within the picture, not in a margin around it.
    picture.fill(Qt::transparent);
    ImagePane pane;
    pane.resize(50, 50);
    pane.setPicture(picture);
    const QImage frame = pane.grab().toImage();
    EXPECT_EQ(frame.pixelColor(25, 25), QColor(Qt::white));
}

// The pane area on a tab widget of its own, with artwork folders in a temporary folder.
class PaneArea : public testing::Test
{
protected:
    PaneArea()
    {
        // The pages must exist before the controller is built, because it puts its panes on them
        // by index. Page 1 is the History tab and gets no picture pane.
        for (int i = 0; i < 8; ++i)
            pages.addTab(new QWidget, QString::number(i));
        pages.resize(500, 600);
        PaneAreaController::Sources sources;
        // The callbacks read the fixture's fields at the time of the call, so a test can change
        // the game or a switch later without rebuilding the controller. Until a game is selected
        // this one returns null.
        sources.selectedGame = [this]() -> const Tgameinfo * { return selected ? &game : nullptr; };
        sources.folder = [this](ArtworkKind kind) { return folderOf(kind); };
        sources.movieFolder = [this] { return dir / "mng"; };
        sources.cycleSnapshots = [this] { return cycleSnapshots; };
        sources.mouseOverCycling = [this] { return mouseOver; };
        sources.archives = &archives;
        panes = std::make_unique<PaneAreaController>(&pages, &timer, std::move(sources));
        // Sampled once from the controller's own logo, this is the colour expected wherever
        // artwork is missing.
        logo = shown(panes->mamelogo());
    }

    // One real tick of the cycle timer.
    void tick()
    {
        // A single-shot timer turns inactive when it fires, which is what ends the loop below. The
        // tick thus travels through the event loop and the timer's real connection.
        timer.setSingleShot(true);
        timer.start(0);
        while (timer.isActive())
            QCoreApplication::processEvents();
    }
    fs::path folderOf(ArtworkKind kind) const
    {
        // The number of the kind names its folder, so equal file names of different kinds do not
        // collide.
        return dir / std::to_string(static_cast<int>(kind));
    }
    void select(const std::string &romname, const std::string &cloneof = "")
    {
        game.romname = romname;
        game.cloneof = cloneof;
        selected = true;
        panes->restartCycling();
    }
    // Puts an archive in the folder of its kind and opens it, after which look-ups of that kind go
    // to the archive and not to loose files. The assertion at the end leaves this helper alone,
    // not the calling test.
    void openArchive(ArtworkKind kind, const std::vector<ZipEntry> &entries)
    {
        fs::create_directories(folderOf(kind));
        test::writeZip(folderOf(kind) / std::string(ArtworkArchives::archiveName(kind)), entries);
        archives.open(kind, folderOf(kind));
        ASSERT_TRUE(archives.available(kind));
    }

    // Members are destroyed in reverse order, so the controller goes before the archives, timer
    // and tabs it holds pointers to, and the temporary folder goes last.
    TempDir dir;
    QTabWidget pages;
    QTimer timer;
    ArtworkArchives archives;
    Tgameinfo game;
    bool selected = false;
    bool cycleSnapshots = true;
    bool mouseOver = false;
    std::unique_ptr<PaneAreaController> panes;
    QColor logo;
};

TEST_F(PaneArea, PanesSitOnTheirPagesAndStartWithTheLogo)
{
    const std::pair<const char *, int> names[] = {{"snap", 0},    {"flyer", 2},        {"cabinet", 3}, {"marquee", 4},
                                                  {"controlpanel", 5}, {"title", 6}, {"mng", 7}};
    for (const auto &[name, page] : names) {
        QWidget *w = pages.findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr) << name;
        EXPECT_EQ(w->parentWidget(), pages.widget(page)) << name;
    }
    auto *mamelogo = pages.findChild<ImagePane *>(QStringLiteral("mamelogo"));
    ASSERT_NE(mamelogo, nullptr);
    EXPECT_TRUE(mamelogo->isHidden());
    // The hidden logo pane serves as the reference: panes without artwork are compared with its
    // picture.
    EXPECT_EQ(mamelogo->picture().size(), QSize(400, 76));
    for (const ArtworkKind kind : {ArtworkKind::Snap, ArtworkKind::Titles})
        EXPECT_EQ(panes->pane(kind)->picture(), mamelogo->picture());
    EXPECT_FALSE(panes->mng()->currentPicture().isNull()) << "the still picture before any movie";
}

TEST_F(PaneArea, FolderChainsOfTheSnapshotAndTheOtherKinds)
{
    const fs::path snaps = folderOf(ArtworkKind::Snap);
    writePng(snaps / "puckman.png", Qt::red);
    writePng(snaps / "puckman" / "0000.png", Qt::green);
    writePng(snaps / "mspacman" / "0000.png", Qt::blue);
    writePng(snaps / "mspacman.png", Qt::yellow);
    // This file exists but cannot be decoded. In a folder that counts like a missing file and the
    // search moves on to the parent; in an archive the same damage ends the search.
    writeFile(snaps / "pacmanf.png", "not a picture");
    writePng(folderOf(ArtworkKind::Flyers) / "puckman.png", Qt::cyan);

    struct Case
    {
        const char *romname;
        const char *cloneof;
        ArtworkKind kind;
        QColor expected;
    };
    const Case cases[] = {
        // The clone's own picture does not decode: the parent's plain one comes before its numbered one.
        {"pacmanf", "puckman", ArtworkKind::Snap, Qt::red},
        // The game's own numbered picture comes first.
        {"mspacman", "", ArtworkKind::Snap, Qt::blue},
        {"puckman", "", ArtworkKind::Snap, Qt::green},
        {"pacmanf", "puckman", ArtworkKind::Flyers, Qt::cyan},
        // A parent without pictures shows the logo.
        {"dkong", "", ArtworkKind::Snap, QColor()},
        {"mspacman", "", ArtworkKind::Flyers, QColor()},
        // A name that is not a plain set name is never joined into a path.
        {"../2/puckman", "", ArtworkKind::Flyers, QColor()},
    };
    for (const Case &c : cases) {
        select(c.romname, c.cloneof);
        // Magenta is used by no file, so if the pane were left untouched it would stand out from a
        // pane that was given the logo.
        panes->pane(c.kind)->setPicture(plainImage(Qt::magenta));
        panes->ShowFolderArtwork(c.kind);
        EXPECT_EQ(shown(panes->pane(c.kind)), c.expected.isValid() ? c.expected : logo) << c.romname;
    }
}

TEST_F(PaneArea, ArchiveLookUpFallsBackOnlyForMissingEntries)
{
    openArchive(ArtworkKind::Snap, {{"puckman.png", pngBytes(Qt::red)},
                                    {"snap/Galaga.PNG", pngBytes(Qt::green)},
                                    {"pacmanf.png", "garbled"}});
    // The folder must never be used while the archive is open, even for games it lacks.
    writePng(folderOf(ArtworkKind::Snap) / "dkong.png", Qt::yellow);
    ImagePane *snap = panes->snap();
    struct Case
    {
        const char *romname;
        const char *cloneof;
        QColor expected; // invalid: the logo; magenta: the previous picture kept
    };
    const Case cases[] = {
        {"mspacmnf", "puckman", Qt::red},  // no own entry: the parent's
        {"galaga", "", Qt::green},         // one folder down, any letter case
        {"pacmanf", "puckman", Qt::magenta}, // found but undecodable: kept, the parent not tried
        {"dkong", "", QColor()},           // not in the archive: the logo, not the folder's picture
        {"..", "", QColor()},
    };
    for (const Case &c : cases) {
        select(c.romname, c.cloneof);
        snap->setPicture(plainImage(Qt::magenta));
        // Page 0 is already current, so this causes no tab change and no refresh; the explicit
        // call after it does the look-up.
        pages.setCurrentIndex(0);
        panes->RefreshPanes();
        EXPECT_EQ(shown(snap), c.expected.isValid() ? c.expected : logo) << c.romname;
    }
}

TEST_F(PaneArea, RefreshFollowsTheActiveTab)
{
    writePng(folderOf(ArtworkKind::Titles) / "pong.png", Qt::red);
    writePng(folderOf(ArtworkKind::Marquees) / "pong.png", Qt::green);
    int histories = 0;
    int refreshed = 0;
    panes->showHistory = [&] { ++histories; };
    QObject::connect(panes.get(), &PaneAreaController::panesRefreshed, [&] { ++refreshed; });

    panes->RefreshPanes();
    EXPECT_EQ(refreshed, 0) << "nothing without a selected row";
    select("pong");
    pages.setCurrentIndex(6); // a tab change refreshes the new tab
    EXPECT_EQ(shown(panes->pane(ArtworkKind::Titles)), QColor(Qt::red));
    EXPECT_EQ(shown(panes->pane(ArtworkKind::Marquees)), logo) << "inactive tabs keep their picture";
    pages.setCurrentIndex(1);
    EXPECT_EQ(histories, 1);
    pages.setCurrentIndex(4);
    EXPECT_EQ(shown(panes->pane(ArtworkKind::Marquees)), QColor(Qt::green));
    // The three tab changes to 6, 1 and 4 count once each, the History tab included. The earlier
    // refresh without a selection added nothing.
    EXPECT_EQ(refreshed, 3);

    panes->showListModePlaceholders();
    EXPECT_EQ(shown(panes->pane(ArtworkKind::Marquees)), logo);
    EXPECT_EQ(shown(panes->pane(ArtworkKind::Titles)), QColor(Qt::red)) << "the title pane is not among the five";
}

TEST_F(PaneArea, FilterAndScalingReachEveryPaneAsTheMomentAllows)
{
    EXPECT_TRUE(panes->ApplyResamplingFilter(2));
    for (const ArtworkKind kind : {ArtworkKind::Snap, ArtworkKind::Flyers, ArtworkKind::Cabinets, ArtworkKind::Marquees,
                                   ArtworkKind::ControlPanel, ArtworkKind::Titles})
        EXPECT_EQ(panes->pane(kind)->kernel(), ResampleKernel::Mitchell);
    EXPECT_EQ(panes->mamelogo()->kernel(), ResampleKernel::Mitchell);
    // An unknown filter number is refused and the kernel set before it stays in force.
    EXPECT_FALSE(panes->ApplyResamplingFilter(9));
    EXPECT_EQ(panes->snap()->kernel(), ResampleKernel::Mitchell);

    using M = PaneAreaController::ScalingMoment;
    struct Case
    {
        const char *what;
        bool stretch;
        long long scale;
        M moment;
        bool combined;
        bool expectStretch;
        double expectZoom;
    };
    // Each case starts from fit mode at zoom 1.5.
    const Case cases[] = {
        {"start sets both", false, 3, M::Start, false, false, 2.5},
        {"start sets both in combined mode too", true, 2, M::Start, true, true, 2.0},
        {"OK with stretch off sets both", false, 3, M::PreferencesConfirmed, false, false, 2.5},
        {"OK with stretch on keeps the zoom", true, 3, M::PreferencesConfirmed, false, true, 1.5},
        {"OK in combined mode changes neither", false, 3, M::PreferencesConfirmed, true, true, 1.5},
    };
    for (const Case &c : cases) {
        // Resets what the previous case left behind. Choices 1, 2 and 3 give zoom 1.5, 2.0 and
        // 2.5, so a zoom still at 1.5 afterwards shows that the case did not touch it.
        panes->ApplyArtworkScaling(true, 1, M::Start);
        panes->ApplyArtworkScaling(c.stretch, c.scale, c.moment, c.combined);
        EXPECT_EQ(panes->pane(ArtworkKind::Titles)->stretch(), c.expectStretch) << c.what;
        EXPECT_EQ(panes->pane(ArtworkKind::Titles)->zoom(), c.expectZoom) << c.what;
        // The movie pane takes the stretch setting in every case, even the last, where combined
        // mode leaves the title pane stretched although the setting is off.
        EXPECT_EQ(panes->mng()->stretch(), c.stretch) << c.what;
    }
}

TEST_F(PaneArea, TicksCycleSnapshotsOnlyOnTheScreenshotTab)
{
    const fs::path snaps = folderOf(ArtworkKind::Snap);
    writePng(snaps / "pong" / "0000.png", Qt::red);
    writePng(snaps / "pong" / "0001.png", Qt::green);
    select("pong");
    pages.setCurrentIndex(1);
    // Calling the handler directly shows that the active tab is what blocks the step; the position
    // stays at 1, where a selection puts it.
    panes->Timer1Timer();
    EXPECT_EQ(shown(panes->snap()), logo) << "History active: the tick changes nothing";
    EXPECT_EQ(panes->cyclePosition(), 1);

    pages.setCurrentIndex(0);
    std::vector<QColor> seen;
    for (int i = 0; i < 4; ++i) {
        tick();
        seen.push_back(shown(panes->snap()));
    }
    // After 0001 there is no further picture, so the first one comes back, and the tick after that
    // shows it again. Two pictures therefore do not simply alternate.
    EXPECT_EQ(seen, (std::vector<QColor>{Qt::red, Qt::green, Qt::red, Qt::red}));

    // "Cycle Screens" from the timer, and from the pointer only with mouse-over cycling on.
    writePng(folderOf(ArtworkKind::Flyers) / "pong.png", Qt::blue);
    // With snapshot cycling off, a tick steps through the kinds of artwork instead. Kinds without
    // a picture are passed over within the same tick, so a single one reaches the flyer and leaves
    // the position at 4.
    cycleSnapshots = false;
    select("pong");
    tick();
    EXPECT_EQ(shown(panes->snap()), QColor(Qt::blue));
    EXPECT_EQ(panes->cyclePosition(), 4);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(panes->snap(), &enter);
    EXPECT_EQ(panes->cyclePosition(), 4) << "mouse-over cycling is off";
    mouseOver = true;
    cycleSnapshots = true; // mouse-over steps through the screens whichever kind is chosen
    QApplication::sendEvent(panes->snap(), &enter);
    EXPECT_EQ(shown(panes->snap()), QColor(Qt::blue)) << "no picture after the flyer: unchanged";
    EXPECT_EQ(panes->cyclePosition(), 0);
    // The step before ran out of kinds and wrapped to 0 without showing anything; this one starts
    // from 0 and finds the snapshot.
    QApplication::sendEvent(panes->snap(), &enter);
    EXPECT_EQ(shown(panes->snap()), QColor(Qt::red)) << "the numbered snapshot";
}

TEST_F(PaneArea, CycleScreensStopsAtAnUndecodableArchiveEntry)
{
    // Cycling starts at the cabinet after a selection, so the damaged entry is met first. The good
    // flyer would turn the pane blue if the step went on past it; instead the picture stays and
    // the position returns to 0.
    openArchive(ArtworkKind::Cabinets, {{"pong.png", "garbled"}});
    writePng(folderOf(ArtworkKind::Flyers) / "pong.png", Qt::blue);
    select("pong");
    panes->snap()->setPicture(plainImage(Qt::magenta));
    panes->CycleScreens();
    EXPECT_EQ(shown(panes->snap()), QColor(Qt::magenta));
    EXPECT_EQ(panes->cyclePosition(), 0);
}

TEST_F(PaneArea, MovieFallsBackToTheStillPicture)
{
    // The copy keeps the pixels from before the attempt, so the last check compares contents and
    // would notice a cleared or replaced picture.
    const QImage still = panes->mng()->currentPicture();
    fs::create_directories(dir / "mng");
    // The file is present under the expected name, so it is the failed decoding that is tested
    // here, not a missing movie.
    writeFile(dir / "mng" / "pong.mng", "MNG? no, just text");
    select("pong");
    pages.setCurrentIndex(7);
    EXPECT_EQ(panes->mng()->movie(), nullptr);
    EXPECT_EQ(panes->mng()->currentPicture(), still);
}

} // namespace
} // namespace kestrune
