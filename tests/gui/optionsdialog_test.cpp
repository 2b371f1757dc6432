/*
 * Drives the options dialog the way a user does, finding controls by object name, clicking and
 * typing, and then checks the option set, the settings and the ini files behind it. The harness
 * binds the dialog to a set and a settings store in a temporary folder, and records message texts
 * and file requests instead of opening boxes. Showing the dialog reads the target's file, edits
 * reach the option set at once, OK writes the files and hides the dialog, and Cancel hides it
 * without writing. File content that a test wants read therefore has to be written before the
 * dialog is opened.
 */
#include "gui/options/optionsdialog.h"

#include "core/options/displaylists.h"
#include "core/options/emulatorconfiguration.h"
#include "core/options/emulatoroptions.h"
#include "core/options/presetsetting.h"
#include "core/settings/settingsdefaults.h"
#include "core/settings/settingsstore.h"
#include "gui/frame/messages.h"
#include "support/tempdir.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace kestrune {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;
namespace fs = std::filesystem;

// Messages the dialog would have shown, instead of modal boxes.
struct ShownMessages
{
    // The handler is shared and refers to this object, so the object has to stay in place while it
    // is installed, and the newest one receives the messages.
    ShownMessages()
    {
        Messages::setMessageHandler([this](QMessageBox::Icon, const QString &, const QString &text) { texts << text; });
    }
    // Uninstalls the handler before texts is gone, so that a later message does not reach a
    // destroyed list.
    ~ShownMessages() { Messages::setMessageHandler({}); }
    QStringList texts;
};

// A front-end folder with its ini folder, the run's options and settings, and the dialog on them.
struct Harness
{
    // Declared first and so destroyed last, after the settings and the dialog that work with files
    // in it.
    TempDir dir;
    EmulatorOptions options;
    SettingsStore settings{dir / "ini" / "kestrune.ini"};
    OptionsDialog dialog;
    ShownMessages messages;
    std::vector<FileChoice> asked;
    // What the file chooser answers next. Left empty, it plays a user who cancelled the choice.
    QString nextChoice;

    Harness()
    {
        fs::create_directories(dir / "ini");
        options.folders.inipath = (dir / "ini").string();
        settings.writeText(kUiSection, "preset", "0");
        // The dialog works on these very objects, which is why the tests can read h.options
        // straight after a click without pressing OK.
        dialog.bind(&options, &settings);
        dialog.setFileChooser([this](const FileChoice &choice) {
            asked.push_back(choice);
            return nextChoice;
        });
        // Chooses the target without reading its file yet, so a test can still write mame.ini
        // before open().
        context(OptionsTarget::Defaults);
    }
    // Starts from a fresh context, so a game name or an installation from an earlier call does not
    // carry over.
    void context(OptionsTarget target, std::string romname = {})
    {
        OptionsContext c;
        c.target = target;
        c.frontDir = dir.path().string() + "/";
        c.romname = std::move(romname);
        dialog.setContext(c);
    }
    // Asking for the exact class checks the kind of control too, while QWidget accepts any of
    // them. EXPECT does not stop the test, so the name of a missing control is reported and null
    // is returned.
    template<typename T>
    T *find(const char *name)
    {
        T *widget = dialog.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Handling the pending events lets the layout and the focus settle before a test looks at
    // positions or sends keys.
    void open()
    {
        dialog.show();
        QApplication::processEvents();
    }
    std::string mameIni() { return readFile(dir / "mame.ini"); }
};

TEST(OptionsDialog, WindowTabsAndCaptions)
{
    Harness h;
    EXPECT_EQ(h.dialog.objectName(), "TForm2");
    EXPECT_EQ(h.dialog.windowTitle(), "MAME Default Options");
    // The design size is the smallest; the border is fixed at the size the texts need.
    EXPECT_GE(h.dialog.width(), 425);
    EXPECT_GE(h.dialog.height(), 552);
    // Equal smallest and largest sizes are what make the window impossible to resize.
    EXPECT_EQ(h.dialog.minimumSize(), h.dialog.maximumSize());
    EXPECT_FALSE(h.dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(h.dialog.windowFlags() & Qt::WindowSystemMenuHint);

    const QStringList tabs = {"Display Options", "Screens", "Vector", "Sound Options", "Input Devices", "Misc", "Bios"};
    const QStringList names = {"TabSheet2", "TabSheet6", "TabSheet5", "TabSheet1", "TabSheet3", "TabSheet4", "TabSheet7"};
    QTabWidget *pages = h.find<QTabWidget>("pagecontrol1");
    // Stops here on a wrong count, because the loop below would otherwise use a null page.
    ASSERT_EQ(pages->count(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(pages->tabText(i), tabs[i]);
        EXPECT_EQ(pages->widget(i)->objectName(), names[i]);
    }
    // The bottom row, left to right.
    writeFile(h.dir / "mame.ini", "");
    h.open();
    // Positions are meaningful once the dialog has been laid out, hence the open() before this.
    // The checks compare the order from left to right and no exact places, which depend on fonts
    // and style.
    const auto x = [&h](const char *name) { return h.find<QWidget>(name)->geometry().x(); };
    EXPECT_LT(x("presets"), x("Button3"));
    EXPECT_LT(x("Button3"), x("Button2"));
    EXPECT_LT(x("Button2"), x("Button1"));
    EXPECT_EQ(h.find<QPushButton>("Button1")->text(), "OK");
    EXPECT_EQ(h.find<QPushButton>("Button2")->text(), "Cancel");
    EXPECT_EQ(h.find<QPushButton>("Button3")->text(), "Default");

    QStringList groups;
    for (QGroupBox *g : h.dialog.findChildren<QGroupBox *>())
        groups << g->title();
    for (const char *title : {"Display Options", "Render System", "Rotation", "Pause Brightness", "Brightness Correction",
                              "Contrast Correction", "Gamma Correction", "Full Screen Gamma", "Full Screen Contrast",
                              "Full Screen Brightness", "Screen Options", "Screen 1", "Screen 2", "Screen 3", "Screen 4",
                              "Default Screen", "Vector settings", "Beam settings", "Sound", "Audio Latency",
                              "Volume Attenuation", "Input", "Lightgun", "Joystick", "Analog Game Devices", "Misc",
                              "Additional game artwork", "MAME Priority", "MAME Speed", "Snapshot Settings", "Bios Settings"})
        EXPECT_TRUE(groups.contains(title)) << title;

    // Captions, hints and list texts are compared letter for letter, unusual spellings included,
    // so a changed wording in the dialog has to be changed here too.
    const std::pair<const char *, const char *> checks[] = {
        {"waitvsync", "Wait for vertical sync"}, {"switchres", "Switch resolutions to fit"}, {"ddfilter", "Bilinear Filtering"},
        {"sound", "Enable sound and sound CPU's"}, {"savesound", "Save sound (.wav)"}, {"offscreen", "Offscreen shots reload"},
        {"readconfig", "Read Config. files"}, {"oslog", "Log data to OS"}, {"saveavi", "Save AVI Movie (.avi)"},
        {"savemng", "Save MNG Movie (.mng)"}, {"aspect2auto", "Auto Aspect Ratio"}, {"bezels", "Use Bezels"},
    };
    for (const auto &[name, caption] : checks)
        EXPECT_EQ(h.find<QCheckBox>(name)->text(), caption) << name;
    // The object names do not tell what the buttons choose. The one named ddraw reads Use OpenGL
    // and is saved as video opengl, while the one named opengl reads Use Software and is saved as
    // video soft. Go by the caption when changing these.
    const char *radios[] = {"direct3d", "ddraw", "opengl", "none"};
    const char *radioCaptions[] = {"Automatic", "Use OpenGL", "Use Software", "None"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(h.find<QRadioButton>(radios[i])->text(), radioCaptions[i]);

    const std::pair<const char *, const char *> hints[] = {
        {"throttle", "Throttle will attempts to keep the game running at the game's intended speed"},
        {"ressize0", "Sets the screen resolution manually. (Only available resoutions are displayed)"},
        {"ressize3", ""},
        {"screenshow3", "Sets the video adaptor (only available are shown)"},
        {"watchdog", "Writes a log file with occured errors"},
        {"frames", "Determines how many frames to run. (0 = Infinity)"},
        {"Snapshotcustom", "Format : Width X Height"},
        {"none", "Use no video rendering for benchmarking"},
    };
    for (const auto &[name, hint] : hints)
        EXPECT_EQ(h.find<QWidget>(name)->toolTip(), hint) << name;

    // The entry's index is the number of skipped frames here, whereas in the next list index 3
    // means four screens.
    EXPECT_EQ(h.find<QComboBox>("frameskip")->itemText(10), "Skip 10 frames");
    EXPECT_EQ(h.find<QComboBox>("numscreens")->itemText(3), "4 Screens");
    EXPECT_EQ(h.find<QComboBox>("snapshotview")->itemText(4), "Coctail");
    EXPECT_EQ(h.find<QSlider>("beam")->tickInterval(), 50);
    EXPECT_EQ(h.find<QSlider>("deadzone")->tickInterval(), 10);
}

TEST(OptionsDialog, TogglesEnableTheirDependentControls)
{
    // One row: the box to click, the state it must end in, and the controls that must then be
    // enabled or disabled.
    struct Case
    {
        const char *toggle;
        bool on;
        std::vector<const char *> enabled;
        std::vector<const char *> disabled;
    };
    // One dialog serves all rows, so a row starts from what the rows before it left behind. The
    // aspect3auto row also checks that the fields of screen 2 stay disabled, as its own box was
    // not touched.
    const Case cases[] = {
        {"sound", false, {}, {"samples", "samplerate", "sampleratelabel", "latency", "volume", "savesound"}},
        {"sound", true, {"samples", "samplerate", "sampleratelabel", "latency", "volume", "savesound"}, {}},
        {"autoframeskip", true, {}, {"frameskip"}},
        {"autoframeskip", false, {"frameskip"}, {}},
        {"runwin", true, {"maxwin"}, {}},
        {"runwin", false, {}, {"maxwin"}},
        {"lightgun", true, {"dual", "offscreen"}, {}},
        {"lightgun", false, {}, {"dual", "offscreen"}},
        {"aspectauto", false, {"aspectx", "aspecty", "aspectratioscherm"}, {}},
        {"aspect3auto", false, {"aspectx3", "aspecty3", "aspectratioscherm3"}, {"aspectx2"}},
        {"savesound", true, {"soundfile", "wavefile"}, {}},
        {"savemng", true, {"mngfile", "Moviefile"}, {}},
        {"saveavi", true, {"avifile", "movie2file"}, {}},
        {"saveavi", false, {}, {"avifile", "movie2file"}},
    };
    Harness h;
    writeFile(h.dir / "mame.ini", "");
    h.open();
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.toggle) + (c.on ? " on" : " off"));
        QCheckBox *box = h.find<QCheckBox>(c.toggle);
        // A click flips the box, so one that is already in the wanted state is first moved to the
        // opposite. For sound off with the box already off, it is set on here and the click brings
        // it back to off.
        if (box->isChecked() == c.on)
            box->setChecked(!c.on);
        box->click();
        ASSERT_EQ(box->isChecked(), c.on);
        for (const char *name : c.enabled)
            EXPECT_TRUE(h.find<QWidget>(name)->isEnabled()) << name;
        for (const char *name : c.disabled)
            EXPECT_FALSE(h.find<QWidget>(name)->isEnabled()) << name;
    }
    // A switched-on recording with no name gets the default one at once.
    EXPECT_EQ(h.find<QLineEdit>("mngfile")->text().toStdString(), h.dir.path().string() + "/movieclip.mng");
    // The savemng row switched the recording on. The default name lies in the front-end folder and
    // has reached the option set as well as the field.
    EXPECT_EQ(h.options.options.mngfile, h.dir.path().string() + "/movieclip.mng");

    // Picking a renderer leaves Bilinear Filtering as it was until the next update.
    h.find<QRadioButton>("ddraw")->click();
    EXPECT_EQ(h.options.options.renderer, Renderer::ddraw);
    EXPECT_TRUE(h.find<QWidget>("ddfilter")->isEnabled());
    // Any update of the dependent controls will do; this click brings one about, and it now takes
    // the new renderer into account.
    h.find<QCheckBox>("runwin")->click();
    EXPECT_FALSE(h.find<QWidget>("ddfilter")->isEnabled());

    // A custom snapshot size is editable only with "Custom".
    QComboBox *resolution = h.find<QComboBox>("snapshotresolution");
    resolution->setCurrentIndex(1);
    // Setting the index from code does not send activated, which Qt keeps for a choice by the
    // user, so the test sends it itself.
    emit resolution->activated(1);
    EXPECT_TRUE(h.find<QWidget>("Snapshotcustom")->isEnabled());
}

// The installed emulator's options decide which controls do anything: the others are shown
// disabled and say why, whatever their dependent rules would make of them.
TEST(OptionsDialog, ControlsTheEmulatorDoesNotTakeAreDisabledAndSaySo)
{
    Harness h;
    writeFile(h.dir / "mame.ini", "");
    // Recorded emulator output kept with the fuzzing inputs; one file gives the installed settings
    // and the other the built-in defaults.
    const fs::path corpus = fs::path(KESTRUNE_SOURCE_DIR) / "fuzz/corpus/showconfig";
    auto installation = std::make_shared<EmulatorInstallation>();
    installation->installed = ParseShowConfig(readFile(corpus / "debian-installed.txt"));
    installation->defaults = ParseShowConfig(readFile(corpus / "builtin-defaults.txt"));
    // Starts from a copy of the current context, so that the installation is the one thing that
    // differs.
    OptionsContext c = h.dialog.context();
    c.installation = installation;
    h.dialog.setContext(c);
    h.open();
    const QString why = QStringLiteral("This emulator does not use this option");
    for (const char *name : {"triplebuffer", "stretch", "directxversion", "fullgamma", "antivector", "highpriority",
                             "multithreading", "backdrops", "dual"}) {
        // The tooltip is checked along with the state, because a control that is disabled by an
        // ordinary dependent rule would not give this reason.
        EXPECT_FALSE(h.find<QWidget>(name)->isEnabled()) << name;
        EXPECT_EQ(h.find<QWidget>(name)->toolTip(), why) << name;
    }
    for (const char *name : {"throttle", "beam", "deadzone", "waitvsync", "prescale"})
        EXPECT_TRUE(h.find<QWidget>(name)->isEnabled()) << name;
    // Switching the light gun on enables its other control, not the one the emulator lacks.
    QCheckBox *lightgun = h.find<QCheckBox>("lightgun");
    // The box may already be on, and a click would then switch it off.
    if (!lightgun->isChecked())
        lightgun->click();
    EXPECT_TRUE(h.find<QWidget>("offscreen")->isEnabled());
    EXPECT_FALSE(h.find<QWidget>("dual")->isEnabled());
    // The emulator takes pre-scale factors up to 8, and nothing else is offered.
    QComboBox *prescale = h.find<QComboBox>("prescale");
    // Nine entries have indexes 0 to 8, so the factor 8 is the last one offered.
    EXPECT_EQ(prescale->count(), 9);
    EXPECT_EQ(prescale->itemText(8), QStringLiteral("8"));

    // An emulator not asked (or another one) leaves every control usable again.
    c.installation.reset();
    // The new context takes effect on the open dialog, without closing it and reading the file
    // again.
    h.dialog.setContext(c);
    EXPECT_TRUE(h.find<QWidget>("triplebuffer")->isEnabled());
    EXPECT_NE(h.find<QWidget>("triplebuffer")->toolTip(), why);
}

// Covers both ways a label can change, by a slider that moves and by a file that is read, along
// with the text it has before either.
TEST(OptionsDialog, ValueLabelsFollowTheirSliders)
{
    Harness h;
    // Before a slider first moves its label keeps the first text.
    EXPECT_EQ(h.dialog.valueLabel(ValueLabel::pausscherm)->text(), "0.65");
    EXPECT_EQ(h.dialog.valueLabel(ValueLabel::brightscherm)->text(), "1");
    EXPECT_EQ(h.dialog.valueLabel(ValueLabel::deadzonescherm)->text(), "");
    EXPECT_EQ(h.dialog.valueLabel(ValueLabel::speedlabel)->text(), "");

    struct Move
    {
        const char *slider;
        int value;
        ValueLabel label;
        const char *text;
    };
    // Shows how the texts are derived. Brightness 150 is divided by 100 to give 1.5, deadzone 5
    // gives 0.05, and volume counts down from 32, so 20 gives 20 - 32 = -12db. Beam is asked for
    // 1650 but its slider ends at 1600, which reads 16.
    const Move moves[] = {
        {"brightness", 150, ValueLabel::brightscherm, "1.5"}, {"pauzebright", 200, ValueLabel::pausscherm, "2"},
        {"beam", 1650, ValueLabel::beamscherm, "16"},         {"flicker", 42, ValueLabel::flickerscherm, "42"},
        {"deadzone", 5, ValueLabel::deadzonescherm, "0.05"},  {"volume", 20, ValueLabel::volumescherm, "-12db"},
        {"volume", 32, ValueLabel::volumescherm, "0db"},      {"speed", 150, ValueLabel::speedlabel, "150%"},
        {"highpriority", -3, ValueLabel::prioritylabel, "-3"}, {"latency", 4, ValueLabel::latencyscherm, "4"},
    };
    for (const auto &m : moves) {
        SCOPED_TRACE(m.slider);
        h.find<QSlider>(m.slider)->setValue(m.value);
        EXPECT_EQ(h.dialog.valueLabel(m.label)->text(), m.text);
    }
    EXPECT_EQ(h.options.options.brightness, 150);
    EXPECT_EQ(h.options.options.beam, 1600) << "the slider ends where the level does";

    // A reading moves the sliders, and the labels follow; the rows that name a label set it
    // even when the level is what it was.
    writeFile(h.dir / "mame.ini", "contrast                0.5\r\npriority                -3\r\nvolume                  -12\r\n");
    // The moves above left the priority at -3, the same as in the file, so the slider will not
    // move. The odd text proves that reading the file sets the label anyway.
    h.dialog.valueLabel(ValueLabel::prioritylabel)->setText("x");
    h.open();
    EXPECT_EQ(h.dialog.valueLabel(ValueLabel::contrastscherm)->text(), "0.5");
    EXPECT_EQ(h.dialog.valueLabel(ValueLabel::prioritylabel)->text(), "-3");
    EXPECT_EQ(h.dialog.valueLabel(ValueLabel::volumescherm)->text(), "-12db");
    // The file's 0.5 is times 100 on the slider, the reverse of the step that makes the label
    // text.
    EXPECT_EQ(h.find<QSlider>("contrast")->value(), 50);
    EXPECT_EQ(h.dialog.valueLabel(ValueLabel::gammascherm)->text(), "1") << "gamma never moved";
}

// Follows one dialog through a preset, Cancel, a second opening and Default, and checks at each
// step which of the option set, the stored preset and the file has changed.
TEST(OptionsDialog, PresetsDefaultAndCancel)
{
    Harness h;
    writeFile(h.dir / "mame.ini", "throttle                0\r\nsamplerate              22050\r\n");
    h.open();
    QComboBox *presets = h.find<QComboBox>("presets");
    EXPECT_TRUE(presets->isEnabled());
    presets->setCurrentIndex(2);
    // Sent by hand because setCurrentIndex alone does not count as a user's choice, and applying
    // the preset depends on that signal.
    emit presets->activated(2);
    // The preset number is stored as soon as it is picked, so the Cancel further down does not
    // take it back.
    EXPECT_EQ(h.settings.readText(kUiSection, "preset"), "2");
    EXPECT_EQ(h.find<QComboBox>("samplerate")->currentText(), "44100");
    EXPECT_EQ(h.dialog.valueLabel(ValueLabel::latencyscherm)->text(), "2");
    EXPECT_TRUE(h.find<QCheckBox>("throttle")->isChecked());
    EXPECT_TRUE(h.find<QCheckBox>("autoframeskip")->isChecked());
    EXPECT_FALSE(h.find<QWidget>("frameskip")->isEnabled()) << "the preset's switch updates what depends on it";
    // The set holds the index in the list, not the rate: entry 3 is the one shown as 44100.
    EXPECT_EQ(h.options.options.samplerate, 3);

    // Cancel writes nothing and keeps the edits in the set until the next reading.
    h.find<QCheckBox>("verbose")->click();
    h.find<QPushButton>("Button2")->click();
    EXPECT_FALSE(h.dialog.isVisible());
    EXPECT_EQ(h.mameIni(), "throttle                0\r\nsamplerate              22050\r\n");
    // The edit outlives Cancel. After the next opening it is still there, since the file has no
    // line to replace it, whereas throttle and the sample rate return to the file's values.
    EXPECT_TRUE(h.options.options.verbose);
    h.open();
    EXPECT_FALSE(h.find<QCheckBox>("throttle")->isChecked()) << "the file's value again";
    EXPECT_EQ(h.find<QComboBox>("samplerate")->currentText(), "22050");
    EXPECT_TRUE(h.find<QCheckBox>("verbose")->isChecked()) << "the file has no verbose line";
    EXPECT_EQ(presets->currentIndex(), 2) << "from the preset setting";

    // Default resets without writing and stores preset 0.
    h.find<QPushButton>("Button3")->click();
    EXPECT_EQ(h.settings.readText(kUiSection, "preset"), "0");
    EXPECT_EQ(presets->currentIndex(), 0);
    EXPECT_FALSE(h.find<QCheckBox>("verbose")->isChecked());
    EXPECT_FALSE(h.find<QWidget>("Snapshotcustom")->isEnabled());
    // The reset value 30 is shown divided by 100.
    EXPECT_EQ(h.dialog.valueLabel(ValueLabel::deadzonescherm)->text(), "0.3");
    h.find<QPushButton>("Button2")->click();
    // Neither the preset nor Default has touched the file; writing is left to OK.
    EXPECT_EQ(h.mameIni(), "throttle                0\r\nsamplerate              22050\r\n");
    EXPECT_EQ(h.options.options.deadzone, 30) << "reset until the next reading";

    // A preset setting that is no number is shown; the box keeps its index.
    h.settings.writeText(kUiSection, "preset", "two");
    // Moves the box away from 0, so that finding 0 after the opening shows that it was really set.
    presets->setCurrentIndex(3);
    h.open();
    EXPECT_EQ(presets->currentIndex(), 0) << "the reading's set has preset 0";
    ASSERT_FALSE(h.messages.texts.isEmpty());
    EXPECT_TRUE(h.messages.texts.last().contains("two"));
}

// Takes OK through a save that works, a value that is refused and a folder that has vanished. The
// dialog closes after the first and stays open after the other two.
TEST(OptionsDialog, OkWritesTheTargetsFileAndStaysOpenWhenItCannot)
{
    Harness h;
    writeFile(h.dir / "mame.ini", "");
    h.open();
    h.find<QCheckBox>("runwin")->click();
    h.find<QCheckBox>("sound")->click();
    h.find<QRadioButton>("opengl")->click();
    h.find<QPushButton>("Button1")->click();
    EXPECT_FALSE(h.dialog.isVisible());
    const std::string ini = h.mameIni();
    // Matches whole lines, including the number of blanks before the value. The sound box was on,
    // so one click turns it off, which is written as none.
    EXPECT_NE(ini.find("\r\nwindow                  1\r\n"), std::string::npos);
    EXPECT_NE(ini.find("\r\nsound                   none\r\n"), std::string::npos);
    EXPECT_NE(ini.find("\r\nvideo                  soft\r\n"), std::string::npos);
    // Saving the defaults also writes the BIOS choices into files of their own in the ini folder.
    EXPECT_TRUE(fs::exists(h.dir / "ini" / "neogeo.ini"));

    // A frames text that is no number stops before any file is touched; the dialog stays.
    h.open();
    // Put straight into the option set, because the field's key filter drops letters and the text
    // could not be typed.
    h.options.options.frames = "12x";
    h.find<QPushButton>("Button1")->click();
    EXPECT_TRUE(h.dialog.isVisible());
    // The number is checked before writing starts, so mame.ini is still exactly what the first OK
    // produced.
    EXPECT_EQ(h.mameIni(), ini);
    ASSERT_FALSE(h.messages.texts.isEmpty());

    // A game whose ini folder is gone: the reason is shown, the dialog stays usable.
    h.options.options.frames = "0";
    // The refused OK left the dialog open. It is hidden here so that the next open() shows it
    // afresh and reads the game's file.
    h.dialog.hide();
    writeFile(h.dir / "ini" / "pong.ini", "");
    h.context(OptionsTarget::Game, "pong");
    h.open();
    // Removed after the opening, so that reading succeeds and the save is the step that fails.
    fs::remove_all(h.dir / "ini");
    h.messages.texts.clear();
    h.find<QPushButton>("Button1")->click();
    EXPECT_TRUE(h.dialog.isVisible());
    ASSERT_EQ(h.messages.texts.size(), 1);
    EXPECT_TRUE(h.messages.texts[0].contains("pong.ini")) << h.messages.texts[0].toStdString();
    h.find<QCheckBox>("throttle")->click();
    // After the failed save an edit still reaches the option set; the box was on and one click
    // turns it off.
    EXPECT_FALSE(h.options.options.throttle);
    h.find<QPushButton>("Button2")->click();
    EXPECT_FALSE(h.dialog.isVisible());
}

// Switches one dialog from a game to the defaults, so it also checks that what was hidden or
// disabled for the game comes back.
TEST(OptionsDialog, GameTargetHidesBiosAndPresets)
{
    Harness h;
    writeFile(h.dir / "ini" / "pong.ini", "video                   none\r\n");
    h.context(OptionsTarget::Game, "pong");
    QTabWidget *pages = h.find<QTabWidget>("pagecontrol1");
    h.open();
    // Index 6 is the last tab, Bios, which belongs to the defaults.
    EXPECT_FALSE(pages->isTabVisible(6));
    EXPECT_FALSE(h.find<QComboBox>("presets")->isEnabled());
    EXPECT_TRUE(h.find<QRadioButton>("none")->isChecked());
    // Picks a tab that exists for both targets, so that the later check can tell a kept tab from
    // one that was reset.
    pages->setCurrentIndex(3);
    h.find<QPushButton>("Button2")->click();

    // The defaults show the Bios tab again; the tab last active stays.
    writeFile(h.dir / "mame.ini", "video                     bgfx\r\n");
    h.context(OptionsTarget::Defaults);
    h.open();
    EXPECT_TRUE(pages->isTabVisible(6));
    EXPECT_TRUE(h.find<QComboBox>("presets")->isEnabled());
    EXPECT_EQ(pages->currentIndex(), 3);
    // A renderer the buttons do not name: none is on, and the value goes back unchanged.
    for (const char *name : {"direct3d", "ddraw", "opengl", "none"})
        EXPECT_FALSE(h.find<QRadioButton>(name)->isChecked()) << name;
    h.find<QPushButton>("Button1")->click();
    // The value is kept but the line is written anew: the file had the name and value further
    // apart than the saved line does.
    EXPECT_NE(h.mameIni().find("\r\nvideo                   bgfx\r\n"), std::string::npos);
    h.open();
    h.find<QRadioButton>("ddraw")->click();
    h.find<QPushButton>("Button1")->click();
    // The ddraw button stands for the renderer that is saved as opengl.
    EXPECT_NE(h.mameIni().find("\r\nvideo                   opengl\r\n"), std::string::npos);
}

// Typing and pasting must end in the same text, so a paste is filtered character by character
// instead of being accepted or refused as a whole.
TEST(OptionsDialog, KeyFiltersTakePastesAsTyping)
{
    Harness h;
    writeFile(h.dir / "mame.ini", "");
    h.open();
    // The aspect fields are disabled while the automatic ratio is on, and a disabled field takes
    // no keys.
    h.find<QCheckBox>("aspectauto")->click();
    QLineEdit *aspect = h.find<QLineEdit>("aspectx");
    QLineEdit *frames = h.find<QLineEdit>("frames");
    struct Case
    {
        QLineEdit *edit;
        const char *start;
        const char *typed;
        bool paste;
        const char *result;
    };
    // An aspect field holds one digit from 1 to 9. Pasting 05 drops the 0 and keeps 5; pasting 56
    // keeps 5 and has no room for 6. The frames field takes any number of digits, zeros included,
    // so 0x07 becomes 007, and -4 after a 3 gives 34.
    const Case cases[] = {
        {aspect, "", "0", false, ""},     {aspect, "", "7", false, "7"},   {aspect, "7", "8", false, "7"},
        {aspect, "", "a5", false, "5"},   {aspect, "", "05", true, "5"},   {aspect, "", "56", true, "5"},
        {aspect, "", "x", true, ""},      {frames, "", "1a2", false, "12"}, {frames, "", "0x07", true, "007"},
        {frames, "3", "-4", true, "34"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.edit->objectName().toStdString()) + " " + c.start + " + " + c.typed);
        c.edit->setText(QString::fromLatin1(c.start));
        c.edit->setFocus();
        // Puts the cursor behind the starting text without selecting it, so the input is added and
        // does not replace it.
        c.edit->end(false);
        if (c.paste) {
            // Goes through the clipboard and the paste key, the same way as a user's paste;
            // whatever the clipboard held before is lost.
            QGuiApplication::clipboard()->setText(QString::fromLatin1(c.typed));
            QTest::keyClick(c.edit, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(c.edit, QString::fromLatin1(c.typed));
        }
        EXPECT_EQ(c.edit->text().toStdString(), c.result);
    }
    // Editing keys have to get past the filter as well. The last row left 34, so one Backspace
    // leaves 3.
    QTest::keyClick(frames, Qt::Key_Backspace);
    EXPECT_EQ(frames->text(), "3");
    EXPECT_EQ(h.options.options.frames, "3");
    EXPECT_EQ(h.options.options.screen.aspectx, "");
}

TEST(OptionsDialog, FilePickersNameRules)
{
    Harness h;
    writeFile(h.dir / "mame.ini", "");
    h.open();
    // For the effect, the folder and the extension are dropped: /some/where/scan75.png is kept as
    // scan75.
    h.nextChoice = "/some/where/scan75.png";
    h.find<QToolButton>("effectbutton")->click();
    ASSERT_EQ(h.asked.size(), 1u);
    EXPECT_EQ(h.asked[0].title, "Choose .PNG file");
    EXPECT_EQ(h.options.options.effect, "scan75");

    // The name fields belonging to a recording are disabled until its box is on, so both boxes are
    // switched on first.
    h.find<QCheckBox>("saveavi")->click();
    h.find<QCheckBox>("savesound")->click();
    // A name without an extension gets the one of its recording, so /v/clip becomes /v/clip.avi.
    // Names such as /v/clip.avi.old and /s/take.wav already carry one and stay as chosen.
    const struct
    {
        const char *button;
        QString chosen;
        std::string result;
    } picks[] = {
        {"avifilebutton", "/v/clip", "/v/clip.avi"},
        {"avifilebutton", "/v/clip.avi.old", "/v/clip.avi.old"},
        {"soundfilebutton", "/s/take", "/s/take.wav"},
        {"soundfilebutton", "/s/take.wav", "/s/take.wav"},
    };
    for (const auto &p : picks) {
        SCOPED_TRACE(p.chosen.toStdString());
        h.nextChoice = p.chosen;
        h.find<QToolButton>(p.button)->click();
        EXPECT_EQ(h.asked.back().title, "Kestrune");
        EXPECT_TRUE(h.asked.back().forWriting);
    }
    // Each button was used twice, and the later choice is the one that stays in the set.
    EXPECT_EQ(h.options.options.avifile, "/v/clip.avi.old");
    EXPECT_EQ(h.options.options.soundfile, "/s/take.wav");
    // The name cannot be typed into the field, so it does not get around the extension rule.
    EXPECT_TRUE(h.find<QLineEdit>("soundfile")->isReadOnly());

    // A cancelled pick changes nothing.
    h.nextChoice.clear();
    h.find<QToolButton>("soundfilebutton")->click();
    EXPECT_EQ(h.options.options.soundfile, "/s/take.wav");
}

TEST(OptionsDialog, ScreenListsHaveTwoAdaptersAfterAuto)
{
    Harness h;
    // The lists go into the option set before the opening, which fills the boxes from it: one
    // primary adapter, a second one and two display modes.
    FillDisplayLists(h.options.options, {"Only Screen"}, "Second display", {{1920, 1080, 24, 60}, {1024, 768, 24, 60}});
    writeFile(h.dir / "mame.ini", "resolution1             1024x768x24@60\r\nscreen                  \\\\.\\DISPLAY2\r\n");
    h.open();
    for (const char *name : {"screenshow", "screenshow0", "screenshow3"}) {
        QComboBox *box = h.find<QComboBox>(name);
        // The indexed checks below need all three entries, so a wrong count ends the test here.
        ASSERT_EQ(box->count(), 3) << name;
        EXPECT_EQ(box->itemText(0), "Auto");
        EXPECT_EQ(box->itemText(1), "Only Screen");
        EXPECT_EQ(box->itemText(2), "Second display");
    }
    // The device name ending in DISPLAY2 selects the second adapter, at index 2 because Auto takes
    // index 0.
    EXPECT_EQ(h.find<QComboBox>("screenshow")->currentIndex(), 2);
    // The mode {1024, 768, 24, 60} appears as 1024x768x24@60, the same text that the resolution1
    // line uses, which is how the entry is found.
    EXPECT_EQ(h.find<QComboBox>("ressize1")->currentText(), "1024x768x24@60");
    EXPECT_EQ(h.find<QComboBox>("ressize")->count(), 3);
}

// Follows a BIOS choice from its own ini file into the box and back again.
TEST(OptionsDialog, BiosTabShowsTheListsOfTheSet)
{
    Harness h;
    writeFile(h.dir / "mame.ini", "");
    // The set's own choice is entry 0, euro. The file below names japan, so seeing the Japanese
    // entry proves that the file was read.
    h.options.options.biosLists[0] = BiosList{{{"euro", "Europe MVS (Ver. 2)"}, {"japan", "Japan MVS (Ver. 3)"}}, 0};
    writeFile(h.dir / "ini" / "neogeo.ini", "### neogeo.c ###\r\n\r\n### Mame CORE misc options ###\r\nbios                    japan\r\n");
    h.open();
    QComboBox *neogeo = h.find<QComboBox>("neogeobios");
    ASSERT_EQ(neogeo->count(), 2);
    EXPECT_EQ(neogeo->currentText(), "Japan MVS (Ver. 3)");
    EXPECT_EQ(h.find<QComboBox>("stvbios")->itemText(0), "Japan (bios epr19730)") << "the old table stands in";
    neogeo->setCurrentIndex(0);
    h.find<QPushButton>("Button1")->click();
    // The box shows the description, but the short name is what gets written; for the first entry
    // that is euro.
    EXPECT_TRUE(readFile(h.dir / "ini" / "neogeo.ini").ends_with("bios                    euro\r\n"));
}

TEST(OptionsDialog, BadFilesAreShownAndTheDialogStaysUsable)
{
    // A row prepares the folder, and message is a piece of text that the first report has to
    // contain.
    struct Case
    {
        const char *name;
        std::function<void(Harness &)> prepare;
        const char *message;
    };
    // The three ways in which reading fails: a value that is no number, no file at all, and a
    // folder where the file should be.
    const Case cases[] = {
        {"garbage", [](Harness &h) { writeFile(h.dir / "mame.ini", std::string("\x01\xff\r\nthrottle 0\r\nspeed   fast\r\nwindow 1\r\n")); },
         "fast"},
        {"missing", [](Harness &) {}, "mame.ini"},
        {"a folder", [](Harness &h) { fs::create_directories(h.dir / "mame.ini"); }, "mame.ini"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        c.prepare(h);
        h.open();
        ASSERT_FALSE(h.messages.texts.isEmpty());
        EXPECT_TRUE(h.messages.texts[0].contains(c.message)) << h.messages.texts[0].toStdString();
        EXPECT_TRUE(h.dialog.isVisible());
        // A click that still reaches the option set shows that the failed reading did not leave
        // the dialog half set up.
        h.find<QCheckBox>("verbose")->click();
        EXPECT_TRUE(h.options.options.verbose);
        h.find<QPushButton>("Button2")->click();
    }
    // What came before the bad line was read, what came after was not.
    Harness h;
    // Reading stops at the speed line. Throttle is already off by then, and window 1 is not
    // reached, so runwin stays off.
    writeFile(h.dir / "mame.ini", "throttle 0\r\nspeed   fast\r\nwindow 1\r\n");
    h.open();
    EXPECT_FALSE(h.find<QCheckBox>("throttle")->isChecked());
    EXPECT_FALSE(h.find<QCheckBox>("runwin")->isChecked());
}

} // namespace
} // namespace kestrune

namespace kestrune {
namespace {

// A folder nothing can be written into: read-only for a user, immutable for root (who ignores
// permissions); undone when it goes.
class ReadOnlyFolder
{
public:
    // Taking away the write permission comes first, and the probe then tells whether it had an
    // effect. If a file could still be created, the immutable flag is tried, which needs a file
    // system that supports it and may fail; callers therefore check locked() before relying on the
    // folder.
    explicit ReadOnlyFolder(fs::path folder)
        : m_folder(std::move(folder))
    {
        fs::permissions(m_folder, fs::perms::owner_read | fs::perms::owner_exec);
        if (!locked())
            m_immutable = std::system(("chattr +i '" + m_folder.string() + "' 2>/dev/null").c_str()) == 0;
    }
    // The flag has to go first, because permissions of an immutable folder cannot be changed.
    // Write access must be back before the temporary folder is removed, which holds as long as
    // this object is declared after the harness.
    ~ReadOnlyFolder()
    {
        if (m_immutable)
            (void)std::system(("chattr -i '" + m_folder.string() + "'").c_str());
        fs::permissions(m_folder, fs::perms::owner_all);
    }
    // Tries to create a file instead of reading the permissions, since root can write in spite of
    // them. The probe is removed again, and the error codes keep a refused access from throwing.
    bool locked() const
    {
        const fs::path probe = m_folder / ".probe";
        std::ofstream(probe) << "x";
        std::error_code ec;
        const bool created = fs::exists(probe, ec);
        fs::remove(probe, ec);
        return !created;
    }

private:
    fs::path m_folder;
    // Set when the flag was really applied, so the destructor does not try to remove one that was
    // never there.
    bool m_immutable = false;
};

TEST(OptionsDialog, AReadOnlyIniFolderKeepsTheOldFileAndTheDialogOpen)
{
    Harness h;
    const std::string old = "throttle                0\r\n";
    writeFile(h.dir / "ini" / "pong.ini", old);
    h.context(OptionsTarget::Game, "pong");
    h.open();
    // Locked after the opening, so the file is read normally and the save is what meets the
    // read-only folder.
    ReadOnlyFolder lock(h.dir / "ini");
    if (!lock.locked())
        GTEST_SKIP() << "this file system cannot make a folder read-only";
    h.find<QCheckBox>("runwin")->click();
    h.find<QPushButton>("Button1")->click();
    EXPECT_TRUE(h.dialog.isVisible());
    ASSERT_EQ(h.messages.texts.size(), 1);
    EXPECT_TRUE(h.messages.texts[0].contains("pong.ini")) << h.messages.texts[0].toStdString();
    EXPECT_EQ(readFile(h.dir / "ini" / "pong.ini"), old);
    std::vector<std::string> left;
    // Reading and entering the folder are still permitted, so it can be listed while locked.
    // Anything besides pong.ini would be a remnant of the failed save.
    for (const auto &entry : fs::directory_iterator(h.dir / "ini"))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"pong.ini"}) << "no temporary file left";
    h.find<QPushButton>("Button2")->click();
    EXPECT_FALSE(h.dialog.isVisible());
}

// The defaults' save writes mame.ini and then the BIOS files: when the ini folder refuses them,
// the message says that mame.ini was replaced and which files were not, and mame.ini is the new
// one.
TEST(OptionsDialog, ASaveThatStopsHalfWayNamesTheFilesSavedAndNot)
{
    Harness h;
    writeFile(h.dir / "mame.ini", "old\r\n");
    fs::create_directories(h.dir / "ini");
    h.context(OptionsTarget::Defaults);
    h.open();
    // mame.ini lies one level above this folder and stays writable, so the first file is saved and
    // the BIOS files after it fail.
    ReadOnlyFolder lock(h.dir / "ini");
    if (!lock.locked())
        GTEST_SKIP() << "this file system cannot make a folder read-only";
    h.messages.texts.clear(); // the opening's note that the BIOS files are not there yet
    h.find<QPushButton>("Button1")->click();
    EXPECT_TRUE(h.dialog.isVisible());
    ASSERT_EQ(h.messages.texts.size(), 1);
    const QString text = h.messages.texts[0];
    // The message has one line for the saved files and one for the others, so they are taken apart
    // before looking for names. value(0) gives an empty text when a line is absent, which fails
    // the check without an invalid access.
    const QStringList lines = text.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(0), QStringLiteral("The options were saved only in part.")) << text.toStdString();
    const QString saved = lines.filter(QStringLiteral("Saved: ")).value(0);
    const QString unsaved = lines.filter(QStringLiteral("Not saved: ")).value(0);
    EXPECT_TRUE(saved.contains(QStringLiteral("mame.ini"))) << text.toStdString();
    EXPECT_FALSE(saved.contains(QStringLiteral("neogeo.ini"))) << text.toStdString();
    for (const char *bios : {"neogeo.ini", "stvbios.ini", "playch10.ini"})
        EXPECT_TRUE(unsaved.contains(QLatin1String(bios))) << bios << ": " << text.toStdString();
    // The first file is not rolled back when the later ones fail, which is why the message has to
    // name it as saved.
    EXPECT_NE(readFile(h.dir / "mame.ini"), "old\r\n");
    h.find<QPushButton>("Button2")->click();
}

} // namespace
} // namespace kestrune
