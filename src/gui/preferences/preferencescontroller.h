#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>

#include <functional>
#include <string>

namespace kestrune {

class EmulatorIniController;
class GameListAccess;
class MainFrame;
class PreferencesDialog;
class RunState;
class StartupSequence;

// Setup > "Preferences": the dialog bound to the run's preferences. Live boxes change the
// preferences at once (the dialog can be closed with its title-bar button and they stay);
// "OK" applies and writes the rest, rewrites mame.ini and rebuilds the list; after the dialog a
// changed ROM folder or emulator runs Initialize Roms when "Auto re-initialize Roms" is ticked.
class PreferencesController : public QObject
{
    Q_OBJECT

public:
    // preferences: the Preferences window it drives; emulatorIni: the emulator's folder values;
    // gameList: the list whose switches, colours and fonts it sets. Either of the last two may be
    // null (nothing of theirs is then changed).
    PreferencesController(RunState &state, MainFrame &frame, StartupSequence &sequence, PreferencesDialog *dialog,
                          EmulatorIniController *emulatorIni, GameListAccess *gameList);

    PreferencesDialog *dialog() const;

    // Setup > "Preferences": the dialog, modal, and the re-initialisation after it.
    void open();
    // The dialog's show event, its "OK", and the "Mame File:" picker's answer.
    void PreferencesShow();
    void PreferencesOk();
    void ChooseEmulatorFile(const QString &path);

    // --- hooks the other features fill (nothing happens while one is empty) --------------------
    // The resampling filter 0–4 of the picture panes.
    std::function<void(int filter)> applyResamplingFilter;
    // Scaling of the picture panes after "OK".
    std::function<void(bool stretch, int scale, bool combinedPanes)> applyArtworkScaling;
    // The combined pane is shown.
    std::function<bool()> combinedPanes;
    // The video sound and volume, and videos in the combined pane, as just confirmed.
    std::function<void()> applyVideoSettings;
    // The master colour for both history panes; the pane area's font.
    std::function<void(const QColor &)> setHistoryColour;
    std::function<void(const QFont &)> setAreaFont;
    // Cycling starts again at its first step.
    std::function<void()> restartCycling;
    // Tool tips of the main tool bar on or off.
    std::function<void(bool)> setToolBarHints;
    // Tool tips of the options dialog's pages on or off.
    std::function<void(bool)> setOptionsHints;
    // Setup > "Initialize Roms", after a change of the ROM folders or the emulator.
    std::function<void()> initialiseRoms;

    // Colours as the settings file holds them: 0x00BBGGRR in decimal; an empty or negative
    // value is no colour of ours.
    static QColor colourFromSetting(const std::string &value);
    static std::string colourSetting(const QColor &colour);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showControls();
    void applyAppearance();
    void connectLiveControls();
    void folderCleared(const QString &edit);
    void listColourChanged(const QColor &colour);
    // The three colour boxes: the stored colours, the list's own where none is stored.
    void showListColours();
    void writeNow(std::initializer_list<std::string_view> keys);
    void applyListFont(const QFont &font);
    void applyAreaFont(const QFont &font);
    void applyListBackground(const QColor &colour);
    void applySmoothScrolling(bool on);
    void message(const QString &text);

    RunState &m_state;
    MainFrame &m_frame;
    PreferencesDialog *m_dialog;
    EmulatorIniController *m_emulatorIni;
    GameListAccess *m_gameList;
    // True while the controls are filled from the preferences: their signals are not changes.
    bool m_filling = false;
};

} // namespace kestrune
