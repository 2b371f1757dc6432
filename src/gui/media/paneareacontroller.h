#pragma once

#include "core/database/gameinfo.h"
#include "core/media/artworkarchives.h"

#include <QImage>
#include <QObject>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

class QTabWidget;
class QTimer;

namespace kestrune {

class ArtworkLookahead;
class ImagePane;
class MainFrame;
class MoviePane;
class MoviePlayback;
class RunState;
class StartupSequence;

// The pane area right of the game list (PageControl1): the six picture panes and the hidden
// logo pane, the movie pane, and what brings them up to date for the selected game — the
// folder and archive look-ups, the cycling of the Screenshot tab and the movie.
class PaneAreaController : public QObject
{
    Q_OBJECT

public:
    // Where the panes find what they show. Every value is asked for when it is needed, so a
    // folder or a switch changed in the preferences counts from the next look-up on.
    struct Sources
    {
        std::function<const Tgameinfo *()> selectedGame;
        // The artwork folder of a picture kind (snapdir, flyerdir …) and the movie folder.
        std::function<std::filesystem::path(ArtworkKind)> folder;
        std::function<std::filesystem::path()> movieFolder;
        // The video folder, and whether videos play with their sound and how loud (0–100).
        std::function<std::filesystem::path()> videoFolder;
        std::function<bool()> videoSound;
        std::function<int()> videoVolume;
        // "Cycle Snapshots" chosen rather than "Cycle Screens", and "OnMouseOver Cycling".
        std::function<bool()> cycleSnapshots;
        std::function<bool()> mouseOverCycling;
        // The archives opened at start; a kind whose archive is open is looked up there only.
        ArtworkArchives *archives = nullptr;
        // True while the picture archives are still being opened at start: until then the
        // picture tabs do not know where to look, and they are refreshed once the archives are
        // in (archivesOpened()). Unset: the archives are there from the start.
        std::function<bool()> archivesOpening;
    };

    // pages: the tab widget whose pages 0 and 2–7 get the panes; timer: the cycle timer whose
    // ticks step the Screenshot tab (its start and stop belong to others).
    PaneAreaController(QTabWidget *pages, QTimer *timer, Sources sources, QObject *parent = nullptr);
    // The pane area of the main window: PageControl1 of the frame, the run's cycle timer, the
    // folders, switches, archives and selected game of the run state; the filter and the
    // scaling are applied at start by its own step.
    PaneAreaController(RunState &state, MainFrame &frame, StartupSequence &sequence);
    // What the run state offers the panes.
    static Sources sourcesOf(RunState &state);
    ~PaneAreaController() override;

    // The picture pane of a kind (Snap, Flyers, Cabinets, Marquees, ControlPanel, Titles).
    ImagePane *pane(ArtworkKind kind) const;
    ImagePane *snap() const { return pane(ArtworkKind::Snap); }
    ImagePane *mamelogo() const { return m_logo; }
    MoviePane *mng() const { return m_movie; }
    // The pane that plays a video in the screenshot's place in the combined pane.
    MoviePane *snapVideo() const { return m_snapVideo; }
    MoviePlayback *moviePlayback() const { return m_moviePlayback; }
    MoviePlayback *snapPlayback() const { return m_snapPlayback; }
    std::uint8_t cyclePosition() const { return m_cyclePosition; }

    // Brings the active tab up to date for the selected game; nothing without a selection.
    void RefreshPanes();
    void ShowFolderArtwork(ArtworkKind kind);
    void ShowArchiveArtwork(ArtworkKind kind);
    void ShowPlaceholder(ImagePane *pane);
    // The list changed between all, available and favourite games: the logo goes into the
    // snapshot, flyer, marquee, cabinet and control-panel panes.
    void showListModePlaceholders();
    // The list has no row: every picture pane shows the logo and the movie the still picture.
    void showNothing();

    // The kernel of stored choice 0–4 for the six panes and the logo at once; false for any
    // other choice, which changes nothing.
    bool ApplyResamplingFilter(long long choice);
    // Fit or scale mode and the zoom of the six panes, and the movie pane's stretching. At
    // start both are set; when the preferences are confirmed the zoom only with stretching off
    // and the scale mode only outside combined-pane mode, where the snapshot keeps fitting.
    enum class ScalingMoment { Start, PreferencesConfirmed };
    void ApplyArtworkScaling(bool stretch, long long scaleChoice, ScalingMoment moment, bool combinedPanes = false);

    // Cycling: the timer's tick, the pointer entering the screenshot pane, one step of each kind.
    void Timer1Timer();
    void snapMouseEnter();
    void CycleSnapshots();
    void CycleScreens();
    // A new row was selected, or the preferences were confirmed: cycling starts again at 1.
    void restartCycling() { m_cyclePosition = 1; }

    // The archives opened at start are in: a refresh that waited for them runs now.
    void archivesOpened();

    // The Movie tab: the game's video or MNG movie, else its parent's, else the still picture.
    void ShowMovie();
    // The still picture in the movie pane; every video stops (a game is about to start).
    void ShowStaticPicture();
    // The selection changed: a playing video stops and is released at once, in the Movie tab
    // and in the screenshot's place.
    void stopVideos();
    // Sound and volume from the preferences, for the videos playing and the next ones.
    void applyVideoSound();

    // Whether the combined pane shows a video in the screenshot's place ("Videos in place of
    // screenshots" ticked and the tabs combined); set by the wiring, off until then.
    std::function<bool()> videoInScreenshot;

    // The text of the History tab. Until the history feature provides it, the tab shows nothing.
    std::function<void()> showHistory;
    // The record of a listed row, nullptr beyond the list: with it the pictures of the rows
    // around the selection are prepared ahead (see ArtworkLookahead).
    std::function<const Tgameinfo *(int row)> gameAtRow;

    // A newly selected row: the look-ahead turns to the rows around it, in the direction the
    // selection moves.
    void followSelection(int row);
    ArtworkLookahead &lookahead() const { return *m_lookahead; }
    // Whether the look-ahead is about to turn to the rows around the selection.
    bool lookaheadPlanPending() const;

signals:
    // The active pane was refreshed: the status bar's file indicators follow the selection.
    void panesRefreshed();
    // A message for the status bar (a video format that cannot be played, once per run).
    void statusMessage(const QString &text);

private:
    bool loadFromFolder(ImagePane *target, const std::vector<std::filesystem::path> &candidates);
    bool archivesOpening() const;
    void planLookahead();
    void wantRowsAround();
    // Shows the look-ahead's result for the look-up the pane of kind would make for game, when
    // it is ready; false when the pane must look the picture up itself.
    bool showPrepared(ArtworkKind kind, const Tgameinfo &game, ImagePane *target);
    void startScreenshotVideo();
    void showScreenshotVideo(bool video);
    void reportUnplayable(const QString &format);

    QTabWidget *m_pages;
    QTimer *m_timer;
    Sources m_sources;
    std::array<ImagePane *, static_cast<std::size_t>(ArtworkKind::Count)> m_panes{};
    ImagePane *m_logo = nullptr;
    MoviePane *m_movie = nullptr;
    MoviePane *m_snapVideo = nullptr;
    MoviePlayback *m_moviePlayback = nullptr;
    MoviePlayback *m_snapPlayback = nullptr;
    // The screenshot's video starts once the selection has rested this long: the combined
    // pane refreshes on every row the arrow keys pass.
    QTimer *m_snapVideoTimer = nullptr;
    bool m_unplayableReported = false;
    QImage m_staticPicture;
    std::uint8_t m_cyclePosition = 0;
    bool m_refreshWhenOpened = false;
    std::unique_ptr<ArtworkLookahead> m_lookahead;
    int m_row = -1;
    int m_direction = 1;
    QTimer *m_planTimer = nullptr;
    bool m_planned = false;
};

} // namespace kestrune
