// The first four tabs of the options dialog: display, screens, vector and sound.
#include "gui/options/optionsdialog.h"

#include "gui/frame/textcodec.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace kestrune {

namespace {

// Builds the display, screens, vector and sound pages of the dialog. Each builder creates a page
// without a parent, fills it with groups and returns it for the caller to own. The helpers of the
// dialog tie every option control to a field through accessors that take the option set as an
// argument; the renderer buttons are the exception and write to the set from their own handler.
// Tables drive the repetitive parts, and widgets needed later are stored in members on the way.
// Slider positions start from m_unbound, so building needs no bound options.
std::vector<QString> numbered(const char *first, const char *one, const char *many, int count)
{
    // The entry without a number takes position 0, so the entry for i stands at position i and the
    // list has count + 1 entries. A count of zero leaves just this one.
    std::vector<QString> captions{QObject::tr(first)};
    for (int i = 1; i <= count; ++i)
        captions.push_back(QObject::tr(i == 1 ? one : many).arg(i));
    return captions;
}

} // namespace

QWidget *OptionsDialog::buildDisplayTab()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);

    QGroupBox *display = group(page, "Display Options");
    auto *grid = new QGridLayout(display);
    // Shortens the switches of this group to a name, a caption and a member pointer. The inner
    // lambda copies the pointer because it outlives this call, and it states bool & so that the
    // control gets the field itself and not a copy of it.
    const auto sw = [this, display](const char *name, const char *caption, bool OptionSet::*field, bool updates = false) {
        return check(display, name, caption, [field](OptionSet &o) -> bool & { return o.*field; }, updates);
    };
    grid->addWidget(sw("waitvsync", "Wait for vertical sync", &OptionSet::waitvsync), 0, 0);
    grid->addWidget(sw("triplebuffer", "Triple buffering", &OptionSet::triplebuffer), 0, 1);
    grid->addWidget(sw("keepaspect", "Enforce aspect ratio", &OptionSet::keepaspect), 1, 0);
    grid->addWidget(sw("throttle", "Throttle", &OptionSet::throttle), 1, 1);
    grid->addWidget(sw("refreshspeed", "Refresh Speed", &OptionSet::refreshspeed), 2, 0);
    grid->addWidget(sw("syncmonitor", "Sync to monitor refresh", &OptionSet::syncmonitor), 2, 1);
    grid->addWidget(sw("switchres", "Switch resolutions to fit", &OptionSet::switchres), 3, 0);
    grid->addWidget(sw("stretch", "Stretch using hardware", &OptionSet::stretch), 3, 1);
    grid->addWidget(sw("ddfilter", "Bilinear Filtering", &OptionSet::ddfilter), 4, 0);
    // The label beside the filtering switch, enabled and disabled with it.
    grid->addWidget(label(display, "", "zoomscherm"), 4, 1);
    grid->addWidget(label(display, "Pre-scale filtering :"), 5, 0);
    // Position 0 reads "None" and position i reads i, up to kMaxPrescale, so raising that constant
    // lengthens the list without a change here.
    grid->addWidget(choice(display, "prescale", numbered("None", "%1", "%1", kMaxPrescale),
                           [](const OptionSet &o) { return int(o.prescale); }, [](OptionSet &o, int v) { o.prescale = v; }),
                    5, 1);
    // Run in window and auto frame skipping pass true, so changing either also runs
    // updateDependentControls. The other switches of this group only change their field.
    grid->addWidget(sw("runwin", "Run in window", &OptionSet::runwin, true), 6, 0);
    grid->addWidget(sw("maxwin", "Maximize window", &OptionSet::maxwin), 6, 1);
    grid->addWidget(sw("autoframeskip", "Auto frame skipping", &OptionSet::autoframeskip, true), 7, 0);
    // Ten numbered entries follow "Draw every frame", so the position equals the number of frames
    // skipped, from 0 to 10.
    grid->addWidget(choice(display, "frameskip", numbered("Draw every frame", "Skip %1 frame", "Skip %1 frames", 10),
                           [](const OptionSet &o) { return int(o.frameskip); }, [](OptionSet &o, int v) { o.frameskip = v; }),
                    7, 1);
    column->addWidget(display);

    QGroupBox *render = group(page, "Render System");
    auto *renderGrid = new QGridLayout(render);
    // The group is a plain object, not a widget, so it belongs to the dialog and not to a layout.
    // It keeps the four buttons exclusive and reports a click as an id.
    rendererGroup = new QButtonGroup(this);
    // The order must match kRendererCaptions and the values of Renderer, since one index picks the
    // name, the caption and the button id.
    static constexpr const char *rendererNames[] = {"direct3d", "ddraw", "opengl", "none"};
    for (std::size_t i = 0; i < rendererButtons.size(); ++i) {
        auto *button = new QRadioButton(tr(std::string(kRendererCaptions[i]).c_str()), render);
        button->setObjectName(QString::fromLatin1(rendererNames[i]));
        // The id is given explicitly because the click handler casts it straight to Renderer.
        // Without one, Qt would hand out negative ids of its own.
        rendererGroup->addButton(button, static_cast<int>(i));
        renderGrid->addWidget(button, static_cast<int>(i) / 2, static_cast<int>(i) % 2);
        rendererButtons[i] = button;
    }
    // Picking a renderer does not update the dependent controls: Bilinear Filtering follows at
    // the next update.
    connect(rendererGroup, &QButtonGroup::idClicked, this, [this](int id) {
        // While the set is being put on the controls, nothing may be written back from them, so a
        // signal arriving then is ignored.
        if (!m_refreshing)
            o().setRenderer(static_cast<Renderer>(id));
    });
    // The four renderer buttons fill rows 0 and 1, two to a row, so the fixed rows of this group
    // start at 2.
    renderGrid->addWidget(label(render, "Direct-X Version:"), 2, 0);
    // The accessors pass the number on unchanged, so the option holds the position in the list and
    // not the version named in the caption. The number of screens below is handled the same way.
    renderGrid->addWidget(choice(render, "directxversion", captionsOf({"Direct-X 8", "Direct-X 9"}),
                                 [](const OptionSet &o) { return int(o.directxversion); },
                                 [](OptionSet &o, int v) { o.directxversion = v; }),
                          2, 1);
    renderGrid->addWidget(label(render, "Number Of Screens:"), 3, 0);
    renderGrid->addWidget(choice(render, "numscreens", captionsOf({"1 Screen", "2 Screens", "3 Screens", "4 Screens"}),
                                 [](const OptionSet &o) { return int(o.numscreens); },
                                 [](OptionSet &o, int v) { o.numscreens = v; }),
                          3, 1);
    renderGrid->addWidget(label(render, "Effect :"), 4, 0);
    // The member is set first because filePicker takes the edit as an argument and the handler
    // uses it again when a file is chosen. That handler only sets the edit's text, reduced to the
    // bare name; the binding made by text() carries it into the set.
    effect = text(render, "effect", [](OptionSet &o) -> std::string & { return o.effect; });
    renderGrid->addWidget(filePicker(render, effect, "effectbutton",
                                     FileChoice{tr("Choose .PNG file"), tr("All files (*.png)"), QString(), false},
                                     [this](const QString &file) { effect->setText(effectName(file)); }),
                          4, 1);
    column->addWidget(render);

    QGroupBox *rotation = group(page, "Rotation");
    auto *rotationRow = new QHBoxLayout(rotation);
    rotationRow->addWidget(check(rotation, "flipupdown", "Flip Up/Down", [](OptionSet &o) -> bool & { return o.flipupdown; }));
    rotationRow->addWidget(check(rotation, "flipleftright", "Flip Left/Right",
                                 [](OptionSet &o) -> bool & { return o.flipleftright; }));
    rotationRow->addWidget(choice(rotation, "rotation",
                                  captionsOf({"Default", "Clockwise", "Anti-Clockwise", "None", "Auto Clockwise",
                                              "Auto Anti-Clockwise"}),
                                  [](const OptionSet &o) { return int(o.rotation); }, [](OptionSet &o, int v) { o.rotation = v; }));
    column->addWidget(rotation);

    // The seven correction sliders, each in its own box with its value label.
    struct Correction
    {
        const char *box;
        const char *name;
        // The type carries the range 50 to 200, the same limits the slider below is given. An
        // option with another range does not fit in this table.
        Level<50, 200> OptionSet::*field;
        ValueLabel label;
        const char *labelName;
    };
    static const Correction corrections[] = {
        {"Pause Brightness", "pauzebright", &OptionSet::pauzebright, ValueLabel::pausscherm, "pausscherm"},
        {"Brightness Correction", "brightness", &OptionSet::brightness, ValueLabel::brightscherm, "brightscherm"},
        {"Contrast Correction", "contrast", &OptionSet::contrast, ValueLabel::contrastscherm, "contrastscherm"},
        {"Gamma Correction", "gamma", &OptionSet::gamma, ValueLabel::gammascherm, "gammascherm"},
        {"Full Screen Gamma", "fullgamma", &OptionSet::fullgamma, ValueLabel::fullgammascherm, "fullgammascherm"},
        {"Full Screen Contrast", "fullcontrast", &OptionSet::fullcontrast, ValueLabel::fullcontrastscherm, "fullcontrastscherm"},
        {"Full Screen Brightness", "fullbrightness", &OptionSet::fullbrightness, ValueLabel::fullbrightscherm,
         "fullbrightscherm"},
    };
    auto *sliders = new QGridLayout;
    int n = 0;
    for (const Correction &c : corrections) {
        QGroupBox *box = group(page, c.box);
        auto *row = new QHBoxLayout(box);
        QLabel *value = label(box, "", c.labelName);
        // The text is passed with its length because it comes as a view, which need not end in a
        // zero byte.
        value->setText(QString::fromLatin1(ValueLabelInitialText(c.label).data(), int(ValueLabelInitialText(c.label).size())));
        // A fixed minimum keeps the slider from changing its length each time the value text
        // becomes a little wider or narrower.
        value->setMinimumWidth(32);
        // Stored before the slider is made, so valueLabel() already returns this label while
        // slider() runs.
        m_valueLabels[static_cast<std::size_t>(c.label)] = value;
        const auto field = c.field;
        row->addWidget(slider(box, c.name, 50, 200, m_unbound.*field, [field](const OptionSet &o) { return int(o.*field); },
                              [field](OptionSet &o, int v) { o.*field = v; }, c.label),
                       1);
        row->addWidget(value);
        // Two boxes go on each row. The seventh, with n = 6, stands alone in row 3, column 0.
        sliders->addWidget(box, n / 2, n % 2);
        ++n;
    }
    column->addLayout(sliders);
    column->addStretch(1);
    return page;
}

QWidget *OptionsDialog::buildScreensTab()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    QGroupBox *options = group(page, "Screen Options");
    auto *groups = new QVBoxLayout(options);
    // Screens 1 to 4 are the emulator's screens 0 to 3; the default screen comes last.
    static constexpr const char *captions[] = {"Screen 1", "Screen 2", "Screen 3", "Screen 4", "Default Screen"};
    // One pass per screen group. With g = 0, number is 0, list is 1 and digit is "0", which names
    // the box screenshow0. With g = 4, number is -1, list is 0 and digit is empty, which names it
    // screenshow.
    for (int g = 0; g < 5; ++g) {
        const int number = g < 4 ? g : -1;
        // The default screen is shown last but kept first in the arrays, so screen n of the
        // emulator is found at n + 1.
        const std::size_t list = number < 0 ? 0 : static_cast<std::size_t>(number) + 1;
        const std::string digit = number < 0 ? std::string() : std::to_string(number);
        const auto named = [&digit](const char *base) { return std::string(base) + digit; };
        QGroupBox *box = group(options, captions[g]);
        auto *grid = new QGridLayout(box);

        const std::string screenName = named("screenshow");
        grid->addWidget(label(box, "Screen:"), 0, 0);
        // The list starts with "Auto" alone, which keeps position 0 when further entries are added
        // behind it. The accessors copy number and look up the group on each call, so they work on
        // whichever set they are handed.
        screenLists[list] = choice(box, screenName.c_str(), {tr("Auto")},
                                   [number](const OptionSet &o) { return o.screenGroup(number).screenshow; },
                                   [number](OptionSet &o, int v) { o.screenGroup(number).screenshow = v; });
        grid->addWidget(screenLists[list], 0, 1, 1, 4);

        const std::string resName = named("ressize");
        grid->addWidget(label(box, "Resolution:"), 1, 0);
        resolutionLists[list] = choice(box, resName.c_str(), {tr("Auto")},
                                       [number](const OptionSet &o) { return o.screenGroup(number).ressize; },
                                       [number](OptionSet &o, int v) { o.screenGroup(number).ressize = v; });
        grid->addWidget(resolutionLists[list], 1, 1, 1, 4);

        const std::string viewName = named("view");
        grid->addWidget(label(box, "View:"), 2, 0);
        std::vector<QString> views;
        for (std::string_view caption : kViewCaptions)
            views.push_back(tr(std::string(caption).c_str()));
        grid->addWidget(choice(box, viewName.c_str(), views, [number](const OptionSet &o) { return int(o.screenGroup(number).view); },
                               [number](OptionSet &o, int v) { o.screenGroup(number).view = v; }),
                        2, 1, 1, 4);

        // The digit stands in the middle of this name, as in aspect0auto, so named(), which
        // appends it, cannot build it.
        const std::string autoName = number < 0 ? std::string("aspectauto") : "aspect" + digit + "auto";
        grid->addWidget(check(box, autoName.c_str(), "Auto Aspect Ratio",
                              [number](OptionSet &o) -> bool & { return o.screenGroup(number).aspectauto; }, true),
                        3, 0, 1, 5);
        const std::string ratioName = named("aspectratioscherm");
        grid->addWidget(label(box, "Aspect Ratio:", ratioName.c_str()), 4, 0);
        const std::string xName = named("aspectx");
        const std::string yName = named("aspecty");
        // Each side of the ratio takes one character from 1 to 9, as in 4 : 3. Zero is missing
        // from the allowed characters, so it cannot be typed as a side.
        grid->addWidget(filtered(box, xName.c_str(), QStringLiteral("123456789"), 1,
                                 [number](OptionSet &o) -> std::string & { return o.screenGroup(number).aspectx; }),
                        4, 1);
        grid->addWidget(label(box, ":"), 4, 2);
        grid->addWidget(filtered(box, yName.c_str(), QStringLiteral("123456789"), 1,
                                 [number](OptionSet &o) -> std::string & { return o.screenGroup(number).aspecty; }),
                        4, 3);
        // Column 4 takes the spare width, which keeps the two short ratio boxes next to their
        // colon. The lists above span columns 1 to 4 and so still get the full width.
        grid->setColumnStretch(4, 1);
        groups->addWidget(box);
    }
    // By default a combo box grows with its contents, and a long adapter name would widen the
    // whole dialog. This policy sizes it by a minimum length instead.
    for (QComboBox *box : screenLists)
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    for (QComboBox *box : resolutionLists) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // The opened list gets a minimum width of its own, so its entries stay readable even where
        // the closed box is narrower.
        box->view()->setMinimumWidth(145);
    }
    column->addWidget(options);
    column->addStretch(1);
    return page;
}

QWidget *OptionsDialog::buildVectorTab()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    QGroupBox *vector = group(page, "Vector settings");
    auto *vectorRow = new QVBoxLayout(vector);
    vectorRow->addWidget(check(vector, "antivector", "Antialiasing", [](OptionSet &o) -> bool & { return o.antivector; }));
    column->addWidget(vector);

    QGroupBox *beam = group(page, "Beam settings");
    auto *grid = new QGridLayout(beam);
    grid->addWidget(label(beam, "Beam width:"), 0, 0);
    // The slider works in whole numbers from 100 to 1600 with a tick every 50, and the accessors
    // pass them on unscaled. The text beside it is a separate matter, handled through the value
    // label.
    grid->addWidget(slider(beam, "beam", 100, 1600, m_unbound.beam, [](const OptionSet &o) { return int(o.beam); },
                           [](OptionSet &o, int v) { o.beam = v; }, ValueLabel::beamscherm, 50),
                    0, 1);
    // This text and the "0" for flicker are fixed starting texts and are not worked out from the
    // slider's position.
    m_valueLabels[std::size_t(ValueLabel::beamscherm)] = label(beam, "1", "beamscherm");
    grid->addWidget(valueLabel(ValueLabel::beamscherm), 0, 2);
    grid->addWidget(label(beam, "Flicker:"), 1, 0);
    grid->addWidget(slider(beam, "flicker", 0, 100, m_unbound.flicker, [](const OptionSet &o) { return int(o.flicker); },
                           [](OptionSet &o, int v) { o.flicker = v; }, ValueLabel::flickerscherm),
                    1, 1);
    m_valueLabels[std::size_t(ValueLabel::flickerscherm)] = label(beam, "0", "flickerscherm");
    grid->addWidget(valueLabel(ValueLabel::flickerscherm), 1, 2);
    column->addWidget(beam);
    column->addStretch(1);
    return page;
}

QWidget *OptionsDialog::buildSoundTab()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    // Placed on the page above the group and not inside it, since it governs sound as a whole. The
    // true makes a change run updateDependentControls.
    column->addWidget(check(page, "sound", "Enable sound and sound CPU's", [](OptionSet &o) -> bool & { return o.sound; }, true));

    QGroupBox *sound = group(page, "Sound");
    auto *grid = new QGridLayout(sound);
    grid->addWidget(check(sound, "samples", "Use samples", [](OptionSet &o) -> bool & { return o.samples; }), 0, 0, 1, 2);
    grid->addWidget(label(sound, "Samplerate :", "sampleratelabel"), 1, 0);
    std::vector<QString> rates;
    // The rates are converted without tr(), unlike most captions, because they are not texts to
    // translate. The option receives the position in this list and not the rate itself, so the
    // order of kSampleRateCaptions matters.
    for (std::string_view rate : kSampleRateCaptions)
        rates.push_back(QString::fromLatin1(rate.data(), int(rate.size())));
    grid->addWidget(choice(sound, "samplerate", rates, [](const OptionSet &o) { return int(o.samplerate); },
                           [](OptionSet &o, int v) { o.samplerate = v; }),
                    1, 1);
    grid->addWidget(check(sound, "savesound", "Save sound (.wav)", [](OptionSet &o) -> bool & { return o.savesound; }, true),
                    2, 0, 1, 2);
    grid->addWidget(label(sound, "File name:", "wavefile"), 3, 0);
    // The edit must exist before recordingPicker takes it. Both accessors name soundfile and have
    // to stay the same, so that the edit and its picker serve one option.
    soundfile = text(sound, "soundfile", [](OptionSet &o) -> std::string & { return o.soundfile; });
    grid->addWidget(recordingPicker(sound, soundfile, "soundfilebutton", "All files (*.wav)", ".wav", "soundclip.wav",
                                    [](OptionSet &o) -> std::string & { return o.soundfile; }),
                    3, 1);
    column->addWidget(sound);

    QGroupBox *latency = group(page, "Audio Latency");
    auto *latencyRow = new QHBoxLayout(latency);
    // Only four positions, 1 to 4, with no zero: the lowest setting is still 1.
    latencyRow->addWidget(slider(latency, "latency", 1, 4, m_unbound.latency, [](const OptionSet &o) { return int(o.latency); },
                                 [](OptionSet &o, int v) { o.latency = v; }, ValueLabel::latencyscherm),
                          1);
    m_valueLabels[std::size_t(ValueLabel::latencyscherm)] = label(latency, "", "latencyscherm");
    latencyRow->addWidget(valueLabel(ValueLabel::latencyscherm));
    column->addWidget(latency);

    QGroupBox *volume = group(page, "Volume Attenuation");
    auto *volumeRow = new QHBoxLayout(volume);
    // The value from 0 to 32 goes into the option without a change of sign or scale, so any
    // conversion belongs to the code that reads the option.
    volumeRow->addWidget(slider(volume, "volume", 0, 32, m_unbound.volume, [](const OptionSet &o) { return int(o.volume); },
                                [](OptionSet &o, int v) { o.volume = v; }, ValueLabel::volumescherm),
                         1);
    m_valueLabels[std::size_t(ValueLabel::volumescherm)] = label(volume, "", "volumescherm");
    volumeRow->addWidget(valueLabel(ValueLabel::volumescherm));
    column->addWidget(volume);
    column->addStretch(1);
    return page;
}

} // namespace kestrune
