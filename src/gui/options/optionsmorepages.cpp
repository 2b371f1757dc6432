// The last three tabs of the options dialog (input devices, misc, BIOS) and the hints.
#include "gui/options/optionsdialog.h"

#include "core/options/biosinifiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>

namespace kestrune {

// Builds the input, misc and BIOS pages of the dialog and sets the tool tips. Each builder makes a
// page without a parent, fills it from top to bottom through shared helpers such as check, choice
// and slider, and returns it, so the caller has to give it an owner. The controls reach their
// option through small lambdas that are handed an option set, not a fixed one. Widgets needed
// later are kept in members such as m_valueLabels, avifile and biosBoxes. The hints have to come
// after the building, because they go by control names and by list arrays that the builders fill.
QWidget *OptionsDialog::buildInputTab()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);

    QGroupBox *input = group(page, "Input");
    auto *grid = new QGridLayout(input);
    grid->addWidget(label(input, "External Controller :"), 0, 0);
    // choice() gets captions and an int getter and setter but no table of values, and these
    // accessors add no offset. The order of the captions therefore has to follow the numbers the
    // option uses; an entry put in the middle would shift the meaning of those behind it.
    grid->addWidget(choice(input, "controller", captionsOf({"Keyboard", "Hotrod", "Hotrod Se", "Slickstik", "X-Arcade"}),
                           [](const OptionSet &o) { return int(o.controller); }, [](OptionSet &o, int v) { o.controller = v; }),
                    0, 1);
    // The return type has to be spelled out as bool &. Left to deduction, the lambda would return
    // a copy of the flag, and the control needs the field inside the set to write to.
    grid->addWidget(check(input, "mouse", "Mouse", [](OptionSet &o) -> bool & { return o.mouse; }), 1, 0);
    grid->addWidget(check(input, "steadykey", "Steadykey support", [](OptionSet &o) -> bool & { return o.steadykey; }), 1, 1);
    grid->addWidget(check(input, "multikeyboard", "Multi Keyboard", [](OptionSet &o) -> bool & { return o.multikeyboard; }), 2, 0);
    grid->addWidget(check(input, "multimouse", "Multi Mouse", [](OptionSet &o) -> bool & { return o.multimouse; }), 2, 1);
    column->addWidget(input);

    QGroupBox *lightgun = group(page, "Lightgun");
    auto *lightgunRow = new QHBoxLayout(lightgun);
    // The trailing true is updatesDependents: a change of this switch also runs
    // updateDependentControls. The two switches after it leave the flag at its default of false.
    lightgunRow->addWidget(check(lightgun, "lightgun", "Use Lightgun", [](OptionSet &o) -> bool & { return o.lightgun; }, true));
    lightgunRow->addWidget(check(lightgun, "dual", "Dual lightgun", [](OptionSet &o) -> bool & { return o.dual; }));
    lightgunRow->addWidget(check(lightgun, "offscreen", "Offscreen shots reload", [](OptionSet &o) -> bool & { return o.offscreen; }));
    column->addWidget(lightgun);

    QGroupBox *joystick = group(page, "Joystick");
    auto *joyGrid = new QGridLayout(joystick);
    // Spans three columns because the rows below it need three: caption, slider and value label.
    joyGrid->addWidget(check(joystick, "joystick", "Use Joystick", [](OptionSet &o) -> bool & { return o.joystick; }), 0, 0, 1, 3);
    joyGrid->addWidget(label(joystick, "Joystick Deadzone :"), 1, 0);
    // The starting position comes from m_unbound, the dialog's own set, so the page can be built
    // while m_options is still null. The final 10 is the tick interval on a range of 0 to 100.
    joyGrid->addWidget(slider(joystick, "deadzone", 0, 100, m_unbound.deadzone, [](const OptionSet &o) { return int(o.deadzone); },
                              [](OptionSet &o, int v) { o.deadzone = v; }, ValueLabel::deadzonescherm, 10),
                       1, 1);
    // The label is stored only after slider() has returned, and m_valueLabels starts out with null
    // pointers. Code that runs while the slider is being made must therefore not count on
    // valueLabel(). The next statement does need the entry, so these two cannot change places.
    m_valueLabels[std::size_t(ValueLabel::deadzonescherm)] = label(joystick, "", "deadzonescherm");
    joyGrid->addWidget(valueLabel(ValueLabel::deadzonescherm), 1, 2);
    joyGrid->addWidget(label(joystick, "Joystick Saturation :"), 2, 0);
    joyGrid->addWidget(slider(joystick, "saturation", 0, 100, m_unbound.saturation,
                              [](const OptionSet &o) { return int(o.saturation); }, [](OptionSet &o, int v) { o.saturation = v; },
                              ValueLabel::saturationscherm, 10),
                       2, 1);
    m_valueLabels[std::size_t(ValueLabel::saturationscherm)] = label(joystick, "", "saturationscherm");
    joyGrid->addWidget(valueLabel(ValueLabel::saturationscherm), 2, 2);
    column->addWidget(joystick);

    QGroupBox *analog = group(page, "Analog Game Devices");
    auto *analogGrid = new QGridLayout(analog);
    std::vector<QString> devices;
    // A string_view need not end in a zero byte, but tr() takes a C string. The temporary
    // std::string supplies the terminator and lives until the call is over.
    for (std::string_view caption : kDeviceCaptions)
        devices.push_back(tr(std::string(caption).c_str()));
    // One caption and box pair of the analog grid. The member pointer admits Choice<4> fields
    // only, so the options in the table can share the single list of device captions built above.
    struct Device
    {
        const char *caption;
        const char *name;
        Choice<4> OptionSet::*field;
    };
    // The place in this table decides the place on the page. Eight entries fill grid rows 0 to 3;
    // a ninth would land on row 4, which the joystick axes below occupy with fixed numbers.
    static const Device deviceRows[] = {
        {"Paddle:", "paddle_controller", &OptionSet::paddle_controller},
        {"Adstick:", "adstick_controller", &OptionSet::adstick_controller},
        {"Lightgun:", "lightgun_controller", &OptionSet::lightgun_controller},
        {"Pedal:", "pedal_controller", &OptionSet::pedal_controller},
        {"Dial:", "dial_controller", &OptionSet::dial_controller},
        {"Trackball:", "trackball_controller", &OptionSet::trackball_controller},
        {"Positional:", "positional_controller", &OptionSet::positional_controller},
        {"Mouse:", "mouse_controller", &OptionSet::mouse_controller},
    };
    int row = 0;
    for (const Device &d : deviceRows) {
        // The lambdas outlive the loop, so they capture this copy of the member pointer by value
        // instead of referring to the loop variable.
        const auto field = d.field;
        // Two pairs go on each grid row, a pair being a caption and its box. The pedal, with row =
        // 3, gets grid row 3 / 2 = 1, its caption in column (3 % 2) * 2 = 2 and its box in column
        // 3.
        analogGrid->addWidget(label(analog, d.caption), row / 2, (row % 2) * 2);
        analogGrid->addWidget(choice(analog, d.name, devices, [field](const OptionSet &o) { return int(o.*field); },
                                     [field](OptionSet &o, int v) { o.*field = v; }),
                              row / 2, (row % 2) * 2 + 1);
        ++row;
    }
    analogGrid->addWidget(label(analog, "Joystick Axes:"), 4, 0);
    analogGrid->addWidget(choice(analog, "joystick_axes", captionsOf({"Auto", "Custom"}),
                                 [](const OptionSet &o) { return int(o.joystick_axes); },
                                 [](OptionSet &o, int v) { o.joystick_axes = v; }),
                          4, 1);
    // Caption and edit take two columns each, which together match the four columns of the device
    // pairs above and leave the map text more width than a single box has.
    analogGrid->addWidget(label(analog, "Custom Joystick Axes:"), 5, 0, 1, 2);
    analogGrid->addWidget(text(analog, "joystick_custom_map", [](OptionSet &o) -> std::string & { return o.joystick_custom_map; }),
                          5, 2, 1, 2);
    column->addWidget(analog);
    // The stretch takes the spare height, so the groups stay together at the top when the page is
    // taller than they need.
    column->addStretch(1);
    return page;
}

QWidget *OptionsDialog::buildMiscTab()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);

    QGroupBox *misc = group(page, "Misc");
    auto *grid = new QGridLayout(misc);
    // Describes a switch that only changes its own field. Switches that must also update the
    // dependent controls, such as saveavi and savemng below, do not fit in this table, because it
    // has no place for that flag.
    struct Switch
    {
        const char *name;
        const char *caption;
        bool OptionSet::*field;
    };
    static const Switch switches[] = {
        {"gameinfo", "Skip gameinfo", &OptionSet::gameinfo},
        {"cheats", "Allow cheats", &OptionSet::cheats},
        {"sleep", "Sleep when Idle", &OptionSet::sleep},
        {"autosavestate", "Auto-Save Game States", &OptionSet::autosavestate},
        {"multithreading", "Enable Multithreading", &OptionSet::multithreading},
        {"readconfig", "Read Config. files", &OptionSet::readconfig},
        {"coin_lockout", "Coin Lockout", &OptionSet::coin_lockout},
        {"debug", "Debug", &OptionSet::debug},
        {"watchdog", "Watchdog", &OptionSet::watchdog},
        {"errorlog", "Error Log", &OptionSet::errorlog},
        {"verbose", "Verbose", &OptionSet::verbose},
        {"oslog", "Log data to OS", &OptionSet::oslog},
        {"updateinpause", "Update In Pause", &OptionSet::updateinpause},
    };
    int n = 0;
    for (const Switch &s : switches) {
        const auto field = s.field;
        // Switches run from left to right, two to a row: the third one, with n = 2, starts row 1
        // in column 0.
        grid->addWidget(check(misc, s.name, s.caption, [field](OptionSet &o) -> bool & { return o.*field; }), n / 2, n % 2);
        ++n;
    }
    // The first free row after the switches, rounded up for an odd count. The 13 switches end in
    // row 6, column 0, and (13 + 1) / 2 gives 7; with 12 it would be 6, again the first free row.
    int line = (n + 1) / 2;
    grid->addWidget(label(misc, "Seconds to Run:", "frameslabel"), line, 0);
    // The allowed characters are digits only, but the option holds the text itself, hence the
    // string accessor. The row counter goes up here and not at the caption, so that both land in
    // the same row; the pairs below work the same way.
    grid->addWidget(filtered(misc, "frames", QStringLiteral("0123456789"), 0, [](OptionSet &o) -> std::string & { return o.frames; }),
                    line++, 1);
    grid->addWidget(check(misc, "saveavi", "Save AVI Movie (.avi)", [](OptionSet &o) -> bool & { return o.saveavi; }, true),
                    line++, 0, 1, 2);
    grid->addWidget(label(misc, "File name:", "movie2file"), line, 0);
    // The edit must exist before recordingPicker takes it as an argument. text() ties it to the
    // option, and the picker gets a second accessor for the same option. The two accessors have to
    // keep naming one field, or the edit and its picker would work on different options.
    avifile = text(misc, "avifile", [](OptionSet &o) -> std::string & { return o.avifile; });
    grid->addWidget(recordingPicker(misc, avifile, "avifilebutton", "AVI files (*.avi)", ".avi", "movieclip.avi",
                                    [](OptionSet &o) -> std::string & { return o.avifile; }),
                    line++, 1);
    grid->addWidget(check(misc, "savemng", "Save MNG Movie (.mng)", [](OptionSet &o) -> bool & { return o.savemng; }, true),
                    line++, 0, 1, 2);
    grid->addWidget(label(misc, "File name:", "Moviefile"), line, 0);
    // Follows the same steps as the AVI pair, with its own extension and default name. With 13
    // switches above, the MNG switch is in row 10 and this file name in row 11.
    mngfile = text(misc, "mngfile", [](OptionSet &o) -> std::string & { return o.mngfile; });
    grid->addWidget(recordingPicker(misc, mngfile, "mngfilebutton", "All files (*.mng)", ".mng", "movieclip.mng",
                                    [](OptionSet &o) -> std::string & { return o.mngfile; }),
                    line++, 1);
    column->addWidget(misc);

    QGroupBox *artwork = group(page, "Additional game artwork");
    auto *artGrid = new QGridLayout(artwork);
    artGrid->addWidget(check(artwork, "artworkcrop", "Artwork crop", [](OptionSet &o) -> bool & { return o.artworkcrop; }), 0, 0);
    artGrid->addWidget(check(artwork, "backdrops", "Use Backdrops", [](OptionSet &o) -> bool & { return o.backdrops; }), 0, 1);
    artGrid->addWidget(check(artwork, "overlays", "Use Overlays", [](OptionSet &o) -> bool & { return o.overlays; }), 1, 0);
    artGrid->addWidget(check(artwork, "bezels", "Use Bezels", [](OptionSet &o) -> bool & { return o.bezels; }), 1, 1);
    column->addWidget(artwork);

    QGroupBox *priority = group(page, "MAME Priority");
    auto *priorityRow = new QHBoxLayout(priority);
    priorityRow->addWidget(label(priority, "Low"));
    // The range runs from -15 to 1, so zero is one step below the upper end and not in the middle.
    // The stretch factor of 1 gives the slider the width that the captions and the value label
    // leave over.
    priorityRow->addWidget(slider(priority, "highpriority", -15, 1, m_unbound.highpriority,
                                  [](const OptionSet &o) { return int(o.highpriority); },
                                  [](OptionSet &o, int v) { o.highpriority = v; }, ValueLabel::prioritylabel),
                           1);
    priorityRow->addWidget(label(priority, "High"));
    m_valueLabels[std::size_t(ValueLabel::prioritylabel)] = label(priority, "", "prioritylabel");
    priorityRow->addWidget(valueLabel(ValueLabel::prioritylabel));
    column->addWidget(priority);

    QGroupBox *speed = group(page, "MAME Speed");
    auto *speedGrid = new QGridLayout(speed);
    // The slider covers the three columns in which the captions below stand, with the value label
    // outside them in column 3. Those captions are fixed texts for the ends and the middle of 0 to
    // 200, so a new range needs new captions.
    speedGrid->addWidget(slider(speed, "speed", 0, 200, m_unbound.speed, [](const OptionSet &o) { return int(o.speed); },
                                [](OptionSet &o, int v) { o.speed = v; }, ValueLabel::speedlabel),
                         0, 0, 1, 3);
    m_valueLabels[std::size_t(ValueLabel::speedlabel)] = label(speed, "", "speedlabel");
    speedGrid->addWidget(valueLabel(ValueLabel::speedlabel), 0, 3);
    speedGrid->addWidget(label(speed, "0%"), 1, 0, Qt::AlignLeft);
    speedGrid->addWidget(label(speed, "100%"), 1, 1, Qt::AlignHCenter);
    speedGrid->addWidget(label(speed, "200%"), 1, 2, Qt::AlignRight);
    column->addWidget(speed);

    QGroupBox *snapshots = group(page, "Snapshot Settings");
    auto *snapGrid = new QGridLayout(snapshots);
    snapGrid->addWidget(label(snapshots, "Snapshot Format:"), 0, 0);
    // The slash and the increment are part of the caption texts only. What reaches the option is a
    // number, so these captions too must stay in the order of the option's values.
    snapGrid->addWidget(choice(snapshots, "snapshotformat",
                               captionsOf({"Romname", "Romname_Increment", "Romname/Romname", "Romname/Romname_Increment",
                                           "Romname/Increment"}),
                               [](const OptionSet &o) { return int(o.snapshotformat); },
                               [](OptionSet &o, int v) { o.snapshotformat = v; }),
                        0, 1);
    snapGrid->addWidget(label(snapshots, "Snapshot View:"), 1, 0);
    snapGrid->addWidget(choice(snapshots, "snapshotview",
                               captionsOf({"Auto", "Internal", "Standard", "Native", "Coctail", "Pixel Aspect"}),
                               [](const OptionSet &o) { return int(o.snapshotview); },
                               [](OptionSet &o, int v) { o.snapshotview = v; }),
                        1, 1);
    snapGrid->addWidget(label(snapshots, "Snapshot Resolution:"), 2, 0);
    // choice() has no updatesDependents flag as check() has, so the update is connected by hand
    // below. Qt runs slots in the order they were connected, so this one comes after whatever
    // choice() itself connected to the same signal. The update reads the set and needs the new
    // value there.
    snapshotresolution = choice(snapshots, "snapshotresolution", captionsOf({"Auto", "Custom"}),
                                [](const OptionSet &o) { return int(o.snapshotresolution); },
                                [](OptionSet &o, int v) { o.snapshotresolution = v; });
    // Picking another entry updates the dependent controls; a reading or reset does through showOptions.
    connect(snapshotresolution, &QComboBox::activated, this, [this] { updateDependentControls(); });
    snapGrid->addWidget(snapshotresolution, 2, 1);
    snapGrid->addWidget(label(snapshots, "Custom:"), 3, 0);
    Snapshotcustom = text(snapshots, "Snapshotcustom", [](OptionSet &o) -> std::string & { return o.Snapshotcustom; });
    snapGrid->addWidget(Snapshotcustom, 3, 1);
    column->addWidget(snapshots);
    column->addStretch(1);
    return page;
}

QWidget *OptionsDialog::buildBiosTab()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    QGroupBox *bios = group(page, "Bios Settings");
    auto *grid = new QGridLayout(bios);
    // Shown in this order; the boxes are kept in the order of the BIOS files.
    struct Row
    {
        const char *caption;
        const char *name;
        // Index into both kBiosIniFiles and biosBoxes. It is independent of the row's place on the
        // page.
        std::size_t file;
    };
    // Read from left to right, line by line. Each index from 0 to 5 appears once: a repeated one
    // would overwrite the pointer to an earlier box, and a skipped one would leave its slot null.
    static const Row rows[] = {
        {"ST-V Bios :", "stvbios", 1},          {"Megaplay Bios :", "megaplaybios", 2},
        {"NeoGeo Bios :", "neogeobios", 0},     {"Deco Cassette System Bios :", "decocassbios", 3},
        {"Arcadia System Bios :", "arbios", 4}, {"Playchoice-10 Bios :", "playchoicebios", 5},
    };
    int line = 0;
    for (const Row &r : rows) {
        const BiosIniFile &file = kBiosIniFiles[r.file];
        grid->addWidget(label(bios, r.caption), line, 0);
        biosBoxes[r.file] = choice(bios, r.name, {}, file.choice, file.setChoice);
        grid->addWidget(biosBoxes[r.file], line++, 1);
    }
    column->addWidget(bios);
    column->addStretch(1);
    return page;
}

// Runs after the tabs are built: the loops below go through screenLists and resolutionLists, whose
// pointers are null until the screens tab fills them. The names are the ones the builders gave the
// controls. They are plain literals that the compiler cannot match up, so renaming a control in a
// builder calls for the same change here.
void OptionsDialog::applyHints()
{
    setHint("stretch", "Uses the hardware stretching abilities of modern graphic cards");
    setHint("runwin", "Run MAME in either a window or full screen");
    setHint("maxwin", "Controls initial window size in windowed mode");
    setHint("frameskip", "Specifies the frameskip value");
    setHint("keepaspect", "Enables aspect ratio enforcement");
    setHint("throttle", "Throttle will attempts to keep the game running at the game's intended speed");
    setHint("syncmonitor", "Enables speed throttling only to the refresh of your monitor");
    setHint("switchres", "Enables resolution switching");
    setHint("brightness", "Adjusts the brightness correction");
    setHint("gamma", "Adjusts the gamma correction");
    setHint("pauzebright", "Adjusts the brightness when pauzing a game");
    setHint("fullbrightness", "Adjusts the full screen brightness");
    // This is the name of the fourth renderer button on the display tab, not a word for a missing
    // control.
    setHint("none", "Use no video rendering for benchmarking");
    setHint("effect", "Use any .PNG file for a raster effect.");
    setHint("contrast", "Adjusts the contrast correction");
    setHint("prescale", "Pre-scale up the image with point filtering before fitting the image to the screen");
    setHint("fullgamma", "Adjusts the full screen Gamma correction");
    setHint("fullcontrast", "Adjusts the full screen contrast correction");
    setHint("ddfilter", "Uses Bilinear filtering for optimizing screen");
    setHint("refreshspeed", "Allows MAME to dynamically adjust the gameplay speed");
    setHint("autoframeskip", "Automatically determines the frameskip level");
    setHint("waitvsync", "Waits for the refresh period on your computer's monitor to finish");
    setHint("triplebuffer", "Uses three buffers instead of none");
    // The screen lists carry numbered names, so one loop over the array gives the five of them the
    // same text without spelling out each name.
    for (QComboBox *box : screenLists)
        box->setToolTip(tr("Sets the video adaptor (only available are shown)"));
    // Every resolution list but ressize3 (the last) has the hint.
    for (std::size_t i = 0; i + 1 < resolutionLists.size(); ++i)
        resolutionLists[i]->setToolTip(tr("Sets the screen resolution manually. (Only available resoutions are displayed)"));
    setHint("antivector", "Antialiasing for vector games");
    setHint("beam", "Sets the width in pixels of the vectors.");
    setHint("flicker", "Makes the vectors flicker.");
    setHint("samples", "Use samples if available");
    setHint("volume", "Sets the startup volume");
    setHint("samplerate", "Sets the audio sample rate. Lower samplerates results in faster emulation");
    setHint("sound", "Enable or disable sound altogether");
    setHint("latency", "This controls the amount of latency built into the audio streaming");
    setHint("steadykey", "Makes it easier to register simultaneous button presses");
    setHint("lightgun", "Controls whether or not MAME looks for a lightgun controller to use");
    setHint("mouse", "Controls whether or not MAME looks for a mouse controller to use");
    setHint("controller", "Enables support for special controllers");
    setHint("joystick", "Controls whether or not MAME looks for joystick/gamepad controllers");
    setHint("deadzone", "Adjusts the deadzone of a analog joystick");
    setHint("saturation", "Adjusts the saturation of a analog joystick");
    setHint("frames", "Determines how many frames to run. (0 = Infinity)");
    // The caption has a name of its own so that it can show the same hint as the edit beside it.
    setHint("frameslabel", "Determines how many frames to run. (0 = Infinity)");
    setHint("gameinfo", "Forces MAME to skip displaying the game info screen");
    setHint("artworkcrop", "This will crop the artwork to the game screen area only");
    setHint("bezels", "Enables/disables the display of bezels");
    setHint("overlays", "Enables/disables the display of overlays");
    setHint("backdrops", "Enables/disables the display of backdrops");
    setHint("errorlog", "Writes a log file with occured errors");
    setHint("debug", "Writes a log file with occured errors");
    setHint("watchdog", "Writes a log file with occured errors");
    setHint("verbose", "Displays some diagnostic information at startup. Important when reporting bugs.");
    setHint("autosavestate",
            "When enabled and the game supports Savestates it automatically loads a game at startup and saves it at exit.");
    setHint("highpriority", "Here you can set the priority for Mame");
    setHint("speed", "Sets up the emulation speed.");
    setHint("snapshotformat", "Choose the snapshot format");
    setHint("snapshotview", "Snapshot view setting");
    setHint("snapshotresolution", "Snapshot resolution can be set to automatic or custom");
    setHint("Snapshotcustom", "Format : Width X Height");
}

} // namespace kestrune
