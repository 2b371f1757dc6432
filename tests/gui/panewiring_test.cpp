#include "gui/media/imagepane.h"
#include "gui/media/moviepane.h"
#include "gui/media/paneareacontroller.h"

#include "gui/view/panetabscontroller.h"

#include "launchharness.h"
#include "panepictures.h"
#include "zipwriter.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTableView>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace kestrune {
namespace {

namespace fs = std::filesystem;
using test::launchGameLine;
using test::LaunchHarness;
using test::pngBytes;
using test::shown;

// The real windows on a front-end folder whose screenshots are in snap/ (as files or as
// snap.zip), the list holding pong and breakout.
struct PaneWindows
{
    explicit PaneWindows(bool snapArchive, const std::function<void(SettingsStore &)> &more = {})
        : h(false, {launchGameLine("pong"), launchGameLine("breakout")}, [&](SettingsStore &s) {
            s.writeText("mame", "snapdir", (h.dir / "snap").string());
            s.writeText("mame", "flyerdir", (h.dir / "flyers").string());
            s.writeText("kestruneui", "stretchfilter", "2");
            s.writeText("kestruneui", "stretch", "0");
            s.writeText("kestruneui", "scale", "3");
            if (more)
                more(s);
        })
    {
        fs::create_directories(h.dir / "snap");
        if (snapArchive)
            test::writeZip(h.dir / "snap" / "snap.zip", {{"pong.png", pngBytes(Qt::red)}, {"breakout.png", pngBytes(Qt::green)}});
        else {
            test::writeFile(h.dir / "snap" / "pong.png", pngBytes(Qt::red));
            test::writeFile(h.dir / "snap" / "breakout.png", pngBytes(Qt::green));
        }
        h.start(true);
    }
    PaneAreaController &panes() { return *h.windows->panes; }
    QTableView *table() { return h.main().findChild<QTableView *>(QStringLiteral("gameviewDetails")); }
    QColor colourOf(const std::string &romname) { return romname == "pong" ? QColor(Qt::red) : QColor(Qt::green); }
    std::string selected() { return h.state().selectedGame() ? h.state().selectedGame()->romname : std::string(); }

    LaunchHarness h;
};

TEST(PaneWiring, StartAppliesTheStoredFilterAndScalingAndShowsTheSelectedGame)
{
    PaneWindows w(false);
    EXPECT_EQ(w.panes().snap()->kernel(), ResampleKernel::Mitchell);
    EXPECT_EQ(w.panes().mamelogo()->kernel(), ResampleKernel::Mitchell);
    EXPECT_FALSE(w.panes().pane(ArtworkKind::Titles)->stretch());
    EXPECT_EQ(w.panes().pane(ArtworkKind::Titles)->zoom(), 2.5);
    EXPECT_FALSE(w.panes().mng()->stretch());
    // The combined pane keeps its screenshot fitted at zoom 1, whatever the stored scaling.
    const bool combined = w.h.windows->paneTabs->combined();
    EXPECT_EQ(w.panes().snap()->stretch(), combined);
    EXPECT_EQ(w.panes().snap()->zoom(), combined ? 1.0 : 2.5);
    ASSERT_FALSE(w.selected().empty());
    EXPECT_EQ(shown(w.panes().snap()), w.colourOf(w.selected())) << "the first showing refreshes the active pane";
    EXPECT_EQ(w.panes().snap()->parentWidget(), w.h.main().PageControl1->widget(0));
}

TEST(PaneWiring, FolderPanesFollowTheSelectionArchivePanesTheKeyRelease)
{
    for (const bool archive : {false, true}) {
        SCOPED_TRACE(archive ? "snap.zip" : "snap folder");
        PaneWindows w(archive);
        ASSERT_EQ(w.h.state().artwork().available(ArtworkKind::Snap), archive);
        w.h.main().PageControl1->setCurrentIndex(0);
        const std::string first = w.selected();
        EXPECT_EQ(shown(w.panes().snap()), w.colourOf(first));
        w.table()->setFocus();
        QTest::keyPress(w.table(), Qt::Key_Down);
        const std::string second = w.selected();
        ASSERT_NE(second, first);
        EXPECT_EQ(shown(w.panes().snap()), w.colourOf(archive ? first : second)) << "before the key is let go";
        QTest::keyRelease(w.table(), Qt::Key_Down);
        EXPECT_EQ(shown(w.panes().snap()), w.colourOf(second)) << "after the key is let go";
        // A click on the list refreshes too; a new list mode puts the logo back.
        emit w.h.gameList()->clearPanesRequested();
        EXPECT_EQ(w.panes().snap()->picture(), w.panes().mamelogo()->picture());
        QTest::mouseClick(w.table()->viewport(), Qt::LeftButton, {}, w.table()->visualRect(w.table()->currentIndex()).center());
        EXPECT_EQ(shown(w.panes().snap()), w.colourOf(w.selected()));
    }
}

TEST(PaneWiring, TheCycleTimerStepsTheScreenshotTabThroughTheScreens)
{
    PaneWindows w(false, [](SettingsStore &s) {
        s.writeText("kestruneui", "cycle", "1");
        s.writeText("kestruneui", "cyclesnaps", "0");
        s.writeText("kestruneui", "cycletime", "1");
    });
    QTimer *timer = w.h.state().cycleTimer();
    ASSERT_TRUE(timer->isActive());
    const std::string game = w.selected();
    fs::create_directories(w.h.dir / "flyers");
    test::writeFile(w.h.dir / "flyers" / (game + ".png"), pngBytes(Qt::blue));
    w.h.main().PageControl1->setCurrentIndex(0);
    EXPECT_EQ(timer->interval(), 1000);
    // As after a selection: the cycling starts again at the cabinet.
    emit w.h.gameList()->selectedRowChanged(0);
    EXPECT_EQ(w.panes().cyclePosition(), 1);
    std::vector<QColor> seen;
    QSignalSpy ticks(timer, &QTimer::timeout);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(ticks.wait(5000));
        seen.push_back(shown(w.panes().snap()));
    }
    const QColor own = w.colourOf(game);
    EXPECT_EQ(seen, (std::vector<QColor>{Qt::blue, own, Qt::blue, own}));
    // Another tab: the ticks change nothing.
    w.h.main().PageControl1->setCurrentIndex(2);
    const QImage before = w.panes().snap()->picture();
    ASSERT_TRUE(ticks.wait(5000));
    EXPECT_EQ(w.panes().snap()->picture(), before);
}

// The logo stands in for missing artwork at its own size at most, in fit mode on a big screen,
// in the combined pane and on the Movie tab; a small pane still gets it reduced to fit.
TEST(PaneWiring, TheLogoIsNeverEnlarged)
{
    // No game has a screenshot in the folder used.
    PaneWindows w(false, [](SettingsStore &s) {
        s.writeText("kestruneui", "stretch", "1");
        s.writeText("mame", "snapdir", "/nonexistent");
    });
    w.h.main().resize(1900, 1050);
    QCoreApplication::processEvents();
    for (const bool combined : {false, true}) {
        SCOPED_TRACE(combined ? "combined" : "tabs");
        if (combined != w.h.windows->paneTabs->combined())
            w.h.main().actShowTabs->trigger();
        QCoreApplication::processEvents();
        ImagePane *snap = w.panes().snap();
        ASSERT_TRUE(snap->stretch());
        ASSERT_GT(snap->width(), 400);
        EXPECT_EQ(snap->picture(), w.panes().mamelogo()->picture());
        const DrawRect drawn = snap->drawnRect();
        EXPECT_EQ(drawn.width, 400);
        EXPECT_EQ(drawn.height, 76);
    }
    w.panes().ShowStaticPicture();
    w.panes().mng()->resize(1200, 800);
    w.panes().mng()->setStretch(true);
    EXPECT_EQ(w.panes().mng()->drawnRect().size(), QSize(400, 76));
    // A pane narrower than the logo shows it whole, reduced.
    ImagePane *snap = w.panes().snap();
    snap->resize(200, 300);
    EXPECT_EQ(snap->drawnRect().width, 200);
    // A real screenshot fills the pane as before.
    QImage shot(320, 240, QImage::Format_RGB32);
    shot.fill(Qt::red);
    snap->setPicture(shot);
    snap->resize(960, 720);
    EXPECT_FALSE(snap->showsPlaceholder());
    EXPECT_GT(snap->drawnRect().width, 400);
}

} // namespace
} // namespace kestrune
