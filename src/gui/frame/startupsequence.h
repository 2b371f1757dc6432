#pragma once

#include <QObject>

#include <array>
#include <functional>
#include <vector>

namespace kestrune {

// The program's start-up and close as one ordered list of named steps. Each phase is an enum
// below; its enumerators are the steps in the order they run, and each step is owned by one
// feature, which adds what the step does when it is constructed:
//
//     MyFeature::MyFeature(RunState &state, MainFrame &frame, StartupSequence &sequence)
//     {
//         sequence.add(StartupSequence::Show::MyFeatureSettings, [this] { applySettings(); });
//         sequence.add(StartupSequence::Close::WriteMyFeature, [this] { writeSettings(); });
//     }
//
// Hooking a new feature in is: add its enumerators at the place its steps belong, and add the
// functions from its constructor. A step nobody added is skipped; several functions added to
// one step run in the order they were added. Feature constructors only build their widgets and
// add their steps; whatever reads the settings belongs in a step.
//
//   Creation    after the main window and the features are built, before the other windows
//   Show        at the main window's first showing, once every window exists (queued, so a
//               first run's wizard opens over a visible main window)
//   Activation  right after Show
//   Settled     once the window has painted what the activation built (or at the latest
//               kSettleTimeout after it, for a window that is never painted): what runs beside
//               the window from then on no longer slows its first paint
//   Close       when the main window closes; the keys missing from the settings file are added
//               in the order of these steps
// Each phase runs once per run.
class StartupSequence : public QObject
{
    Q_OBJECT

public:
    enum class Creation {
        LoadSettings,      // run state: ini folder, settings store
        StopCycleTimer,    // run state
        DataFiles,         // run state: catver.ini, nplayers.ini, movies
        BorderlessWindow,  // window: a full-screen start is borderless from the start
        MovieTab,          // window: no movie support hides the Movie tab
        DriverInfoEntries, // window: Game Driver Info needs mameinfo.dat
        LanguageEntries,   // window: the languages whose file exists
        Count
    };
    enum class Show {
        FirstRun,          // setup: defaults, emulator detection, the setup wizard
        SettingsWarning,   // run state: an unreadable settings file is told
        ReadSettings,      // run state: the preferences and the favourites count
        Language,          // languages: the stored language
        PreferencesControls, // preferences: the dialog's boxes from the preferences
        WindowSettings,    // window: language, geometry, tool bar, panes, bars, full screen, hints
        OpenArtwork,       // run state: the artwork archives in their folders
        CycleTimer,        // run state: cycle interval and Cycle Mode
        PaneSettings,      // pane area: the resampling filter and the scaling of the picture panes
        LaunchSettings,    // emulator: the console switch
        GamepadSettings,   // game controllers: the mapping, and SDL opened when they are used
        GameListSettings,  // game list: columns, tool-bar boxes, search, filters, list mode, style
        CombinedPane,      // pane tabs: showtabs 0 builds the combined pane
        Skin,              // shell: the skin archive's images and credits
        Count
    };
    enum class Activation {
        MarkActivated,     // run state
        EmulatorFromSettings, // run state: frontdir and mamefile
        EmulatorIni,       // options: display lists, a missing mame.ini and BIOS ini files
        LoadDatabase,      // run state
        PlaybackEntries,   // emulator
        Appearance,        // preferences: list background, list and pane fonts, scrolling
        LoadSoftware,      // software: ini/software.dat and the machines' lists
        GameListBuild,     // game list: colours, the list, the search again, the selection
        DataFiles,         // run state: history and mameinfo.dat wait for Settled
        Count
    };
    enum class Settled {
        DataFiles,         // run state: history and mameinfo.dat read on a worker thread
        Count
    };
    enum class Close {
        SaveDatabase,      // run state
        CloseArtwork,      // run state
        WriteSkin,         // preferences: skinned
        WriteHideMouse,    // run state: hidemouse
        WriteWindowSize,   // window: splitter, winwidth, winheight
        WriteColumns,      // game list: colorder, col1–col18
        WriteListAppearance, // preferences: stretchfilter, clonecolor, listfontcolor
        WriteGameList,     // game list: tool bar, list mode, filter, search, quick search
        WriteCommandLine,  // run state: commandline
        WriteNotepad,      // preferences: notepadedit
        WriteSelected,     // game list: selected
        WriteTabSelect,    // window: tabselect
        WriteLanguage,     // run state: language
        WriteMoveOver,     // preferences: moveover
        WriteListSwitches, // game list: showbadroms, showfav, showplayable, showclones, shownodump
        WriteWindowPlace,  // window: winmax, winleft, wintop
        WriteShowTabs,     // pane tabs: showtabs
        WriteCycle,        // run state: cycle, cyclesnaps
        WriteNoThePrefix,  // game list: thesufix
        WriteFavouritesCount, // run state
        FlushSettings,     // run state: the settings file
        RestoreCursor,     // window: a hidden mouse pointer comes back
        Count
    };

    using Step = std::function<void()>;

    explicit StartupSequence(QObject *parent = nullptr);

    void add(Creation step, Step function) { addTo(m_creation, step, std::move(function)); }
    void add(Show step, Step function) { addTo(m_show, step, std::move(function)); }
    void add(Activation step, Step function) { addTo(m_activation, step, std::move(function)); }
    void add(Settled step, Step function) { addTo(m_settled, step, std::move(function)); }
    void add(Close step, Step function) { addTo(m_close, step, std::move(function)); }

    // Milliseconds after the activation at which Settled runs if no paint came.
    static constexpr int kSettleTimeout = 500;

    // The creation phase; app wiring calls it once the features are built.
    void runCreation();
    // The main window was shown: Show and Activation are queued, the first time only.
    void windowShown();
    // The main window painted itself: Settled is queued, the first time after the activation.
    void windowPainted();
    // The main window closes: the Close phase, the first time only.
    void windowClosing();

    bool started() const { return m_started; }
    bool closed() const { return m_closed; }

private:
    template <typename E>
    using Phase = std::array<std::vector<Step>, static_cast<std::size_t>(E::Count)>;

    template <typename Steps, typename E>
    static void addTo(Steps &phase, E step, Step function)
    {
        phase[static_cast<std::size_t>(step)].push_back(std::move(function));
    }
    template <typename Steps>
    static void run(const Steps &phase)
    {
        for (const auto &functions : phase)
            for (const Step &function : functions)
                function();
    }
    void runStartup();
    void runSettled();

    Phase<Creation> m_creation;
    Phase<Show> m_show;
    Phase<Activation> m_activation;
    Phase<Settled> m_settled;
    Phase<Close> m_close;
    bool m_created = false;
    bool m_settledQueued = false;
    bool m_settledRun = false;
    bool m_queued = false;
    bool m_started = false;
    bool m_activated = false;
    bool m_closed = false;
};

} // namespace kestrune
