#include "core/media/artworklookup.h"
#include "gui/media/artworklookahead.h"
#include "gui/media/imagepane.h"
#include "gui/media/paneareacontroller.h"

#include "support/panepictures.h"
#include "support/tempdir.h"
#include "support/zipwriter.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace kestrune {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::writeFile;
using test::ZipEntry;
using test::pngBytes;
using test::shown;

// One pane area on its own tab widget over a list of rows, looking ahead in them or not.
struct Area
{
    Area(const fs::path &dir, ArtworkArchives &archives, const std::vector<Tgameinfo> *rows, bool lookAhead = true)
        : rows(rows)
    {
        for (int i = 0; i < 8; ++i)
            pages.addTab(new QWidget, QString::number(i));
        pages.resize(500, 600);
        PaneAreaController::Sources sources;
        sources.selectedGame = [this]() -> const Tgameinfo * { return row >= 0 ? &(*this->rows)[std::size_t(row)] : nullptr; };
        sources.folder = [dir](ArtworkKind) { return dir / "snap"; };
        sources.archives = &archives;
        panes = std::make_unique<PaneAreaController>(&pages, nullptr, std::move(sources));
        // Laid out as on screen, so that the pane has the size it is painted at.
        pages.show();
        QApplication::processEvents();
        if (lookAhead) {
            panes->gameAtRow = [this](int r) -> const Tgameinfo * {
                return r >= 0 && r < int(this->rows->size()) ? &(*this->rows)[std::size_t(r)] : nullptr;
            };
        }
    }
    // The row selected and its pane brought up to date, as a key release does.
    void choose(int r)
    {
        row = r;
        panes->followSelection(r);
        panes->RefreshPanes();
    }
    // The look-ahead plans once the events at hand are done; then its work is waited for.
    void prepareAhead()
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !panes->lookaheadPlanPending(); }, 5000));
        panes->lookahead().waitForIdle();
    }

    const std::vector<Tgameinfo> *rows;
    int row = -1;
    QTabWidget pages;
    std::unique_ptr<PaneAreaController> panes;
};

Tgameinfo game(const std::string &romname, const std::string &cloneof = {})
{
    Tgameinfo g;
    g.romname = romname;
    g.cloneof = cloneof;
    return g;
}

// Whatever the look-ahead prepared, each row shows what the pane's own look-up shows: the same
// candidates in the same order, a clone's parent, the logo, an undecodable archive entry that
// keeps the previous picture; and a file changed after its picture was prepared is read again.
TEST(ArtworkLookahead, APicturePreparedAheadIsTheOneTheRulesPick)
{
    for (const bool archive : {false, true}) {
        SCOPED_TRACE(archive ? "snap.zip" : "snap folder");
        TempDir dir;
        fs::create_directories(dir / "snap" / "own");
        ArtworkArchives archives;
        if (archive) {
            test::writeZip(dir / "snap" / "snap.zip",
                           {{"own.png", pngBytes(Qt::red)}, {"parent.png", pngBytes(Qt::blue)},
                            {"bad.png", "not a picture"}, {"other.png", pngBytes(Qt::yellow)}});
            archives.open(ArtworkKind::Snap, dir / "snap");
            ASSERT_TRUE(archives.available(ArtworkKind::Snap));
        } else {
            writeFile(dir / "snap" / "own" / "0000.png", pngBytes(Qt::red));
            writeFile(dir / "snap" / "own.png", pngBytes(Qt::green));
            writeFile(dir / "snap" / "parent.png", pngBytes(Qt::blue));
            writeFile(dir / "snap" / "bad.png", "not a picture");
            writeFile(dir / "snap" / "other.png", pngBytes(Qt::yellow));
        }
        // A clone of a parent with a picture; a clone whose own picture does not decode
        // (the folder passes on to the parent, the archive keeps what the pane showed); a game
        // with nothing; a game with its own picture, twice so the second is a prepared one.
        const std::vector<Tgameinfo> rows = {game("other"), game("clone", "parent"), game("bad", "parent"),
                                             game("none"), game("own"), game("other")};
        Area ahead(dir.path(), archives, &rows);
        Area plain(dir.path(), archives, &rows, false);
        const QColor logo = shown(ahead.panes->mamelogo());

        ahead.choose(0);
        plain.choose(0);
        ahead.prepareAhead();
        EXPECT_GE(ahead.panes->lookahead().cachedCount(), 4u) << "the rows ahead are prepared";
        for (int r = 1; r < int(rows.size()); ++r) {
            const int resamples = ahead.panes->snap()->resampleCount();
            ahead.choose(r);
            plain.choose(r);
            EXPECT_EQ(shown(ahead.panes->snap()), shown(plain.panes->snap())) << rows[std::size_t(r)].romname;
            ahead.panes->snap()->grab();
            if (shown(ahead.panes->snap()) != logo && rows[std::size_t(r)].romname != "bad") {
                EXPECT_EQ(ahead.panes->snap()->resampleCount(), resamples) << "a ready picture is only swapped in";
            }
            ahead.prepareAhead();
        }
        EXPECT_EQ(shown(plain.panes->snap()), QColor(Qt::yellow));

        // The files change after the pictures were prepared: what is shown is what they hold
        // now (or, for an archive changed under the pane, what the pane's own look-up gives).
        ahead.choose(0);
        plain.choose(0);
        ahead.prepareAhead();
        if (archive)
            test::writeZip(dir / "snap" / "snap.zip", {{"parent.png", pngBytes(Qt::magenta, QSize(40, 30))}});
        else
            writeFile(dir / "snap" / "parent.png", pngBytes(Qt::magenta, QSize(40, 30)));
        ahead.choose(1);
        plain.choose(1);
        EXPECT_EQ(shown(ahead.panes->snap()), shown(plain.panes->snap()));
        if (!archive) {
            EXPECT_EQ(shown(ahead.panes->snap()), QColor(Qt::magenta)) << "never the picture of the old file";
        }
    }
}

// Scrolling through 40,000 rows (every one a clone whose picture is its parent's large one, so
// that each row is a picture of its own in the cache) never holds more than the bound, and the
// bound is reached: older pictures make room for newer ones.
TEST(ArtworkLookahead, TheCacheStaysWithinItsBoundWhileScrolling40000Rows)
{
    TempDir dir;
    fs::create_directories(dir / "snap");
    std::vector<ZipEntry> entries;
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::cyan};
    for (int p = 0; p < 4; ++p)
        entries.push_back({"parent" + std::to_string(p) + ".png", pngBytes(colours[p], QSize(1024, 768))});
    test::writeZip(dir / "snap" / "snap.zip", entries);
    ArtworkArchives archives;
    archives.open(ArtworkKind::Snap, dir / "snap");
    ASSERT_TRUE(archives.available(ArtworkKind::Snap));
    std::vector<Tgameinfo> rows;
    for (int r = 0; r < 40000; ++r)
        rows.push_back(game("clone" + std::to_string(r), "parent" + std::to_string(r % 4)));
    Area area(dir.path(), archives, &rows);
    ArtworkLookahead &lookahead = area.panes->lookahead();

    std::size_t most = 0;
    for (int r = 0; r < int(rows.size()); ++r) {
        // Held down: the selection moves, the pane waits for the key's release.
        area.row = r;
        area.panes->followSelection(r);
        if (r % 500 == 0) {
            area.prepareAhead();
            EXPECT_LE(lookahead.cachedBytes(), ArtworkLookahead::kMaxBytes) << r;
            most = std::max(most, lookahead.cachedBytes());
        }
    }
    area.prepareAhead();
    EXPECT_LE(lookahead.peakBytes(), ArtworkLookahead::kMaxBytes);
    EXPECT_GT(most, ArtworkLookahead::kMaxBytes / 2) << "the pictures filled the cache";
    // Scrolling back up: the row below (behind the new direction) is still there or made again.
    area.choose(39998);
    EXPECT_EQ(shown(area.panes->snap()), colours[39998 % 4]);
}

} // namespace
} // namespace kestrune
