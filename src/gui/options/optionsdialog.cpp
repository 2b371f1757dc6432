/*
 * Ties the option controls to one option set in both directions and moves that set between the
 * screen and the ini file. The helpers that build an editable control also register a refresher
 * for it; showOptions runs these with m_refreshing set, so that showing a value is not taken for
 * an edit. showEvent reads the file of the context given by setContext, shows the set and then
 * works out which controls can be used. OK writes the set back, while Default and the presets
 * change it in memory. bind and setContext belong before the showing, because the read uses both.
 */
#include "gui/options/optionsdialog.h"

#include "core/options/dependentcontrols.h"
#include "core/options/emulatoriniwrite.h"
#include "core/options/emulatoroptions.h"
#include "core/options/optionkeys.h"
#include "core/options/presetsetting.h"
#include "core/settings/settingsstore.h"
#include "core/text/strictconversion.h"
#include "gui/frame/messages.h"
#include "gui/frame/textcodec.h"
#include "gui/frame/windowplace.h"
#include "gui/options/filteredlineedit.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QSlider>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrune {

namespace {

// A tab's page: its controls in a column that scrolls when it is taller than the screen
// allows. It asks for the room its content needs, so that the dialog grows to the widest page
// of the language shown.
class PageArea : public QScrollArea
{
public:
    // The scroll bar's width is counted even while no bar is visible: content 500 wide with a bar
    // of 16 and no frame asks for 516. A bar that appears later then covers no controls.
    QSize sizeHint() const override
    {
        const QSize content = widget() ? widget()->sizeHint() : QSize();
        const int frame = 2 * frameWidth();
        return {content.width() + verticalScrollBar()->sizeHint().width() + frame, content.height() + frame};
    }
};

QWidget *scrolled(QWidget *content)
{
    auto *area = new PageArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    // Without a horizontal bar the width must come from sizeHint, which fitToContent takes into
    // account when it sizes the dialog.
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(content);
    return area;
}

QString defaultChooser(QWidget *parent, const FileChoice &choice)
{
    // Both dialogs return an empty string when the user cancels, and filePicker depends on that.
    // The save dialog also takes the name of a file that does not exist yet, as a new recording
    // needs.
    if (choice.forWriting)
        return QFileDialog::getSaveFileName(parent, choice.title, choice.current, choice.filter);
    return QFileDialog::getOpenFileName(parent, choice.title, choice.current, choice.filter);
}

} // namespace

OptionsDialog::OptionsDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm2"));
    // The caption of each language comes from the options captions table (OptionsCommands).
    setWindowTitle(QStringLiteral("MAME Default Options"));
    // A fixed single border with a title but no buttons on it: the dialog closes by its own.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kDesignSize);
    setModal(true);
    m_place = WindowPlace::keep(this);
    // Kept as a replaceable function, so that the pickers do not depend on a real file dialog.
    m_chooseFile = [this](const FileChoice &choice) { return defaultChooser(this, choice); };

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    pagecontrol1 = new QTabWidget(this);
    pagecontrol1->setObjectName(QStringLiteral("pagecontrol1"));
    // The order of the calls below fixes the tab indexes. showEvent hides the Bios tab by its
    // index 6, so a tab added before it or moved past it means changing that number too.
    const auto page = [this](QWidget *content, const char *name, const char *caption) {
        QWidget *area = scrolled(content);
        area->setObjectName(QString::fromLatin1(name));
        pagecontrol1->addTab(area, tr(caption));
    };
    page(buildDisplayTab(), "TabSheet2", "Display Options");
    page(buildScreensTab(), "TabSheet6", "Screens");
    page(buildVectorTab(), "TabSheet5", "Vector");
    page(buildSoundTab(), "TabSheet1", "Sound Options");
    page(buildInputTab(), "TabSheet3", "Input Devices");
    page(buildMiscTab(), "TabSheet4", "Misc");
    page(buildBiosTab(), "TabSheet7", "Bios");
    applyHints();
    layout->addWidget(pagecontrol1, 1);
    buildBottomRow();
    pagecontrol1->setCurrentIndex(0);
    // Needs all tabs and the bottom row in place, since it touches controls of both. Nothing is
    // bound yet, so the values come from m_unbound.
    showOptions();
    fitToContent();
}

void OptionsDialog::fitToContent()
{
    // The design size is the smallest; a language with longer captions widens the dialog to
    // its widest page and its whole row of tabs, as far as the screen allows. The height stays
    // the design's: a longer page scrolls. The border stays fixed.
    layout()->activate();
    const QMargins margins = layout()->contentsMargins();
    const int frame = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    // The row of tabs needs its own margins and frame on top. With a design width of 600, a layout
    // of 700 and tabs of 760 with margins of 8 and a frame of 2, the tabs need 760 + 8 + 2 + 8 =
    // 778, and 778 is taken.
    int width = std::max({kDesignSize.width(), layout()->sizeHint().width(),
                          pagecontrol1->tabBar()->sizeHint().width() + margins.left() + margins.right() + frame + 8});
    // On a screen 768 wide those 778 are cut to 768 - 16 = 752. The inner max keeps the design
    // width even on a screen narrower than that.
    if (const QScreen *on = screen() ? screen() : QGuiApplication::primaryScreen())
        width = std::min(width, std::max(kDesignSize.width(), on->availableGeometry().width() - 16));
    setFixedSize(width, kDesignSize.height());
}

OptionsDialog::~OptionsDialog() = default;

// The set that the controls read and write. Before bind, or after binding null, it is the dialog's
// own m_unbound, so the handlers need no null test.
OptionSet &OptionsDialog::o()
{
    return m_options ? m_options->options : m_unbound;
}

// Stores the pointers only: the caller keeps both objects alive, and the controls show the new set
// at the next showOptions.
void OptionsDialog::bind(EmulatorOptions *options, SettingsStore *settings)
{
    m_options = options;
    m_settings = settings;
}

// The order matters. Controls withheld for the former emulator are enabled first, then the hints
// are set, and updateDependentControls comes last because it disables by the current options and
// puts the tool tip of the withheld controls over their usual hint.
void OptionsDialog::setContext(const OptionsContext &context)
{
    m_context = context;
    m_notTaken.clear();
    // Without a known installation the list is empty and no control is withheld.
    for (const std::string_view field : context.installation ? FieldsNotTaken(*context.installation) : std::vector<std::string_view>{})
        m_notTaken.push_back(QString::fromLatin1(field.data(), static_cast<qsizetype>(field.size())));
    // A control the emulator took before (another emulator, an earlier version) is usable again.
    for (QWidget *w : m_disabledAsNotTaken)
        if (w)
            w->setEnabled(true);
    m_disabledAsNotTaken.clear();
    applyHints();
    updateDependentControls();
}

// The names in m_notTaken are matched with the controls' object names, so renaming a control
// breaks the link without an error; a name without a control is passed over.
void OptionsDialog::disableNotTaken()
{
    for (const QString &field : m_notTaken) {
        QWidget *w = findChild<QWidget *>(field);
        if (!w)
            continue;
        w->setEnabled(false);
        w->setToolTip(tr("This emulator does not use this option"));
        m_disabledAsNotTaken.push_back(w);
    }
}

void OptionsDialog::buildBottomRow()
{
    auto *row = new QHBoxLayout;
    presets = new QComboBox(this);
    presets->setObjectName(QStringLiteral("presets"));
    presets->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (std::string_view caption : kPresetCaptions)
        presets->addItem(tr(std::string(caption).c_str()));
    // activated comes only from a choice by the user, so the setCurrentIndex calls in the
    // refresher and in activatePresets do not apply a preset.
    connect(presets, &QComboBox::activated, this, &OptionsDialog::onPreset);
    m_refreshers.push_back([this] { presets->setCurrentIndex(o().presets); });
    row->addWidget(presets, 1);
    const auto button = [this, row](const char *name, const char *caption) {
        auto *b = new QPushButton(tr(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // Keeps the Enter key with OK, the default button, even when another button of the row has
        // the focus.
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    Button3 = button("Button3", "Default");
    Button2 = button("Button2", "Cancel");
    Button1 = button("Button1", "OK");
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &OptionsDialog::onOk);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, &OptionsDialog::onDefault);
    static_cast<QVBoxLayout *>(layout())->addLayout(row);
}

// --- controls bound to the set ------------------------------------------------------------------

QCheckBox *OptionsDialog::check(QWidget *parent, const char *name, const char *caption,
                                std::function<bool &(OptionSet &)> field, bool updatesDependents)
{
    auto *box = new QCheckBox(tr(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    // Set before the signal is connected, so the starting value is not written to the set.
    box->setChecked(field(m_unbound));
    // toggled is also sent when a refresher changes the box. Without the m_refreshing test each
    // such change would run updateDependentControls while half of the controls still show old
    // values.
    connect(box, &QCheckBox::toggled, this, [this, field, updatesDependents](bool on) {
        if (m_refreshing)
            return;
        field(o()) = on;
        if (updatesDependents)
            updateDependentControls();
    });
    m_refreshers.push_back([this, box, field] { box->setChecked(field(o())); });
    // showOptions compares these boxes with the set to find out whether the dependent controls
    // need an update, because their handlers are silent during a refresh.
    if (updatesDependents)
        m_triggers.push_back({box, field});
    return box;
}

// The texts are looked up in the QObject translation context, not in that of OptionsDialog, so a
// language file must carry them there.
std::vector<QString> OptionsDialog::captionsOf(std::initializer_list<const char *> texts)
{
    std::vector<QString> captions;
    for (const char *text : texts)
        captions.push_back(QObject::tr(text));
    return captions;
}

// The set keeps what the get and set functions make of the list index, so the order of captions
// must match the numbers those two use.
QComboBox *OptionsDialog::choice(QWidget *parent, const char *name, const std::vector<QString> &captions,
                                 std::function<int(const OptionSet &)> get, std::function<void(OptionSet &, int)> set)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // Measured again whenever the choices change, as a new language changes them.
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (const QString &caption : captions)
        box->addItem(caption);
    box->setCurrentIndex(get(m_unbound));
    connect(box, &QComboBox::currentIndexChanged, this, [this, set](int index) {
        if (!m_refreshing)
            set(o(), index);
    });
    m_refreshers.push_back([this, box, get] { box->setCurrentIndex(get(o())); });
    return box;
}

QSlider *OptionsDialog::slider(QWidget *parent, const char *name, int minimum, int maximum, int initial,
                               std::function<int(const OptionSet &)> get, std::function<void(OptionSet &, int)> set,
                               ValueLabel label, int tickInterval)
{
    auto *s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(minimum, maximum);
    // Comes before the connection below, so the starting value neither reaches the set nor touches
    // the label.
    s->setValue(initial);
    if (tickInterval > 0) {
        s->setTickPosition(QSlider::TicksBelow);
        s->setTickInterval(tickInterval);
    }
    // The label follows every move of its slider, whoever makes it; a slider that never moved
    // leaves the label's first text.
    connect(s, &QSlider::valueChanged, this, [this, set, label](int value) {
        // The value must be stored before the label is made, since ValueLabelText reads it from
        // the set. During a refresh the set already holds it, so only the writing is skipped.
        if (!m_refreshing)
            set(o(), value);
        valueLabel(label)->setText(QString::fromStdString(ValueLabelText(label, o(), m_context.decimalSeparator)));
    });
    m_refreshers.push_back([this, s, get] { s->setValue(get(o())); });
    return s;
}

QLineEdit *OptionsDialog::text(QWidget *parent, const char *name, std::function<std::string &(OptionSet &)> field)
{
    return bindText(new QLineEdit(parent), name, std::move(field));
}

QLineEdit *OptionsDialog::filtered(QWidget *parent, const char *name, const QString &allowed, int maxLength,
                                   std::function<std::string &(OptionSet &)> field)
{
    return bindText(new FilteredLineEdit(allowed, maxLength, parent), name, std::move(field));
}

// Each change of the text goes to the set at once, in the encoding of encodeText; the refresher
// decodes it the other way. The edit's parent is left to the caller.
QLineEdit *OptionsDialog::bindText(QLineEdit *edit, const char *name, std::function<std::string &(OptionSet &)> field)
{
    edit->setObjectName(QString::fromLatin1(name));
    connect(edit, &QLineEdit::textChanged, this, [this, field](const QString &value) {
        if (!m_refreshing)
            field(o()) = encodeText(value);
    });
    m_refreshers.push_back([this, edit, field] { edit->setText(decodeText(field(o()))); });
    return edit;
}

QLabel *OptionsDialog::label(QWidget *parent, const char *caption, const char *name)
{
    auto *l = new QLabel(tr(caption), parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    return l;
}

QGroupBox *OptionsDialog::group(QWidget *parent, const char *caption, const char *name)
{
    auto *g = new QGroupBox(tr(caption), parent);
    if (name)
        g->setObjectName(QString::fromLatin1(name));
    return g;
}

// Puts the edit and a "..." button in one row and returns the row. What happens to the chosen name
// is left to the function passed in, as an effect and a recording store it differently.
QWidget *OptionsDialog::filePicker(QWidget *parent, QLineEdit *edit, const char *buttonName, FileChoice choice,
                                   std::function<void(const QString &)> chosen)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The edit came with another parent; the row becomes its owner.
    edit->setParent(row);
    layout->addWidget(edit, 1);
    auto *button = new QToolButton(row);
    button->setObjectName(QString::fromLatin1(buttonName));
    button->setText(QStringLiteral("..."));
    layout->addWidget(button);
    // The choice is copied at each click, so the file dialog starts from the text that the edit
    // holds then.
    connect(button, &QToolButton::clicked, this, [this, edit, choice, chosen] {
        FileChoice ask = choice;
        ask.current = edit->text();
        const QString name = m_chooseFile(ask);
        // An empty name means that the user cancelled; the old value stays.
        if (!name.isEmpty())
            chosen(name);
    });
    return row;
}

QWidget *OptionsDialog::recordingPicker(QWidget *parent, QLineEdit *edit, const char *buttonName, const char *filter,
                                    const char *extension, std::string_view defaultName,
                                    std::function<std::string &(OptionSet &)> field)
{
    // The name comes from the file dialog only; the box cannot be typed in.
    edit->setReadOnly(true);
    const QString ext = QString::fromLatin1(extension);
    const std::string fallback(defaultName);
    QWidget *row = filePicker(parent, edit, buttonName, FileChoice{QStringLiteral("Kestrune"), tr(filter), QString(), true},
               [this, edit, ext, field](const QString &name) {
                   const QString full = withExtension(name, ext);
                   field(o()) = encodeText(full);
                   edit->setText(full);
               });
    // eventFilter finds the box here when it loses the focus. A read-only edit can still get the
    // focus, so it can also be left empty.
    m_recordings.push_back({edit, field, fallback});
    edit->installEventFilter(this);
    return row;
}

// Drops the folder and the last suffix only: "/fx/a.b.fx" gives "a.b".
QString OptionsDialog::effectName(const QString &chosenFile)
{
    return QFileInfo(chosenFile).completeBaseName();
}

QString OptionsDialog::withExtension(const QString &chosenFile, const QString &extension)
{
    return chosenFile.contains(extension) ? chosenFile : chosenFile + extension;
}

// A name without a control is passed over silently.
void OptionsDialog::setHint(const char *name, const char *hint)
{
    if (QWidget *w = findChild<QWidget *>(QString::fromLatin1(name)))
        w->setToolTip(tr(hint));
}

bool OptionsDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A recording box left empty takes the default file name in the front-end folder.
    if (event->type() == QEvent::FocusOut) {
        for (const RecordingBox &box : m_recordings) {
            if (box.edit == watched && box.edit->text().isEmpty()) {
                // The two parts are joined as they are, so frontDir must end with a separator:
                // "/k/" and "x.wav" give "/k/x.wav".
                box.field(o()) = m_context.frontDir + box.defaultName;
                box.edit->setText(decodeText(box.field(o())));
            }
        }
    }
    // The event is only watched, not consumed, so the edit still handles its loss of focus.
    return QDialog::eventFilter(watched, event);
}

// --- showing the set -----------------------------------------------------------------------------

void OptionsDialog::fillScreenLists()
{
    const OptionSet &set = o();
    // The lists are rebuilt only when the adapters differ from those listed last.
    if (set.screenAdapters != m_listedAdapters) {
        m_listedAdapters = set.screenAdapters;
        for (QComboBox *box : screenLists) {
            // clear() and the first addItem both move the current index. m_refreshing is not set
            // yet at this point, so without the blocker a handler made by choice() would store
            // those passing indexes, such as -1, in the set.
            const QSignalBlocker block(box);
            box->clear();
            box->addItem(tr("Auto"));
            for (const std::string &adapter : m_listedAdapters)
                box->addItem(decodeText(adapter));
            // Allows 8 pixels for each character of the first adapter: a name of 30 characters
            // gives the drop-down list 240.
            const int width = m_listedAdapters.empty() ? 200 : static_cast<int>(8 * decodeText(m_listedAdapters.front()).size());
            box->view()->setMinimumWidth(width);
        }
    }
    if (set.displayModes != m_listedModes) {
        m_listedModes = set.displayModes;
        for (QComboBox *box : resolutionLists) {
            const QSignalBlocker block(box);
            box->clear();
            box->addItem(tr("Auto"));
            for (const std::string &mode : m_listedModes)
                box->addItem(QString::fromStdString(mode));
        }
    }
}

void OptionsDialog::fillBiosLists()
{
    const OptionSet &set = o();
    for (std::size_t i = 0; i < kBiosSystemCount; ++i) {
        // The count is tested too, because a box that has never been filled may already have a
        // list equal to the remembered one.
        if (set.biosLists[i] == m_listedBios[i] && biosBoxes[i]->count() > 0)
            continue;
        m_listedBios[i] = set.biosLists[i];
        const QSignalBlocker block(biosBoxes[i]);
        biosBoxes[i]->clear();
        for (const BiosChoice &entry : m_listedBios[i].entries)
            biosBoxes[i]->addItem(decodeText(entry.caption));
    }
}

// The checked button of an exclusive group cannot be unchecked, so the group is made non-exclusive
// while the buttons are set.
void OptionsDialog::setRendererButtons()
{
    // A renderer the buttons do not name leaves all four off until one is picked.
    rendererGroup->setExclusive(false);
    // The button's position is compared with the renderer's number: with keptVideo empty and
    // renderer 2 the third button is checked. A non-empty keptVideo leaves them all off.
    for (std::size_t i = 0; i < rendererButtons.size(); ++i)
        rendererButtons[i]->setChecked(o().keptVideo.empty() && static_cast<std::size_t>(o().renderer) == i);
    rendererGroup->setExclusive(true);
}

void OptionsDialog::showOptions()
{
    bool dependentsChanged = false;
    // Must be compared before the refreshers run: afterwards the boxes agree with the set and the
    // difference is lost.
    for (const DependentTrigger &t : m_triggers)
        dependentsChanged = dependentsChanged || t.box->isChecked() != t.field(o());
    dependentsChanged = dependentsChanged || snapshotresolution->currentIndex() != o().snapshotresolution;

    // The lists come before the refreshers, since setCurrentIndex can select only an item that is
    // already there.
    fillScreenLists();
    fillBiosLists();
    // From here to the reset below, the handlers made by the helpers do not write to the set.
    m_refreshing = true;
    for (const auto &refresh : m_refreshers)
        refresh();
    setRendererButtons();
    m_refreshing = false;
    if (dependentsChanged)
        updateDependentControls();
}

// Works out from the set which controls can be used and then puts that into effect by object name.
// Do not call it in the middle of a refresh: it ends with m_refreshing set to false, and the rest
// of the refresh would then count as edits.
void OptionsDialog::updateDependentControls()
{
    const DependentControls c = UpdateDependentControls(o(), m_context.frontDir);
    const auto enable = [this](std::initializer_list<const char *> names, bool on) {
        for (const char *name : names)
            if (QWidget *w = findChild<QWidget *>(QString::fromLatin1(name)))
                w->setEnabled(on);
    };
    enable({"soundfile", "wavefile", "soundfilebutton"}, c.soundfile);
    enable({"mngfile", "Moviefile", "mngfilebutton"}, c.mngfile);
    enable({"avifile", "movie2file", "avifilebutton"}, c.avifile);
    enable({"ddfilter", "zoomscherm"}, c.ddfilter);
    enable({"frameskip"}, c.frameskip);
    enable({"maxwin"}, c.maxwin);
    enable({"samples", "samplerate", "sampleratelabel", "latency", "volume", "savesound"}, c.soundOptions);
    enable({"dual", "offscreen"}, c.lightgunOptions);
    enable({"aspectx", "aspecty", "aspectratioscherm"}, c.aspectDefault);
    static constexpr const char *aspects[4][3] = {{"aspectx0", "aspecty0", "aspectratioscherm0"},
                                                  {"aspectx1", "aspecty1", "aspectratioscherm1"},
                                                  {"aspectx2", "aspecty2", "aspectratioscherm2"},
                                                  {"aspectx3", "aspecty3", "aspectratioscherm3"}};
    for (std::size_t i = 0; i < 4; ++i)
        enable({aspects[i][0], aspects[i][1], aspects[i][2]}, c.aspectScreen[i]);
    enable({"Snapshotcustom"}, c.Snapshotcustom);
    // Runs after all the enabling above, so that an option the emulator does not take stays
    // disabled even where the other options would allow it.
    disableNotTaken();

    // The update fills empty recording names and empties an automatic snapshot size.
    m_refreshing = true;
    soundfile->setText(decodeText(o().soundfile));
    mngfile->setText(decodeText(o().mngfile));
    avifile->setText(decodeText(o().avifile));
    Snapshotcustom->setText(decodeText(o().Snapshotcustom));
    m_refreshing = false;
}

// A slider whose value did not change sends no signal, so its label would keep an old text after a
// read. These labels are therefore written directly.
void OptionsDialog::showReadLabels(const std::vector<ValueLabel> &labels)
{
    for (ValueLabel which : labels)
        valueLabel(which)->setText(QString::fromStdString(ValueLabelText(which, o(), m_context.decimalSeparator)));
}

void OptionsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for instance when the window is restored.
    // Reading the file again then would throw away the edits made so far.
    if (event->spontaneous())
        return;
    const bool defaults = m_context.target == OptionsTarget::Defaults;
    // The Bios tab belongs to the default options only.
    pagecontrol1->setTabVisible(6, defaults);
    presets->setEnabled(defaults);
    fitToContent();
    // Centred on the main window at every opening.
    m_place->centreOn(parentWidget());
    if (bound()) {
        try {
            const EmulatorIniReadResult read = m_options->read(m_context);
            // Replaces the setting made above from the target with what the read found.
            presets->setEnabled(read.presetsEnabled);
            // The controls are shown before the error message, so the user sees what was read
            // behind it.
            showOptions();
            showReadLabels(read.labelsShown);
            if (!read.ok)
                Messages::showStandardError(decodeText(read.error));
        } catch (const ConversionError &error) {
            // What was read up to the bad line stays; the dialog opens with it.
            showOptions();
            Messages::showStandardError(QString::fromUtf8(error.what()));
        }
    }
    // Runs also when nothing is bound or the read failed. showOptions updates the dependent
    // controls only on a difference, but a new file or context may need it without one.
    updateDependentControls();
    activatePresets();
}

void OptionsDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        emit languageChanged();
}

// The chosen preset is remembered in the settings store. It is shown here without being applied,
// so the options just read stay as they are.
void OptionsDialog::activatePresets()
{
    if (!m_settings)
        return;
    try {
        const int index = ReadPresetSetting(*m_settings);
        // An index outside the list is ignored: with 5 entries, 0 to 4 are taken, and the box
        // otherwise keeps its entry.
        if (index >= 0 && index < presets->count()) {
            o().presets = index;
            presets->setCurrentIndex(index);
        }
    } catch (const ConversionError &error) {
        Messages::showStandardError(QString::fromUtf8(error.what()));
    }
}

// --- buttons and presets ---------------------------------------------------------------------------

QString OptionsDialog::saveFailureText(const EmulatorIniWriteResult &written)
{
    // A save of several files that stops half way has replaced some of them: the player is told
    // which, so that nobody takes the old mame.ini for the one still in place.
    const auto names = [](const std::vector<std::filesystem::path> &files) {
        QStringList list;
        for (const auto &file : files)
            list << QDir::toNativeSeparators(decodeText(file.string()));
        return list.join(QStringLiteral(", "));
    };
    // With one file replaced and one not, the text has four lines: saved only in part, the error,
    // "Saved:" with the first file and "Not saved:" with the second. When nothing was saved, the
    // first line says so and the "Saved:" line is left out.
    QString text = written.saved.empty() ? tr("The options cannot be saved.") : tr("The options were saved only in part.");
    text += QLatin1Char('\n') + decodeText(written.error);
    if (!written.saved.empty())
        text += QLatin1Char('\n') + tr("Saved: %1").arg(names(written.saved));
    if (!written.unsaved.empty())
        text += QLatin1Char('\n') + tr("Not saved: %1").arg(names(written.unsaved));
    return text;
}

// The dialog closes only after a complete save. On a failed write or a conversion error it stays
// open with the options, so the user can correct them and try again.
void OptionsDialog::onOk()
{
    // With no option set bound there is nothing to write, so OK just closes.
    if (!bound()) {
        accept();
        return;
    }
    try {
        const EmulatorIniWriteResult written = m_options->write(m_context);
        // The writer fills empty aspects and normalises frames; the controls show that.
        showOptions();
        if (!written.ok) {
            Messages::showMessage(this, QMessageBox::Warning, QStringLiteral("Kestrune"), saveFailureText(written));
            return;
        }
    } catch (const ConversionError &error) {
        Messages::showStandardError(QString::fromUtf8(error.what()));
        return;
    }
    accept();
}

// Resets the set in memory; the ini file changes only when OK is pressed.
void OptionsDialog::onDefault()
{
    ResetOptions(o());
    // Preset 0 is stored for the default options only. Resetting a game leaves the remembered
    // preset alone.
    if (m_settings && m_context.target == OptionsTarget::Defaults)
        WritePresetSetting(*m_settings, 0);
    showOptions();
    // Comes after showOptions, which may write to this box and change its enabled state.
    Snapshotcustom->clear();
    Snapshotcustom->setEnabled(false);
}

// When ApplyPreset refuses the index, neither the settings nor the controls are touched.
void OptionsDialog::onPreset(int index)
{
    if (!ApplyPreset(o(), index))
        return;
    // Written at once, unlike the options themselves, which wait for OK.
    if (m_settings)
        WritePresetSetting(*m_settings, index);
    showOptions();
}

} // namespace kestrune
