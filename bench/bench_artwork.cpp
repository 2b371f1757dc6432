// The Screenshot tab's row change: the picture of the newly selected game taken out of a
// snapshot archive of 40,000 entries (or read from a snapshot folder), decoded, resampled into
// a 400 × 475 pane and painted; and opening that archive at start.
//
// The archive holds 320 × 240 and 640 × 480 PNGs, half of each, drawn like game screens (tiles,
// sprites, a score line on black); it is generated once into KESTRUNE_BENCH_DIR (default
// /tmp/kestrune-bench-artwork) and reused by later runs.

#include "core/media/artworkarchives.h"
#include "core/media/artworklookup.h"
#include "gui/media/artworklookahead.h"
#include "gui/media/imagepane.h"
#include "gui/media/paneareacontroller.h"
#include "support/zipwriter.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <iostream>

namespace kestrune {
namespace {

namespace fs = std::filesystem;

constexpr int kEntries = 40'000;
constexpr int kVariants = 16; // distinct pictures per size, spread over the entries
constexpr int kFolderGames = 400;

fs::path benchDir()
{
    const char *env = std::getenv("KESTRUNE_BENCH_DIR");
    return env ? fs::path(env) : fs::path("/tmp/kestrune-bench-artwork");
}

std::string gameName(int entry)
{
    return "game" + std::to_string(entry);
}

// A picture like an arcade screen: a tiled playfield, a few dozen sprites and a score line.
std::string screenPng(QSize size, int variant)
{
    QRandomGenerator random(static_cast<quint32>(variant * 7919 + size.width()));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    const int tile = size.width() / 20;
    for (int y = tile * 2; y < size.height(); y += tile) {
        for (int x = 0; x < size.width(); x += tile) {
            if (random.bounded(3) == 0)
                painter.fillRect(x, y, tile - 1, tile - 1, QColor::fromHsv(random.bounded(360), 200, 160));
        }
    }
    for (int i = 0; i < 40; ++i) {
        const QColor colour = QColor::fromHsv(random.bounded(360), 255, 255);
        painter.setBrush(colour);
        painter.setPen(colour.darker());
        painter.drawEllipse(random.bounded(size.width()), random.bounded(size.height()), tile, tile);
    }
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("Monospace"), tile / 2));
    painter.drawText(4, tile, QStringLiteral("1UP %1   HIGH SCORE %2").arg(random.bounded(99999)).arg(random.bounded(999999)));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

struct Data
{
    fs::path archiveFolder;
    fs::path folder;
    std::uint64_t archiveBytes = 0;
};

const Data &data()
{
    static const Data d = [] {
        Data out;
        out.archiveFolder = benchDir() / "archive";
        out.folder = benchDir() / "folder";
        const fs::path zip = out.archiveFolder / "snap.zip";
        const fs::path done = benchDir() / "complete";
        if (!fs::exists(done)) {
            fs::create_directories(out.archiveFolder);
            fs::create_directories(out.folder);
            std::vector<std::string> pictures[2];
            for (int v = 0; v < kVariants; ++v) {
                pictures[0].push_back(screenPng(QSize(320, 240), v));
                pictures[1].push_back(screenPng(QSize(640, 480), v));
            }
            std::vector<test::ZipEntry> entries;
            entries.reserve(kEntries);
            for (int i = 0; i < kEntries; ++i)
                entries.push_back({gameName(i) + ".png", pictures[i % 2][static_cast<std::size_t>((i / 2) % kVariants)]});
            test::writeZip(zip, entries);
            for (int i = 0; i < kFolderGames; ++i) {
                std::FILE *f = std::fopen((out.folder / (gameName(i) + ".png")).c_str(), "wb");
                const std::string &bytes = entries[static_cast<std::size_t>(i)].data;
                std::fwrite(bytes.data(), 1, bytes.size(), f);
                std::fclose(f);
            }
            std::FILE *f = std::fopen(done.c_str(), "wb");
            std::fclose(f);
        }
        out.archiveBytes = fs::file_size(zip);
        return out;
    }();
    return d;
}

void BM_OpenSnapshotArchive(benchmark::State &state)
{
    const Data &d = data();
    ArtworkArchives archives;
    for (auto _ : state) {
        // Closing the previous one is not part of a start.
        state.PauseTiming();
        archives.closeAll();
        state.ResumeTiming();
        archives.open(ArtworkKind::Snap, d.archiveFolder);
        if (!archives.available(ArtworkKind::Snap))
            state.SkipWithError("the archive did not open");
        benchmark::DoNotOptimize(archives.findPicture(ArtworkKind::Snap, "game39999.png"));
    }
    state.counters["entries"] = static_cast<double>(archives.archive(ArtworkKind::Snap).entryCount());
    state.counters["MB"] = static_cast<double>(d.archiveBytes) / 1e6;
}
BENCHMARK(BM_OpenSnapshotArchive)->Unit(benchmark::kMillisecond);

// The pane area on its own tab widget, the Screenshot pane at 400 × 475.
struct Panes
{
    explicit Panes(bool archiveMode)
    {
        for (int i = 0; i < 8; ++i)
            pages.addTab(new QWidget, QString::number(i));
        if (archiveMode)
            archives.open(ArtworkKind::Snap, data().archiveFolder);
        PaneAreaController::Sources sources;
        sources.selectedGame = [this]() -> const Tgameinfo * { return &game; };
        sources.folder = [](ArtworkKind) { return data().folder; };
        sources.archives = &archives;
        controller = std::make_unique<PaneAreaController>(&pages, nullptr, std::move(sources));
        controller->snap()->resize(400, 475);
        target = QImage(400, 475, QImage::Format_ARGB32_Premultiplied);
    }
    void paint() { controller->snap()->render(&target); }

    QTabWidget pages;
    ArtworkArchives archives;
    Tgameinfo game;
    std::unique_ptr<PaneAreaController> controller;
    QImage target;
};

const char *kernelName(int kernel)
{
    static const char *names[] = {"lanczos", "box", "mitchell", "linear", "spline"};
    return names[kernel];
}

// One row change on the Screenshot tab and the first paint after it. Arguments: the archive (1)
// or the folder (0), the picture's width (320 or 640), the kernel (0–4).
void BM_ScreenshotRowChange(benchmark::State &state)
{
    const bool archiveMode = state.range(0) == 1;
    const int parity = state.range(1) == 320 ? 0 : 1;
    Panes panes(archiveMode);
    panes.controller->ApplyResamplingFilter(state.range(2));
    int row = parity;
    const int rows = archiveMode ? kEntries : kFolderGames;
    for (auto _ : state) {
        panes.game.romname = gameName(row);
        row = (row + 2) % rows;
        panes.controller->RefreshPanes();
        panes.paint();
    }
    if (panes.controller->snap()->picture().width() != state.range(1))
        state.SkipWithError("the picture did not load");
    state.SetLabel(std::string(archiveMode ? "archive " : "folder ") + kernelName(static_cast<int>(state.range(2))));
    state.counters["resamples"] = panes.controller->snap()->resampleCount();
}
BENCHMARK(BM_ScreenshotRowChange)
    ->ArgsProduct({{1, 0}, {320, 640}, {0, 1, 2, 3, 4}})
    ->ArgNames({"archive", "width", "kernel"})
    ->Unit(benchmark::kMillisecond);

// Scrolling down the list one row every 16 ms on the Screenshot tab, the 640 × 480 pictures
// coming out of the archive, with the look-ahead preparing the rows around the selection: the
// time from the selection change to the picture painted. Argument: the kernel.
void BM_RowChangeWhileScrolling(benchmark::State &state)
{
    Panes panes(true);
    panes.controller->ApplyResamplingFilter(state.range(0));
    // The list: every odd entry of the archive holds a 640 × 480 picture.
    std::vector<Tgameinfo> rows(kEntries / 2);
    for (int i = 0; i < kEntries / 2; ++i)
        rows[static_cast<std::size_t>(i)].romname = gameName(2 * i + 1);
    panes.controller->gameAtRow = [&rows](int row) -> const Tgameinfo * {
        return row >= 0 && row < static_cast<int>(rows.size()) ? &rows[static_cast<std::size_t>(row)] : nullptr;
    };
    // The list rests on its first row for a moment before the scrolling starts, as it does
    // before a player holds an arrow key down.
    int row = 0;
    panes.game = rows[0];
    panes.controller->followSelection(0);
    panes.controller->RefreshPanes();
    panes.paint();
    const auto rest = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - rest < std::chrono::milliseconds(200))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    row = 1;
    int fromCache = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        panes.game = rows[static_cast<std::size_t>(row)];
        panes.controller->followSelection(row);
        const int resamples = panes.controller->snap()->resampleCount();
        panes.controller->RefreshPanes();
        panes.paint();
        const auto painted = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(painted - start).count());
        fromCache += panes.controller->snap()->resampleCount() == resamples;
        row = (row + 1) % static_cast<int>(rows.size());
        while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(16))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    if (panes.controller->snap()->picture().width() != 640)
        state.SkipWithError("the picture did not load");
    state.SetLabel(kernelName(static_cast<int>(state.range(0))));
    state.counters["prepared"] = benchmark::Counter(fromCache, benchmark::Counter::kAvgIterations);
    state.counters["cacheMB"] = static_cast<double>(panes.controller->lookahead().peakBytes()) / (1 << 20);
}
// A fixed number of rows: the time counted is the row change's, the 16 ms between them are not.
BENCHMARK(BM_RowChangeWhileScrolling)
    ->DenseRange(0, 4)
    ->ArgName("kernel")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(100);

// The parts of one archive row change for a 640 × 480 picture: extraction, decoding,
// resampling (first paint) and a repaint that only copies the kept result.
void BM_RowChangeParts(benchmark::State &state)
{
    Panes panes(true);
    const auto part = state.range(0);
    int row = 1;
    ImagePane *snap = panes.controller->snap();
    for (auto _ : state) {
        const std::vector<std::string> names{gameName(row) + ".png"};
        row = (row + 2) % kEntries;
        if (part == 0) {
            benchmark::DoNotOptimize(panes.archives.extractPicture(ArtworkKind::Snap, names));
        } else if (part == 1) {
            state.PauseTiming();
            panes.archives.extractPicture(ArtworkKind::Snap, names);
            state.ResumeTiming();
            benchmark::DoNotOptimize(snap->loadPng(panes.archives.buffer()));
        } else if (part == 2) {
            state.PauseTiming();
            panes.archives.extractPicture(ArtworkKind::Snap, names);
            snap->loadPng(panes.archives.buffer());
            state.ResumeTiming();
            panes.paint();
        } else {
            panes.paint();
        }
    }
    static const char *labels[] = {"extract", "decode", "resample and paint", "repaint"};
    state.SetLabel(labels[part]);
}
BENCHMARK(BM_RowChangeParts)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The resampler alone: a 640 × 480 picture into the 400 × 300 that a 400 × 475 pane shows of
// it, and a 320 × 240 one enlarged to the same size, with each kernel.
void BM_Resample(benchmark::State &state)
{
    const QSize size = state.range(0) == 320 ? QSize(320, 240) : QSize(640, 480);
    const QImage picture = QImage::fromData(QByteArray::fromStdString(screenPng(size, 3)), "PNG")
                               .convertToFormat(QImage::Format_RGB32);
    QImage out(400, 300, QImage::Format_RGB32);
    const auto kernel = static_cast<ResampleKernel>(state.range(1));
    for (auto _ : state) {
        Resample(RgbaConstView{picture.constBits(), picture.width(), picture.height(), picture.bytesPerLine()},
                 RgbaView{out.bits(), out.width(), out.height(), out.bytesPerLine()}, ResampleTarget{400, 300, 0, 0},
                 kernel, false);
        benchmark::DoNotOptimize(out.constBits());
    }
    state.SetLabel(kernelName(static_cast<int>(state.range(1))));
}
BENCHMARK(BM_Resample)->ArgsProduct({{320, 640}, {0, 1, 2, 3, 4}})->ArgNames({"width", "kernel"})->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kestrune

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
