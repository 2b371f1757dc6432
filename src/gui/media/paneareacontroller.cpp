/*
 * Decides what the picture, history and movie tabs show for the selected game. A refresh serves
 * the current tab only: a picture tab takes a picture prepared ahead if there is one, otherwise
 * reads the archive or the folder, with the logo where nothing is found. Picture refreshes and
 * selection changes also start a timer that plans the look-ahead for the rows around the selected
 * one. Two movie playbacks, one on the movie tab and one in the screenshot's place, get the same
 * sound settings. While archives are opening, a picture refresh is put off until they are open.
 */
#include "gui/media/paneareacontroller.h"

#include "core/media/artworkgeometry.h"
#include "core/media/artworklookup.h"
#include "core/media/movielookup.h"
#include "core/media/resampler.h"
#include "gui/frame/imageset.h"
#include "gui/frame/mainframe.h"
#include "gui/frame/runstate.h"
#include "gui/frame/startupsequence.h"
#include "gui/frame/textcodec.h"
#include "gui/media/artworklookahead.h"
#include "gui/media/imagepane.h"
#include "gui/media/movieplayback.h"
#include "gui/media/moviepane.h"
#include "gui/media/pagelayout.h"
#include "gui/media/videoplayer.h"

#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kestrune {

namespace {

struct PaneInfo
{
    ArtworkKind kind;
    int tab;
    const char *objectName;
};
// The tab numbers are page indexes in the tab widget, so reordering the pages means changing them
// here. Tabs 1 and 7 have no entry because they hold the history and the movie.
constexpr PaneInfo kPanes[] = {
    {ArtworkKind::Snap, 0, "snap"},          {ArtworkKind::Flyers, 2, "flyer"},
    {ArtworkKind::Cabinets, 3, "cabinet"},   {ArtworkKind::Marquees, 4, "marquee"},
    {ArtworkKind::ControlPanel, 5, "controlpanel"}, {ArtworkKind::Titles, 6, "title"},
};
constexpr int kMovieTab = 7;
constexpr int kHistoryTab = 1;
constexpr int kFirstPlanDelayMs = 150;
constexpr int kScreenshotVideoDelayMs = 200;
constexpr int kStatusMessageMs = 10000;

} // namespace

// The order of construction matters: the logo is needed by every pane that starts with it as
// placeholder, and the snap pane must be in its layout before the video pane can be inserted after
// it.
PaneAreaController::PaneAreaController(QTabWidget *pages, QTimer *timer, Sources sources, QObject *parent)
    : QObject(parent)
    , m_pages(pages)
    , m_timer(timer)
    , m_sources(std::move(sources))
    , m_lookahead(std::make_unique<ArtworkLookahead>())
{
    m_planTimer = new QTimer(this);
    m_planTimer->setSingleShot(true);
    connect(m_planTimer, &QTimer::timeout, this, &PaneAreaController::wantRowsAround);
    const QImage logo = logoPixmap().toImage();
    // This pane is hidden at once; it holds the logo, which ShowPlaceholder() reads back through
    // picture().
    m_logo = new ImagePane(pages);
    m_logo->setObjectName(QStringLiteral("mamelogo"));
    m_logo->setPicture(logo);
    m_logo->hide();
    m_staticPicture = logo;

    for (const PaneInfo &info : kPanes) {
        auto *pane = new ImagePane(pages->widget(info.tab));
        pane->setObjectName(QString::fromLatin1(info.objectName));
        pane->setPlaceholder(logo);
        // The pane comes first on its page: the screenshot page may hold the text shown below it.
        if (QVBoxLayout *layout = PageLayout(pages->widget(info.tab)))
            layout->insertWidget(0, pane, 1);
        // Stored by kind, not by tab or table position, so pane() can index with the kind
        // directly. A kind without an entry in kPanes gets no pane here.
        m_panes[static_cast<std::size_t>(info.kind)] = pane;
    }
    connect(snap(), &ImagePane::mouseEntered, this, &PaneAreaController::snapMouseEnter);

    m_movie = new MoviePane(pages->widget(kMovieTab));
    m_movie->setObjectName(QStringLiteral("mng"));
    if (QVBoxLayout *layout = PageLayout(pages->widget(kMovieTab)))
        layout->insertWidget(0, m_movie, 1);
    m_movie->showStill(m_staticPicture);
    m_moviePlayback = new MoviePlayback(m_movie, this);

    // The video in the screenshot's place: a movie pane of its own below the screenshot, shown
    // instead of it from the video's first frame on; it always fits the pane.
    m_snapVideo = new MoviePane(pages->widget(0));
    m_snapVideo->setObjectName(QStringLiteral("snapvideo"));
    m_snapVideo->hide();
    if (QVBoxLayout *layout = PageLayout(pages->widget(0)))
        layout->insertWidget(layout->indexOf(snap()) + 1, m_snapVideo, 1);
    m_snapPlayback = new MoviePlayback(m_snapVideo, this);
    connect(m_snapPlayback, &MoviePlayback::videoStarted, this, [this] { showScreenshotVideo(true); });
    // Brings the screenshot back when no candidate plays, also when a video breaks off after it
    // had already taken the screenshot's place.
    connect(m_snapPlayback, &MoviePlayback::nothingPlayed, this, [this] { showScreenshotVideo(false); });
    m_snapVideoTimer = new QTimer(this);
    m_snapVideoTimer->setSingleShot(true);
    m_snapVideoTimer->setInterval(kScreenshotVideoDelayMs);
    connect(m_snapVideoTimer, &QTimer::timeout, this, &PaneAreaController::startScreenshotVideo);
    for (MoviePlayback *playback : {m_moviePlayback, m_snapPlayback})
        connect(playback, &MoviePlayback::formatUnplayable, this, &PaneAreaController::reportUnplayable);

    // Leaving the Movie tab stops its video: it would take the processor for nothing.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab != kMovieTab)
            m_moviePlayback->stopVideo(m_staticPicture);
    });
    // Qt calls slots in the order they were connected, so the movie tab's video has been stopped
    // before the new page is refreshed.
    connect(m_pages, &QTabWidget::currentChanged, this, &PaneAreaController::RefreshPanes);
    if (m_timer)
        connect(m_timer, &QTimer::timeout, this, &PaneAreaController::Timer1Timer);
}

PaneAreaController::PaneAreaController(RunState &state, MainFrame &frame, StartupSequence &sequence)
    : PaneAreaController(frame.PageControl1, state.cycleTimer(), sourcesOf(state), frame.PageControl1)
{
    connect(&state, &RunState::artworkOpened, this, &PaneAreaController::archivesOpened);
    // The preferences are applied when the start-up sequence reaches this step, not during
    // construction. ScalingMoment::Start makes both the zoom and the mode reach the panes,
    // whatever the stretch setting is.
    sequence.add(StartupSequence::Show::PaneSettings, [this, &state] {
        const Preferences &p = state.preferences();
        ApplyResamplingFilter(p.stretchFilter);
        ApplyArtworkScaling(p.stretch, p.scale, ScalingMoment::Start);
    });
    // The status bar is the context object, so the connection ends with it and the lambda is not
    // called after the bar is gone.
    connect(this, &PaneAreaController::statusMessage, frame.Statusbalk,
            [&frame](const QString &text) { frame.Statusbalk->showMessage(text, kStatusMessageMs); });
}

PaneAreaController::Sources PaneAreaController::sourcesOf(RunState &state)
{
    // The callbacks hold a reference to state and read it at each call: a changed folder or
    // setting counts from the next use on, and state has to outlive the controller.
    Sources sources;
    sources.selectedGame = [&state]() -> const Tgameinfo * { return state.selectedGame(); };
    sources.folder = [&state](ArtworkKind kind) {
        const Preferences &p = state.preferences();
        const std::string *folder = nullptr;
        switch (kind) {
        case ArtworkKind::Snap: folder = &p.snapdir; break;
        case ArtworkKind::Flyers: folder = &p.flyerdir; break;
        case ArtworkKind::Cabinets: folder = &p.cabinetdir; break;
        case ArtworkKind::Marquees: folder = &p.marqueedir; break;
        case ArtworkKind::ControlPanel: folder = &p.controldir; break;
        case ArtworkKind::Titles: folder = &p.titledir; break;
        default: break;
        }
        // A kind without a picture folder of its own gives an empty path.
        return folder ? std::filesystem::path(*folder) : std::filesystem::path();
    };
    sources.movieFolder = [&state] { return std::filesystem::path(state.preferences().mngdir); };
    sources.videoFolder = [&state] {
        const std::string &folder = state.preferences().videodir;
        // The default folder name is appended without a separator, so frontDir() has to end with
        // one: "/games/" gives "/games/videosnaps".
        return std::filesystem::path(folder.empty() ? encodeText(state.frontDir()) + "videosnaps" : folder);
    };
    sources.videoSound = [&state] { return state.preferences().videoSound; };
    sources.videoVolume = [&state] { return state.preferences().videoVolume; };
    sources.cycleSnapshots = [&state] { return state.preferences().cycleSnaps; };
    sources.mouseOverCycling = [&state] { return state.preferences().moveOver; };
    sources.archives = &state.artwork();
    sources.archivesOpening = [&state] { return state.artworkOpening(); };
    return sources;
}

PaneAreaController::~PaneAreaController() = default;

ImagePane *PaneAreaController::pane(ArtworkKind kind) const
{
    // Neither value stands for a picture pane, so callers that may pass them have to expect null.
    if (kind == ArtworkKind::Icons || kind == ArtworkKind::Count)
        return nullptr;
    return m_panes[static_cast<std::size_t>(kind)];
}

void PaneAreaController::RefreshPanes()
{
    const Tgameinfo *game = m_sources.selectedGame ? m_sources.selectedGame() : nullptr;
    if (!game)
        return;
    const int tab = m_pages->currentIndex();
    if (const auto kind = PictureKindOfTab(tab)) {
        // Whether the archive or the folder supplies the picture is settled only once the archives
        // are open. The request is remembered as a flag, not with its game or tab:
        // archivesOpened() refreshes whatever is selected by then. Until that happens
        // panesRefreshed is not emitted.
        if (archivesOpening()) {
            m_refreshWhenOpened = true;
            return;
        }
        if (m_sources.archives && m_sources.archives->available(*kind))
            ShowArchiveArtwork(*kind);
        else
            ShowFolderArtwork(*kind);
        // Another tab may be shown now: its neighbours are the ones wanted.
        planLookahead();
        if (tab == 0) {
            if (videoInScreenshot && videoInScreenshot()) {
                // Starting a running timer begins its 200 ms anew. With rows selected 50 ms apart,
                // no new video is looked up until the selection has rested for the full interval.
                m_snapVideoTimer->start();
            } else {
                m_snapVideoTimer->stop();
                m_snapPlayback->stop(QImage());
                showScreenshotVideo(false);
            }
        }
    } else if (tab == kHistoryTab) {
        if (showHistory)
            showHistory();
    } else if (tab == kMovieTab) {
        ShowMovie();
    }
    emit panesRefreshed();
}

bool PaneAreaController::loadFromFolder(ImagePane *target, const std::vector<std::filesystem::path> &candidates)
{
    // A missing file and one that does not decode both pass on to the next candidate.
    for (const std::filesystem::path &file : candidates) {
        if (target->loadPngFile(file))
            return true;
    }
    return false;
}

void PaneAreaController::ShowFolderArtwork(ArtworkKind kind)
{
    ImagePane *target = pane(kind);
    const Tgameinfo *game = m_sources.selectedGame ? m_sources.selectedGame() : nullptr;
    if (!target || !game)
        return;
    // A true result means the request is fully dealt with, even if the pane was left alone, so
    // nothing is read from disk here.
    if (showPrepared(kind, *game, target))
        return;
    const std::filesystem::path folder = m_sources.folder ? m_sources.folder(kind) : std::filesystem::path();
    if (!loadFromFolder(target, FolderCandidates(kind, folder, game->romname, game->cloneof)))
        ShowPlaceholder(target);
}

void PaneAreaController::ShowArchiveArtwork(ArtworkKind kind)
{
    ImagePane *target = pane(kind);
    const Tgameinfo *game = m_sources.selectedGame ? m_sources.selectedGame() : nullptr;
    if (!target || !game || !m_sources.archives)
        return;
    if (showPrepared(kind, *game, target))
        return;
    // A successful extraction leaves its bytes in buffer(), which the decoding below reads, so no
    // other extraction may come between the two.
    if (!m_sources.archives->extractPicture(kind, ArchiveCandidates(game->romname, game->cloneof))) {
        ShowPlaceholder(target);
        return;
    }
    // An entry that is there but does not decode leaves the pane's picture, and the parent's
    // entry is not tried.
    target->loadPng(m_sources.archives->buffer());
}

void PaneAreaController::ShowPlaceholder(ImagePane *target)
{
    if (target)
        target->setPlaceholder(m_logo->picture());
}

// The title pane is not in this list and keeps its picture, whereas showNothing() goes through all
// of m_panes.
void PaneAreaController::showListModePlaceholders()
{
    for (const ArtworkKind kind : {ArtworkKind::Snap, ArtworkKind::Flyers, ArtworkKind::Marquees, ArtworkKind::Cabinets,
                                   ArtworkKind::ControlPanel})
        ShowPlaceholder(pane(kind));
}

void PaneAreaController::showNothing()
{
    // Slots without a pane need no check here, since ShowPlaceholder() ignores null.
    for (ImagePane *p : m_panes)
        ShowPlaceholder(p);
    ShowStaticPicture();
}

bool PaneAreaController::ApplyResamplingFilter(long long choice)
{
    // A choice that maps to no kernel leaves the panes with the one they have.
    const auto kernel = ResampleKernelFromChoice(choice);
    if (!kernel)
        return false;
    for (ImagePane *p : m_panes) {
        if (p)
            p->setKernel(*kernel);
    }
    m_logo->setKernel(*kernel);
    return true;
}

void PaneAreaController::ApplyArtworkScaling(bool stretch, long long scaleChoice, ScalingMoment moment, bool combinedPanes)
{
    const bool atStart = moment == ScalingMoment::Start;
    // At start both values are set. Later, with combinedPanes false, stretch off sets zoom and
    // mode, while stretch on sets the mode alone and keeps the old zoom. With combinedPanes true
    // the picture panes keep both, and only the movie pane follows stretch.
    const bool setZoom = atStart || (!stretch && !combinedPanes);
    const bool setMode = atStart || !combinedPanes;
    for (ImagePane *p : m_panes) {
        if (!p)
            continue;
        if (setZoom)
            p->setZoom(ZoomForScaleChoice(scaleChoice));
        if (setMode)
            p->setStretch(stretch);
    }
    m_movie->setStretch(stretch);
}

namespace {

// Planning ahead and collecting the result both build their request here, so the two describe a
// picture in the same way. The pane's size, scaling and kernel belong to it because the prepared
// picture is already resampled for them; a field filled on one side only would break the match.
ArtworkLookahead::Request lookupRequest(ArtworkKind kind, const Tgameinfo &game, const ImagePane &pane,
                                        const PaneAreaController::Sources &sources)
{
    ArtworkLookahead::Request request;
    request.kind = kind;
    request.fromArchive = sources.archives && sources.archives->available(kind);
    if (request.fromArchive) {
        request.source = sources.archives->path(kind);
        request.archiveStamp = sources.archives->openedStamp(kind);
    } else if (sources.folder) {
        request.source = sources.folder(kind);
    }
    request.romname = game.romname;
    request.cloneof = game.cloneof;
    request.paneSize = pane.size();
    request.stretch = pane.stretch();
    request.zoom = pane.zoom();
    request.kernel = pane.kernel();
    return request;
}

} // namespace

bool PaneAreaController::showPrepared(ArtworkKind kind, const Tgameinfo &game, ImagePane *target)
{
    const std::shared_ptr<const ArtworkLookahead::Prepared> prepared =
        m_lookahead->take(lookupRequest(kind, game, *target, m_sources));
    // With nothing prepared, the caller does its own look-up in the archive or the folder.
    if (!prepared)
        return false;
    using Outcome = ArtworkLookahead::Prepared::Outcome;
    switch (prepared->outcome) {
    case Outcome::Picture:
        target->setPrepared(prepared->picture, prepared->scaled, prepared->full, prepared->visible, prepared->kernel);
        break;
    case Outcome::Placeholder: ShowPlaceholder(target); break;
    // Leaves the pane untouched but still counts as handled. This corresponds to an archive entry
    // that does not decode in ShowArchiveArtwork(), where the old picture stays too.
    case Outcome::KeepPrevious: break;
    }
    return true;
}

void PaneAreaController::followSelection(int row)
{
    // Without a valid row the last row and direction are kept, and no new plan is started.
    if (row < 0)
        return;
    // Going from row 10 to 14 gives 1, from 14 to 9 gives -1. Selecting the same row again keeps
    // the direction, so a repeated refresh does not turn the look-ahead round.
    if (m_row >= 0 && row != m_row)
        m_direction = row > m_row ? 1 : -1;
    m_row = row;
    planLookahead();
}

void PaneAreaController::planLookahead()
{
    // Planned once the events at hand are done: the work for the rows ahead starts after the
    // paint the selection asked for, and a row change and its refresh plan once. The first plan
    // of the run waits a little longer: at start the window's first paint comes first, and
    // opening an archive a second time beside it would slow that paint down.
    if (!m_planTimer->isActive())
        m_planTimer->start(m_planned ? 0 : kFirstPlanDelayMs);
}

bool PaneAreaController::lookaheadPlanPending() const
{
    return m_planTimer->isActive();
}

void PaneAreaController::wantRowsAround()
{
    // Giving up here leaves m_planned as it was, so a first plan that met opening archives does
    // not use up the longer first delay. If a refresh was put off as well, archivesOpened() leads
    // to a new plan.
    if (!gameAtRow || m_row < 0 || archivesOpening())
        return;
    m_planned = true;
    const auto kind = PictureKindOfTab(m_pages->currentIndex());
    std::vector<ArtworkLookahead::Request> requests;
    if (kind) {
        // The selected row first (its key release may come before the look-up is done), then
        // three rows ahead and one behind.
        for (const int offset : {0, 1, 2, 3, -1}) {
            // At row 20 with direction -1 the rows asked for are 20, 19, 18, 17 and 21. Near the
            // ends the sum leaves the list, for example -1 at row 0 with direction 1, so gameAtRow
            // must accept such rows and give null for them.
            if (const Tgameinfo *game = gameAtRow(m_row + offset * m_direction))
                requests.push_back(lookupRequest(*kind, *game, *pane(*kind), m_sources));
        }
    }
    m_lookahead->want(requests);
}

bool PaneAreaController::archivesOpening() const
{
    // Without a callback the archives count as not opening, and nothing waits.
    return m_sources.archivesOpening && m_sources.archivesOpening();
}

void PaneAreaController::archivesOpened()
{
    if (!m_refreshWhenOpened)
        return;
    // Cleared before the refresh, because RefreshPanes() sets the flag again if archives are
    // opening once more.
    m_refreshWhenOpened = false;
    RefreshPanes();
}

void PaneAreaController::applyVideoSound()
{
    const bool sound = m_sources.videoSound && m_sources.videoSound();
    // Volume 100 applies when no callback supplies one; a missing sound callback means no sound.
    const int volume = m_sources.videoVolume ? m_sources.videoVolume() : 100;
    m_moviePlayback->player()->setSound(sound, volume);
    m_snapPlayback->player()->setSound(sound, volume);
}

void PaneAreaController::stopVideos()
{
    // An MNG on the movie tab plays on here; ShowStaticPicture() is the call that ends it too.
    m_moviePlayback->stopVideo(m_staticPicture);
    // A pending timer has to be stopped as well, or it would start a video shortly after this
    // call.
    m_snapVideoTimer->stop();
    m_snapPlayback->stop(QImage());
    showScreenshotVideo(false);
}

void PaneAreaController::startScreenshotVideo()
{
    const Tgameinfo *game = m_sources.selectedGame ? m_sources.selectedGame() : nullptr;
    // Checked again because the selection, the tab or the setting may have changed while the timer
    // ran.
    if (!game || m_pages->currentIndex() != 0 || !videoInScreenshot || !videoInScreenshot())
        return;
    applyVideoSound();
    const std::filesystem::path videos = m_sources.videoFolder ? m_sources.videoFolder() : std::filesystem::path();
    const std::filesystem::path movies = m_sources.movieFolder ? m_sources.movieFolder() : std::filesystem::path();
    // The still picture is null because this pane is hidden again when nothing plays, and the
    // screenshot returns in its place.
    m_snapPlayback->start(MovieCandidates(videos, movies, game->romname, game->cloneof, false), QImage());
}

void PaneAreaController::showScreenshotVideo(bool video)
{
    // Only one of the two takes the screenshot's place; the text below keeps its half.
    m_snapVideo->setVisible(video);
    snap()->setVisible(!video);
}

void PaneAreaController::reportUnplayable(const QString &format)
{
    // One message is given for the controller's whole life: after the first unplayable format,
    // other formats are passed over silently too.
    if (m_unplayableReported)
        return;
    m_unplayableReported = true;
    emit statusMessage(tr("Videos of type %1 cannot be played: no decoder for them is installed").arg(format));
}

void PaneAreaController::Timer1Timer()
{
    const Tgameinfo *game = m_sources.selectedGame ? m_sources.selectedGame() : nullptr;
    // The timer runs on whatever tab is open, so the tab is checked at each tick; cycling changes
    // only the screenshot page.
    if (!game || m_pages->currentIndex() != 0 || archivesOpening())
        return;
    if (m_sources.cycleSnapshots && m_sources.cycleSnapshots())
        CycleSnapshots();
    else
        CycleScreens();
}

void PaneAreaController::snapMouseEnter()
{
    if (archivesOpening())
        return;
    if (m_sources.mouseOverCycling && m_sources.mouseOverCycling())
        CycleScreens();
}

void PaneAreaController::CycleSnapshots()
{
    const Tgameinfo *game = m_sources.selectedGame ? m_sources.selectedGame() : nullptr;
    if (!game)
        return;
    // The numbered pictures live only in the folder, also when snap.zip is open.
    const std::filesystem::path folder = m_sources.folder ? m_sources.folder(ArtworkKind::Snap) : std::filesystem::path();
    // The position is shared with CycleScreens(), so switching between the two modes goes on from
    // the stored value. The step gets a file test and a display function as callbacks, and what it
    // returns is the starting point of the next tick.
    m_cyclePosition = CycleSnapshotsStep(
        m_cyclePosition, folder, game->romname, game->cloneof,
        [](const std::filesystem::path &file) {
            // The overload with an error code does not throw: a path that cannot be examined
            // counts as no file, and cycling goes on.
            std::error_code ec;
            return std::filesystem::is_regular_file(file, ec);
        },
        [this](const std::filesystem::path &file) { snap()->loadPngFile(file); });
}

void PaneAreaController::CycleScreens()
{
    const Tgameinfo *game = m_sources.selectedGame ? m_sources.selectedGame() : nullptr;
    if (!game)
        return;
    // Screens of every kind are drawn in the snap pane, so a flyer or a cabinet appears there
    // without touching its own tab's pane.
    ImagePane *target = snap();
    m_cyclePosition = CycleScreensStep(m_cyclePosition, [&](int screen, bool snapshotFirst) {
        const ArtworkKind kind = ScreenKind(screen);
        if (m_sources.archives && m_sources.archives->available(kind)) {
            if (!m_sources.archives->extractPicture(kind, ArchiveCandidates(game->romname, game->cloneof)))
                return ScreenTry::Missing;
            // Only the archive branch can report Undecodable, as it has a single entry to decode.
            // In the folder branch loadFromFolder() has already passed over files that do not
            // decode, so a failure there is reported as Missing.
            return target->loadPng(m_sources.archives->buffer()) ? ScreenTry::Shown : ScreenTry::Undecodable;
        }
        const std::filesystem::path folder = m_sources.folder ? m_sources.folder(kind) : std::filesystem::path();
        return loadFromFolder(target, ScreenCycleCandidates(screen, snapshotFirst, folder, game->romname, game->cloneof))
                   ? ScreenTry::Shown
                   : ScreenTry::Missing;
    });
}

void PaneAreaController::ShowMovie()
{
    const Tgameinfo *game = m_sources.selectedGame ? m_sources.selectedGame() : nullptr;
    if (!game) {
        m_moviePlayback->stop(m_staticPicture);
        return;
    }
    // The sound settings are read anew before each start, so a change in the preferences reaches
    // the player without a signal of its own.
    applyVideoSound();
    const std::filesystem::path videos = m_sources.videoFolder ? m_sources.videoFolder() : std::filesystem::path();
    const std::filesystem::path movies = m_sources.movieFolder ? m_sources.movieFolder() : std::filesystem::path();
    m_moviePlayback->start(MovieCandidates(videos, movies, game->romname, game->cloneof), m_staticPicture);
}

// Ends an MNG as well as both videos, and leaves the picture panes as they are.
void PaneAreaController::ShowStaticPicture()
{
    // Before a game starts: the emulator gets the processor and the sound device.
    m_moviePlayback->stop(m_staticPicture);
    m_snapVideoTimer->stop();
    m_snapPlayback->stop(QImage());
    showScreenshotVideo(false);
}

} // namespace kestrune
