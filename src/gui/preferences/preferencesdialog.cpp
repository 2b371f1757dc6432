/*
 * Builds a modal tabbed dialog in code and reports what the user does in it through signals and
 * flags, while storing no setting itself. The constructor creates the pages with empty captions,
 * wires the controls, and then runs a text pass that fills in the wording; a language change runs
 * that same pass again. A table of folder rows drives two of the pages, so building, captions,
 * clearing and browsing work from one list. The folder, file and font choosers sit behind
 * replaceable functions shared by all instances. Enabled states are recomputed from the check
 * boxes whenever one that matters is toggled.
 */
#include "gui/preferences/preferencesdialog.h"

#include "core/settings/homepages.h"
#include "gui/frame/messages.h"
#include "gui/frame/webpages.h"
#include "gui/frame/windowfit.h"
#include "gui/frame/windowplace.h"
#include "gui/preferences/controllerpictures.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrune {

namespace {

// The function-local static is created on first use and returned by reference, so setFolderPicker
// can assign over it. It belongs to the process rather than to one dialog: a replacement applies
// to each dialog from then on. An empty string from the picker means that nothing was chosen, and
// browseFolder relies on that.
PreferencesDialog::Picker &folderPicker()
{
    static PreferencesDialog::Picker picker = [](QWidget *parent, const QString &current) {
        return QFileDialog::getExistingDirectory(parent, QString(), current);
    };
    return picker;
}

// Same scheme as folderPicker, for the emulator file. The current path is passed as the starting
// point, and an empty answer means the choice was cancelled.
PreferencesDialog::Picker &filePicker()
{
    static PreferencesDialog::Picker picker = [](QWidget *parent, const QString &current) {
        // Any executable is an emulator here: the file name says nothing on Linux.
        return QFileDialog::getOpenFileName(parent, QString(), current,
                                            PreferencesDialog::tr("All files (*)"));
    };
    return picker;
}

// The font is both input and output: the caller passes the font to start from and may use the
// result only when the picker returns true. On cancel the font is left as it was, so a replacement
// picker has to report a cancel through its return value.
PreferencesDialog::FontPicker &fontPicker()
{
    static PreferencesDialog::FontPicker picker = [](QWidget *parent, QFont &font) {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, font, parent);
        if (ok)
            font = chosen;
        return ok;
    };
    return picker;
}

// Position of the "mameicondir" row in m_folders, counted from 0: flyer 0, marquee 1, cabinet 2,
// control panel 3, snap 4, icons 5. clearFolder and browseFolder compare row addresses with it, so
// inserting or moving a row before the icons row means changing this number too.
constexpr int kIconFolder = 5;

} // namespace

// The initial white is set before anybody can connect to the box, so a colorChanged sent from here
// reaches no one. A cancelled colour dialog returns an invalid QColor, which is why the choice is
// tested before it is taken.
ColorBox::ColorBox(QWidget *parent)
    : QPushButton(parent)
{
    setMinimumWidth(90);
    setColor(Qt::white);
    connect(this, &QPushButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(m_color, this);
        if (chosen.isValid())
            setColor(chosen);
    });
}

// Setting the colour already held does nothing, so a receiver of colorChanged may set the same
// colour back without starting a loop. Any other value sends the signal, whether it came from the
// user or from code filling the box. The style sheet and the tip both use the "#rrggbb" form, for
// example "#ff0000" for pure red.
void ColorBox::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    setStyleSheet(QStringLiteral("QPushButton { background-color: %1; }").arg(color.name()));
    setToolTip(color.name());
    emit colorChanged(color);
}

// The order of the steps matters. Both folder pages must be built before retranslateUi, because it
// uses the buttons of each row in m_folders, and the pages must be in the tab widget before their
// titles can be set by index. The last field of a row says which page it goes to: false for the
// GUI folders, true for the emulator's. The first field is the object name of the line edit and
// also the key the folder signals carry.
PreferencesDialog::PreferencesDialog(QWidget *parent)
    : QDialog(parent)
    , m_folders{{
          {"mameflyerdir", QT_TR_NOOP("Flyer Folder:"), false},
          {"mamemarqueedir", QT_TR_NOOP("Marquee Folder:"), false},
          {"mamecabinetdir", QT_TR_NOOP("Cabinet Folder:"), false},
          {"mamecontroldir", QT_TR_NOOP("CPanel Folder:"), false},
          {"mamesnapdir", QT_TR_NOOP("Snap Folder:"), false},
          {"mameicondir", QT_TR_NOOP("Icons Folder:"), false},
          {"mametitledir", QT_TR_NOOP("Title Folder:"), false},
          {"mamemngdir", QT_TR_NOOP("MNG Folder:"), false},
          {"mamevideodir", QT_TR_NOOP("Video Folder:"), false},
          {"mamecheatdir", QT_TR_NOOP("Cheat Folder:"), false},
          {"mameromdir", QT_TR_NOOP("Rom Folders:"), true},
          {"mamesampledir", QT_TR_NOOP("Sample Folder:"), true},
          {"mamecfgdir", QT_TR_NOOP("Cfg Folder:"), true},
          {"mamenvramdir", QT_TR_NOOP("Nvram Folder:"), true},
          {"mamediffdir", QT_TR_NOOP("Diff Folder:"), true},
          {"mameartdir", QT_TR_NOOP("Artwork Folder:"), true},
          {"mameinidir", QT_TR_NOOP("Ini Folder:"), true},
          {"mamestadir", QT_TR_NOOP("State Folder:"), true},
          {"mameinpdir", QT_TR_NOOP("Input Folder:"), true},
          {"mamectrldir", QT_TR_NOOP("Ctrl Folder:"), true},
          {"mamecarddir", QT_TR_NOOP("Memcard Folder:"), true},
          {"mamefontdir", QT_TR_NOOP("Font Folder:"), true},
      }}
{
    setObjectName(QStringLiteral("TForm4"));
    setModal(true);
    m_linkAddresses = {QString::fromUtf8(HomepageDefault(Homepage::XArcade)),
                       QString::fromUtf8(HomepageDefault(Homepage::HotRod)),
                       QString::fromUtf8(HomepageDefault(Homepage::SlikStik))};

    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl1"));
    buildOptionsTab();
    buildFoldersTab();
    buildMameTab();
    buildAppearanceTab();
    // The first four places of m_tabs are filled by the builders above; index 0, 1 and 2 here go
    // to places 4, 5 and 6. The order in m_tabs is the order of the tabs on screen and must match
    // tabTitles in retranslateUi.
    for (int i = 0; i < 3; ++i)
        m_tabs[static_cast<std::size_t>(4 + i)] = buildControllerTab(i);
    for (QWidget *tab : m_tabs)
        pages->addTab(tab, QString());

    okbutton = new QPushButton(this);
    okbutton->setObjectName(QStringLiteral("okbutton"));
    okbutton->setDefault(true);
    defaultbutton = new QPushButton(this);
    defaultbutton->setObjectName(QStringLiteral("defaultbutton"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okbutton);
    buttons->addWidget(defaultbutton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(buttons);

    // OK is only passed on as okClicked; nothing in this class closes the dialog or saves anything
    // in response. Default, by contrast, is handled here and just changes the controls.
    connect(okbutton, &QPushButton::clicked, this, &PreferencesDialog::okClicked);
    connect(defaultbutton, &QPushButton::clicked, this, &PreferencesDialog::PreferencesDefault);
    connect(stretchssyesno, &QCheckBox::toggled, this, &PreferencesDialog::updateEnabling);
    connect(cycle, &QCheckBox::toggled, this, &PreferencesDialog::updateEnabling);
    connect(videosound, &QCheckBox::toggled, this, &PreferencesDialog::updateEnabling);
    // Only the change to ticked is acted on. Unticking the other two boxes in controllerTicked
    // sends toggled(false) for them, and ignoring that keeps the handler from calling itself and
    // lets the user leave all three boxes off.
    for (QCheckBox *box : {xarcadegui, hotrodgui, slikstikgui})
        connect(box, &QCheckBox::toggled, this, [this, box](bool on) {
            if (on)
                controllerTicked(box);
        });
    // These two boxes are watched from the start, because eventFilter notes when either loses the
    // focus. This is independent of the tool tip filtering that setHintsShown switches on and off.
    showclones->installEventFilter(this);
    nodump->installEventFilter(this);

    retranslateUi();
    updateEnabling();
    resize(kDesignSize);
    WindowPlace::keep(this);
}

void PreferencesDialog::buildOptionsTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("optionstab"));
    m_tabs[0] = tab;
    auto box = [tab](const char *name) {
        auto *check = new QCheckBox(tab);
        check->setObjectName(QString::fromLatin1(name));
        return check;
    };

    auto *counters = new QGroupBox(tab);
    counters->setObjectName(QStringLiteral("countersgroup"));
    m_groups[0] = counters;
    resetcounter = box("resetcounter");
    resetcounter2 = box("resetcounter2");
    auto *countersLayout = new QVBoxLayout(counters);
    countersLayout->addWidget(resetcounter);
    countersLayout->addWidget(resetcounter2);

    auto *gui = new QGroupBox(tab);
    gui->setObjectName(QStringLiteral("guigroup"));
    m_groups[1] = gui;
    showcommand = box("showcommand");
    showhints = box("showhints");
    reinitialise = box("reinitialise");
    keepfavorites = box("keepfavorites");
    keepcounters = box("keepcounters");
    stretchssyesno = box("stretchssyesno");
    scaletimesLabel = new QLabel(tab);
    scaletimes = new QComboBox(tab);
    scaletimes->setObjectName(QStringLiteral("scaletimes"));
    // The empty strings reserve four entries, since setItemText in retranslateUi can only rename
    // entries that exist. Translating renames them in place, so the chosen index stays the same in
    // any language. An extra choice needs an entry here and a text there; the filter box below
    // works the same way with five.
    scaletimes->addItems({QString(), QString(), QString(), QString()});
    // Both boxes are measured again when a new language changes their choices.
    scaletimes->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_stretchfilterLabel = new QLabel(tab);
    stretchfilter = new QComboBox(tab);
    stretchfilter->setObjectName(QStringLiteral("stretchfilter"));
    stretchfilter->addItems({QString(), QString(), QString(), QString(), QString()});
    stretchfilter->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cycle = box("cycle");
    cycletimerLabel = new QLabel(tab);
    cycletimer = new QLineEdit(tab);
    cycletimer->setObjectName(QStringLiteral("cycletimer"));
    // One digit, 1 to 9: a zero would make the timer fire without pause.
    cycletimer->setMaxLength(1);
    // The question mark lets the user empty the field before typing a new digit, so code reading
    // it must expect an empty text as well as "1" to "9". The validator checks typing only: a
    // value put in with setText is not tested against it, though the maximum length still cuts it
    // to one character.
    cycletimer->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[1-9]?")), cycletimer));
    cycletimer->setMaximumWidth(40);
    cyclesnaps = new QRadioButton(tab);
    cyclesnaps->setObjectName(QStringLiteral("cyclesnaps"));
    cycletabs = new QRadioButton(tab);
    cycletabs->setObjectName(QStringLiteral("cycletabs"));
    cyclesnaps->setChecked(true);
    cyclemove = box("cyclemove");
    realtimesearch = box("realtimesearch");
    hidemouse = box("hidemouse");
    Notepadedit = box("Notepadedit");
    m_commandlineLabel = new QLabel(tab);
    commandline = new QLineEdit(tab);
    commandline->setObjectName(QStringLiteral("commandline"));

    // Adding a widget to this layout also makes it a child of the group box, although it was
    // created on the tab. A label takes the current row without advancing it and the field beside
    // it advances it, so the two share a line. The first six boxes fill rows 0 to 5, the scale
    // label and its box are both on row 6, and the filter pair is on row 7.
    auto *guiLayout = new QGridLayout(gui);
    int row = 0;
    for (QCheckBox *check : {showcommand, showhints, reinitialise, keepfavorites, keepcounters, stretchssyesno})
        guiLayout->addWidget(check, row++, 0, 1, 2);
    guiLayout->addWidget(scaletimesLabel, row, 0);
    guiLayout->addWidget(scaletimes, row++, 1);
    guiLayout->addWidget(m_stretchfilterLabel, row, 0);
    guiLayout->addWidget(stretchfilter, row++, 1);
    guiLayout->addWidget(cycle, row++, 0, 1, 2);
    guiLayout->addWidget(cycletimerLabel, row, 0);
    guiLayout->addWidget(cycletimer, row++, 1, Qt::AlignLeft);
    // Both radio buttons end up with the group box as their parent, and that is what makes them
    // exclude each other. Moving one to another parent would allow both to be checked together.
    guiLayout->addWidget(cyclesnaps, row, 0);
    guiLayout->addWidget(cycletabs, row++, 1);
    for (QCheckBox *check : {cyclemove, realtimesearch, hidemouse, Notepadedit})
        guiLayout->addWidget(check, row++, 0, 1, 2);
    guiLayout->addWidget(m_commandlineLabel, row, 0);
    guiLayout->addWidget(commandline, row++, 1);

    auto *roms = new QGroupBox(tab);
    roms->setObjectName(QStringLiteral("romlistgroup"));
    m_groups[2] = roms;
    showclones = box("showclones");
    nodump = box("nodump");
    onlygood = box("onlygood");
    onlysoftware = box("onlysoftware");
    auto *romsLayout = new QVBoxLayout(roms);
    for (QCheckBox *check : {showclones, nodump, onlygood, onlysoftware})
        romsLayout->addWidget(check);

    auto *videos = new QGroupBox(tab);
    videos->setObjectName(QStringLiteral("videogroup"));
    m_videoGroup = videos;
    videosound = box("videosound");
    videovolume = new QSlider(Qt::Horizontal, tab);
    videovolume->setObjectName(QStringLiteral("videovolume"));
    videovolume->setRange(0, 100);
    videovolume->setValue(100);
    videoinscreenshot = box("videoinscreenshot");
    auto *videosLayout = new QGridLayout(videos);
    videosLayout->addWidget(videosound, 0, 0);
    videosLayout->addWidget(videovolume, 0, 1);
    videosLayout->addWidget(videoinscreenshot, 1, 0, 1, 2);

    auto *right = new QVBoxLayout;
    right->addWidget(counters);
    right->addWidget(roms);
    right->addWidget(videos);
    right->addStretch();
    auto *layout = new QHBoxLayout(tab);
    // Each column gets the room its texts need first; what is left goes to the first.
    layout->addWidget(gui, 1);
    layout->addLayout(right, 0);
}

// Called once for each folder page; it picks the rows whose mameTab flag matches and fills in
// their line, browse and clear pointers. Until its page has been built, a row has no usable
// widgets. The grid row counts only the accepted entries, so the grid has no gaps for skipped
// ones.
void PreferencesDialog::addFolderRows(QGroupBox *group, bool mameTab)
{
    auto *grid = new QGridLayout(group);
    int row = 0;
    for (FolderRow &folder : m_folders) {
        if (folder.mameTab != mameTab)
            continue;
        folder.line = new QLineEdit(group);
        // The names of the companions are made from the edit's name: "mamesnapdir" gives
        // "mamesnapdirbrowse", "mamesnapdirclear" and "mamesnapdirlabel". retranslateUi finds the
        // caption label again by this last name, so the suffix must stay the same in both places.
        folder.line->setObjectName(QString::fromLatin1(folder.edit));
        folder.browse = new QToolButton(group);
        folder.browse->setObjectName(QString::fromLatin1(folder.edit) + QStringLiteral("browse"));
        folder.browse->setText(QStringLiteral("..."));
        folder.clear = new QToolButton(group);
        folder.clear->setObjectName(QString::fromLatin1(folder.edit) + QStringLiteral("clear"));
        auto *label = new QLabel(group);
        label->setObjectName(QString::fromLatin1(folder.edit) + QStringLiteral("label"));
        label->setBuddy(folder.line);
        grid->addWidget(label, row, 0);
        grid->addWidget(folder.line, row, 1);
        grid->addWidget(folder.browse, row, 2);
        grid->addWidget(folder.clear, row++, 3);
        // The handlers keep a reference to the table row itself, not a copy. That holds because
        // m_folders is a member of the dialog and its rows stay where they are; sorting the table
        // or moving rows after this point would make the buttons act on other folders.
        connect(folder.clear, &QToolButton::clicked, this, [this, &folder] { clearFolder(folder); });
        connect(folder.browse, &QToolButton::clicked, this, [this, &folder] { browseFolder(folder); });
    }
}

void PreferencesDialog::buildFoldersTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("folderstab"));
    m_tabs[1] = tab;
    auto *group = new QGroupBox(tab);
    group->setObjectName(QStringLiteral("guifoldersgroup"));
    m_groups[3] = group;
    addFolderRows(group, false);

    auto *optional = new QGroupBox(tab);
    optional->setObjectName(QStringLiteral("optionalfilesgroup"));
    m_groups[4] = optional;
    auto *form = new QGridLayout(optional);
    const char *names[] = {"historyavailable", "mameinfoavailable", "catveravailable", "nplayersavailable"};
    // Lays four label and field pairs out two to a line: i / 2 is the row and (i % 2) * 2 the
    // column of the label, with the field one column further. For i = 3 that is row 1, label in
    // column 2 and field in column 3. The order of the names must match the arguments stored by
    // setOptionalFiles.
    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel(optional);
        auto *edit = new QLineEdit(optional);
        edit->setObjectName(QString::fromLatin1(names[i]));
        edit->setReadOnly(true);
        m_optionalLabels[static_cast<std::size_t>(i)] = label;
        optionalFiles[static_cast<std::size_t>(i)] = edit;
        form->addWidget(label, i / 2, (i % 2) * 2);
        form->addWidget(edit, i / 2, (i % 2) * 2 + 1);
    }
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(group);
    layout->addWidget(optional);
    layout->addStretch();
}

void PreferencesDialog::buildMameTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("mametab"));
    m_tabs[2] = tab;
    auto *group = new QGroupBox(tab);
    group->setObjectName(QStringLiteral("mamefoldersgroup"));
    m_groups[5] = group;
    // The rows have to exist before the connections below, because folderEdit returns the line
    // pointer that this call fills in.
    addFolderRows(group, true);
    // Any change of the ROM search path may change the ROM set.
    connect(folderEdit("mameromdir"), &QLineEdit::textEdited, this, [this] { emulatorFoldersChanged = true; });
    // textChanged is also sent when code changes the text, so the folder picker, the clear button
    // and filling the box with a stored value all raise the flag, not just typing. Nothing in this
    // class lowers it again.
    connect(folderEdit("mameromdir"), &QLineEdit::textChanged, this, [this] { emulatorFoldersChanged = true; });

    m_mamefileLabel = new QLabel(tab);
    mamefiledisplay = new QLineEdit(tab);
    mamefiledisplay->setObjectName(QStringLiteral("mamefiledisplay"));
    mamefiledisplay->setReadOnly(true);
    mamefilebrowse = new QToolButton(tab);
    mamefilebrowse->setObjectName(QStringLiteral("mamefilebrowse"));
    mamefilebrowse->setText(QStringLiteral("..."));
    connect(mamefilebrowse, &QToolButton::clicked, this, &PreferencesDialog::browseEmulator);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_mamefileLabel);
    fileRow->addWidget(mamefiledisplay, 1);
    fileRow->addWidget(mamefilebrowse);

    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(fileRow);
    layout->addWidget(group);
    layout->addStretch();
}

void PreferencesDialog::buildAppearanceTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("appearancetab"));
    m_tabs[3] = tab;

    auto *list = new QGroupBox(tab);
    list->setObjectName(QStringLiteral("gamelistgroup"));
    m_groups[6] = list;
    listcolor = new ColorBox(list);
    listcolor->setObjectName(QStringLiteral("listcolor"));
    clonecolor = new ColorBox(list);
    clonecolor->setObjectName(QStringLiteral("clonecolor"));
    mastercolor = new ColorBox(list);
    mastercolor->setObjectName(QStringLiteral("mastercolor"));
    m_listcolorLabel = new QLabel(list);
    m_clonecolorLabel = new QLabel(list);
    m_mastercolorLabel = new QLabel(list);
    listfontbutton = new QPushButton(list);
    listfontbutton->setObjectName(QStringLiteral("listfontbutton"));
    smoothscrolling = new QCheckBox(list);
    smoothscrolling->setObjectName(QStringLiteral("smoothscrolling"));
    auto *listLayout = new QGridLayout(list);
    listLayout->addWidget(m_listcolorLabel, 0, 0);
    listLayout->addWidget(listcolor, 0, 1);
    listLayout->addWidget(m_clonecolorLabel, 1, 0);
    listLayout->addWidget(clonecolor, 1, 1);
    listLayout->addWidget(m_mastercolorLabel, 2, 0);
    listLayout->addWidget(mastercolor, 2, 1);
    listLayout->addWidget(listfontbutton, 3, 1);
    listLayout->addWidget(smoothscrolling, 4, 0, 1, 2);

    auto *area = new QGroupBox(tab);
    area->setObjectName(QStringLiteral("pictureareagroup"));
    m_groups[7] = area;
    areafontbutton = new QPushButton(area);
    areafontbutton->setObjectName(QStringLiteral("areafontbutton"));
    (new QVBoxLayout(area))->addWidget(areafontbutton);

    auto *skin = new QGroupBox(tab);
    skin->setObjectName(QStringLiteral("skingroup"));
    m_groups[8] = skin;
    Toolbarskinned = new QCheckBox(skin);
    Toolbarskinned->setObjectName(QStringLiteral("Toolbarskinned"));
    (new QVBoxLayout(skin))->addWidget(Toolbarskinned);

    auto *toolbar = new QGroupBox(tab);
    toolbar->setObjectName(QStringLiteral("toolbargroup"));
    m_groups[9] = toolbar;
    bigtoolbar = new QCheckBox(toolbar);
    bigtoolbar->setObjectName(QStringLiteral("bigtoolbar"));
    (new QVBoxLayout(toolbar))->addWidget(bigtoolbar);

    // Ties a button to one of the font signals, given as a pointer to member so that both buttons
    // can share the code. The pointer is captured by value because the lambda outlives this call.
    // The picker starts from the dialog's own font, and the signal is sent only when the picker
    // reports a choice.
    auto pickFont = [this](QPushButton *button, void (PreferencesDialog::*chosen)(const QFont &)) {
        connect(button, &QPushButton::clicked, this, [this, chosen] {
            QFont font = this->font();
            if (fontPicker()(this, font))
                emit(this->*chosen)(font);
        });
    };
    pickFont(listfontbutton, &PreferencesDialog::listFontChosen);
    pickFont(areafontbutton, &PreferencesDialog::areaFontChosen);

    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(list);
    layout->addWidget(area);
    layout->addWidget(skin);
    layout->addWidget(toolbar);
    layout->addStretch();
}

// The index, 0 to 2, selects matching entries from the three tables and from the picture and link
// arrays, so these must all keep the same controller order. The tab is created without a parent;
// the tab widget takes ownership when the constructor adds it.
QWidget *PreferencesDialog::buildControllerTab(int index)
{
    static constexpr const char *tabNames[] = {"xarcadetab", "hotrodtab", "slikstiktab"};
    static constexpr const char *boxNames[] = {"xarcadegui", "hotrodgui", "slikstikgui"};
    static constexpr ArcadeController controllers[] = {ArcadeController::XArcade, ArcadeController::HotRod,
                                                       ArcadeController::SlikStik};
    const auto i = static_cast<std::size_t>(index);
    auto *tab = new QWidget;
    tab->setObjectName(QString::fromLatin1(tabNames[i]));
    auto *check = new QCheckBox(tab);
    check->setObjectName(QString::fromLatin1(boxNames[i]));
    (index == 0 ? xarcadegui : index == 1 ? hotrodgui : slikstikgui) = check;
    auto *picture = new QLabel(tab);
    picture->setObjectName(QString::fromLatin1(tabNames[i]) + QStringLiteral("picture"));
    picture->setPixmap(controllerPicture(controllers[i]));
    m_controllerPictures[i] = picture;
    auto *layoutPicture = new QLabel(tab);
    layoutPicture->setObjectName(QString::fromLatin1(tabNames[i]) + QStringLiteral("layout"));
    layoutPicture->setPixmap(keyLayoutPicture(controllers[i]));
    layoutPictures[i] = layoutPicture;
    auto *link = new QLabel(tab);
    link->setObjectName(QString::fromLatin1(tabNames[i]) + QStringLiteral("link"));
    link->setTextFormat(Qt::RichText);
    // With external opening off, the label sends linkActivated instead of opening the address
    // itself, and the handler below passes it to OpenWebPage. Turning it on would bypass that
    // handler.
    link->setOpenExternalLinks(false);
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    connect(link, &QLabel::linkActivated, this, [](const QString &address) { OpenWebPage(address); });
    m_links[i] = link;
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(check);
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    layout->addWidget(layoutPicture, 0, Qt::AlignHCenter);
    layout->addWidget(link);
    layout->addStretch();
    return tab;
}

// Sets texts, tips and layout pictures and leaves ticks, chosen entries and folder paths alone, so
// it can run repeatedly on an open dialog. QT_TR_NOOP only marks a string for the translation
// tools; the lookup happens in the tr call that uses it, which is why the tables hold the
// untranslated text. Their order is tied to the indexes the build methods used.
void PreferencesDialog::retranslateUi()
{
    setWindowTitle(tr("Preferences"));
    const char *tabTitles[] = {QT_TR_NOOP("  Options"), QT_TR_NOOP("Folders"), QT_TR_NOOP("Mame"),
                               QT_TR_NOOP("Appearance"), QT_TR_NOOP("X-Arcade"), QT_TR_NOOP("HotRod"),
                               QT_TR_NOOP("SlikStik")};
    for (int i = 0; i < 7; ++i)
        pages->setTabText(i, tr(tabTitles[i]));
    const char *groupTitles[] = {QT_TR_NOOP("Counters"), QT_TR_NOOP("GUI Options"), QT_TR_NOOP("Rom list"),
                                 QT_TR_NOOP("GUI Folders"), QT_TR_NOOP("Optional Files"), QT_TR_NOOP("Mame Folders"),
                                 QT_TR_NOOP("Game List"), QT_TR_NOOP("Picture Area"), QT_TR_NOOP("GUI Skinning"),
                                 QT_TR_NOOP("Toolbar")};
    // The titles go by the fixed places the builders assigned: 0 to 2 on the options page, 3 and 4
    // on the folders page, 5 on the emulator page and 6 to 9 on the appearance page. The video
    // group is kept outside this array and gets its title separately.
    for (std::size_t i = 0; i < m_groups.size(); ++i)
        m_groups[i]->setTitle(tr(groupTitles[i]));

    resetcounter->setText(tr("Reset play counters"));
    resetcounter2->setText(tr("Reset time counters"));
    showcommand->setText(tr("Show Commandline"));
    showhints->setText(tr("Show Hints"));
    reinitialise->setText(tr("Auto re-initialize Roms"));
    keepfavorites->setText(tr("Reset Favorites after re-initializing"));
    keepcounters->setText(tr("Reset counters after re-initializing"));
    stretchssyesno->setText(tr("Auto Stretch Screenshots"));
    scaletimesLabel->setText(tr("Scale times:"));
    const char *scales[] = {QT_TR_NOOP("None"), QT_TR_NOOP("2x"), QT_TR_NOOP("3x"), QT_TR_NOOP("4x")};
    for (int i = 0; i < 4; ++i)
        scaletimes->setItemText(i, tr(scales[i]));
    m_stretchfilterLabel->setText(tr("Stretch Filter:"));
    const char *filters[] = {QT_TR_NOOP("Sharpen"), QT_TR_NOOP("Sharpen More"), QT_TR_NOOP("Blur"),
                             QT_TR_NOOP("Blur More"), QT_TR_NOOP("Full Blur")};
    for (int i = 0; i < 5; ++i)
        stretchfilter->setItemText(i, tr(filters[i]));
    cycle->setText(tr("Cycle Mode"));
    cycletimerLabel->setText(tr("Cycle time in seconds:"));
    cyclesnaps->setText(tr("Cycle Snapshots"));
    cycletabs->setText(tr("Cycle Screens"));
    cyclemove->setText(tr("OnMouseOver Cycling"));
    realtimesearch->setText(tr("Quick Search Mode "));
    hidemouse->setText(tr("Hide Mouse (Needs Restart)"));
    Notepadedit->setText(tr("Edit Mame.ini with Notepad"));
    m_commandlineLabel->setText(tr("Commandline:"));
    showclones->setText(tr("Enable Clones"));
    nodump->setText(tr("Enable Bad Rom Dumps"));
    onlygood->setText(tr("Only Show Playable Roms"));
    onlysoftware->setText(tr("Only Show Machines With Software"));
    m_videoGroup->setTitle(tr("Videos"));
    videosound->setText(tr("Play video sound"));
    videovolume->setToolTip(tr("Volume of the video sound"));
    videoinscreenshot->setText(tr("Videos in place of screenshots"));

    // Tips for the first tab; "Show Hints" silences them.
    resetcounter->setToolTip(tr("Sets the play count of every game to 0 when you press OK"));
    resetcounter2->setToolTip(tr("Sets the play time of every game to 00:00:00 when you press OK"));
    showcommand->setToolTip(tr("Shows the emulator's command line and output while a game runs"));
    reinitialise->setToolTip(tr("Initializes the Roms again after a change of the Rom folders"));
    cycle->setToolTip(tr("Changes the screenshot or the pane on a timer"));
    realtimesearch->setToolTip(tr("Searches while you type"));
    commandline->setToolTip(tr("Options added to the command line of every game"));

    for (FolderRow &folder : m_folders) {
        if (auto *label = findChild<QLabel *>(QString::fromLatin1(folder.edit) + QStringLiteral("label")))
            label->setText(tr(folder.caption));
        folder.clear->setText(tr("C"));
        folder.browse->setToolTip(tr("Choose a folder"));
        folder.clear->setToolTip(tr("Clear"));
    }
    m_mamefileLabel->setText(tr("Mame File:"));
    mamefilebrowse->setToolTip(tr("Choose the emulator"));
    // The history box names the file that was found: today's history.xml or the older .dat.
    const char *optional[] = {m_historyXml ? QT_TR_NOOP("History.xml :") : QT_TR_NOOP("History.dat :"),
                              QT_TR_NOOP("Mameinfo.dat :"), QT_TR_NOOP("Catver.ini :"), QT_TR_NOOP("NPlayers.ini :")};
    for (std::size_t i = 0; i < 4; ++i) {
        m_optionalLabels[i]->setText(tr(optional[i]));
        optionalFiles[i]->setText(m_optionalPresent[i] ? tr("Available") : tr("Unavailable"));
    }

    m_listcolorLabel->setText(tr("Background color:"));
    m_clonecolorLabel->setText(tr("Clone Rom Font Color:"));
    m_mastercolorLabel->setText(tr("Master Rom Font Color:"));
    listfontbutton->setText(tr("Font"));
    areafontbutton->setText(tr("Font"));
    smoothscrolling->setText(tr("Use Smooth Scrolling"));
    Toolbarskinned->setText(tr("Use Toolbar Skin (Required restart)"));
    bigtoolbar->setText(tr("Use Small Toolbar icons."));

    xarcadegui->setText(tr("Use X-Arcade to navigate GUI"));
    hotrodgui->setText(tr("Use HotRod to navigate GUI"));
    slikstikgui->setText(tr("Use SlikStik to navigate GUI"));
    const char *links[] = {QT_TR_NOOP("X-Arcade Homepage"), QT_TR_NOOP("HotRod Homepage"), QT_TR_NOOP("SlikStik Homepage")};
    static constexpr ArcadeController controllers[] = {ArcadeController::XArcade, ArcadeController::HotRod,
                                                       ArcadeController::SlikStik};
    for (std::size_t i = 0; i < 3; ++i) {
        // The address and the caption are both escaped because the label reads them as HTML: an &
        // in an address becomes &amp;amp; in the markup, and a quote cannot end the href early.
        m_links[i]->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                                .arg(m_linkAddresses[i].toHtmlEscaped(), tr(links[i]).toHtmlEscaped()));
        // The key names and actions on the layout picture are drawn in the current language.
        if (i == 0 || !layoutPictures[i]->property("copied").toBool())
            layoutPictures[i]->setPixmap(keyLayoutPicture(controllers[i]));
    }

    okbutton->setText(tr("OK"));
    defaultbutton->setText(tr("Default"));
}

// The address is part of each link's markup, so the labels must be written again after a change;
// the full text pass does that.
void PreferencesDialog::setControllerHomepages(const std::array<QString, 3> &addresses)
{
    m_linkAddresses = addresses;
    retranslateUi();
}

// historyXml counts only when a history file was found at all, so (false, …, true) still gives the
// "History.dat :" caption with "Unavailable". The values are stored as well as shown, because
// retranslateUi has to rebuild the same texts in another language.
void PreferencesDialog::setOptionalFiles(bool history, bool mameinfo, bool catver, bool nplayers, bool historyXml)
{
    m_optionalPresent = {history, mameinfo, catver, nplayers};
    m_historyXml = history && historyXml;
    m_optionalLabels[0]->setText(m_historyXml ? tr("History.xml :") : tr("History.dat :"));
    for (std::size_t i = 0; i < 4; ++i)
        optionalFiles[i]->setText(m_optionalPresent[i] ? tr("Available") : tr("Unavailable"));
}

// Hints are silenced by installing this dialog as event filter on the widgets of the first tab and
// having eventFilter swallow their tool tip events. The hintsShown property is what the filter
// consults, so the tips themselves stay set and return when hints are switched on. Only widgets
// that exist at the time of the call are reached.
void PreferencesDialog::setHintsShown(bool shown)
{
    m_tabs[0]->setProperty("hintsShown", shown);
    for (QWidget *child : m_tabs[0]->findChildren<QWidget *>())
        child->setAttribute(Qt::WA_AlwaysShowToolTips, shown);
    if (shown)
        m_tabs[0]->removeEventFilter(this);
    // Switching hints on takes the filter off each child, including the two list switches that
    // also need it for their focus, so it is put back on them afterwards. When it is already
    // installed, installing it again does not make events arrive twice.
    for (QWidget *child : m_tabs[0]->findChildren<QWidget *>()) {
        if (shown)
            child->removeEventFilter(this);
        else
            child->installEventFilter(this);
    }
    // The two list switches always report their focus.
    showclones->installEventFilter(this);
    nodump->installEventFilter(this);
}

// Changes only the controls, and does so through the normal setters, so their change signals fire
// as if the user had clicked. Folders, the emulator file, colours, fonts, the two toolbar boxes
// and hidemouse keep what they show.
void PreferencesDialog::PreferencesDefault()
{
    showcommand->setChecked(false);
    showhints->setChecked(true);
    reinitialise->setChecked(true);
    keepfavorites->setChecked(false);
    keepcounters->setChecked(false);
    Notepadedit->setChecked(false);
    showclones->setChecked(true);
    nodump->setChecked(true);
    onlygood->setChecked(false);
    onlysoftware->setChecked(false);
    videosound->setChecked(false);
    videovolume->setValue(100);
    videoinscreenshot->setChecked(false);
    resetcounter->setChecked(false);
    resetcounter2->setChecked(false);
    stretchssyesno->setChecked(true);
    scaletimes->setCurrentIndex(0);
    stretchfilter->setCurrentIndex(0);
    cycle->setChecked(false);
    // Checking this one unchecks cycletabs by itself, since the two exclude each other.
    cyclesnaps->setChecked(true);
    cycletimer->setText(QStringLiteral("2"));
    xarcadegui->setChecked(false);
    hotrodgui->setChecked(false);
    slikstikgui->setChecked(false);
    smoothscrolling->setChecked(true);
    cyclemove->setChecked(false);
    realtimesearch->setChecked(false);
    commandline->clear();
    updateEnabling();
}

// Works out the enabled states afresh from three check boxes, so it can be called at any time and
// in any order. The scale choice is open only while automatic stretching is off: with the
// defaults, stretchssyesno is ticked and scaletimes is greyed. Disabled controls keep their
// values, which can therefore still be read.
void PreferencesDialog::updateEnabling()
{
    const bool scaling = !stretchssyesno->isChecked();
    scaletimesLabel->setEnabled(scaling);
    scaletimes->setEnabled(scaling);
    const bool cycling = cycle->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{cycletimerLabel, cycletimer, cyclesnaps, cycletabs})
        w->setEnabled(cycling);
    // The volume counts only with the sound on.
    videovolume->setEnabled(videosound->isChecked());
}

void PreferencesDialog::controllerTicked(QCheckBox *ticked)
{
    for (QCheckBox *box : {xarcadegui, hotrodgui, slikstikgui})
        if (box != ticked)
            box->setChecked(false);
}

// Compares the characters of the names, not the pointers, so any equal string finds the row. An
// unknown name gives null, and callers have to allow for that unless the name is one from the
// table.
QLineEdit *PreferencesDialog::folderEdit(const char *objectName) const
{
    for (const FolderRow &row : m_folders)
        if (qstrcmp(row.edit, objectName) == 0)
            return row.line;
    return nullptr;
}

// The box is emptied before the signal goes out, so a receiver that reads it sees the cleared
// value. The address comparison recognises the icons row, the one folder whose change is announced
// as needing a restart.
void PreferencesDialog::clearFolder(FolderRow &row)
{
    row.line->clear();
    emit folderCleared(QString::fromLatin1(row.edit));
    if (&row == &m_folders[kIconFolder])
        Messages::showMessage(this, QMessageBox::Information, tr("Preferences"), tr("Requires a restart !"));
}

// A chosen folder gets a closing slash unless it has one: "/b" becomes "/b/", while "/" stays as
// it is. With "/a/" already in the ROM box, choosing "/b" gives "/a/;/b/"; any other box would
// then hold just "/b/". An empty answer leaves the text alone and sends no signal.
void PreferencesDialog::browseFolder(FolderRow &row)
{
    const QString chosen = folderPicker()(this, row.line->text());
    if (!chosen.isEmpty()) {
        QString folder = chosen;
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        // The ROM search path holds several folders: the chosen one is added to them.
        if (qstrcmp(row.edit, "mameromdir") == 0 && !row.line->text().isEmpty())
            row.line->setText(row.line->text() + QLatin1Char(';') + folder);
        else
            row.line->setText(folder);
        // Carries the whole text of the box after the change, so for the ROM folders the receiver
        // gets the full list separated by semicolons and not just the new entry.
        emit folderChosen(QString::fromLatin1(row.edit), row.line->text());
    }
    if (&row == &m_folders[kIconFolder])
        Messages::showMessage(this, QMessageBox::Information, tr("Preferences"), tr("Requires a restart !"));
}

// The read-only field is not updated here. The path is only announced, and whoever receives
// emulatorFileChosen decides whether it is accepted and shown.
void PreferencesDialog::browseEmulator()
{
    const QString chosen = filePicker()(this, mamefiledisplay->text());
    if (!chosen.isEmpty())
        emit emulatorFileChosen(chosen);
}

void PreferencesDialog::setFolderPicker(Picker picker)
{
    folderPicker() = std::move(picker);
}

void PreferencesDialog::setFilePicker(Picker picker)
{
    filePicker() = std::move(picker);
}

void PreferencesDialog::setFontPicker(FontPicker picker)
{
    fontPicker() = std::move(picker);
}

void PreferencesDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// A spontaneous show event comes from the window system, for instance when a minimised window is
// restored. Fitting is skipped then and done only when the program itself shows the dialog.
void PreferencesDialog::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        FitWindowToTexts(this, kDesignSize);
    QDialog::showEvent(event);
}

// Serves two purposes. Losing the focus on one of the list switches is only noted in
// listSwitchesLeft, and the event goes on as usual. A tool tip event on the first tab is swallowed
// by returning true while hints are off; a hintsShown property that was never set reads as false
// and so counts as off. Widgets outside that tab keep their tips.
bool PreferencesDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && (watched == showclones || watched == nodump))
        listSwitchesLeft = true;
    if (event->type() == QEvent::ToolTip && !m_tabs[0]->property("hintsShown").toBool()
        && m_tabs[0]->isAncestorOf(qobject_cast<QWidget *>(watched)))
        return true;
    return QDialog::eventFilter(watched, event);
}

} // namespace kestrune
