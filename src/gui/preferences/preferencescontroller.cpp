/*
 * Carries values between the preferences dialog, the run's Preferences, the stored settings and
 * the emulator's mame.ini. The constructor registers steps with the startup sequence and connects
 * the dialog; showing the dialog refills its controls, and OK reads them back, stores them and
 * refreshes the list. Some controls act the moment they change, so the fill routines set m_filling
 * to tell their own changes from the user's. One table ties each folder edit to its setting, its
 * emulator folder or both, and drives filling, clearing and saving. Effects outside this class
 * often go through callbacks that may be unset and are tested before use.
 */
#include "gui/preferences/preferencescontroller.h"

#include "core/database/gamedatabase.h"
#include "core/database/playcounters.h"
#include "core/options/optionset.h"
#include "core/options/searchlist.h"
#include "core/settings/homepages.h"
#include "core/settings/preferencerules.h"
#include "core/settings/settingsdefaults.h"
#include "core/text/strictconversion.h"
#include "gui/frame/emulatorinicontroller.h"
#include "gui/frame/gamelistaccess.h"
#include "gui/frame/mainframe.h"
#include "gui/frame/messages.h"
#include "gui/frame/runstate.h"
#include "gui/frame/startupsequence.h"
#include "gui/frame/textcodec.h"
#include "gui/preferences/preferencesdialog.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>

#include <charconv>

namespace kestrune {

namespace {

// Which value each folder edit shows: a setting of section mame, a folder of mame.ini, or both.
struct FolderBinding
{
    // The name by which the dialog finds the edit. The result of folderEdit is used without a
    // check, so a row needs a name the dialog knows.
    const char *edit;
    const char *setting;                       // nullptr: none
    std::string EmulatorFolders::*emulator;    // nullptr: none
    // Appended to the front-end folder as plain text, so that folder has to end in a separator.
    // The rows for inipath and input_directory must not have nullptr here, as PreferencesOk adds
    // their text to a string without a test.
    const char *emptyBecomes;                  // nullptr: the writer's default
};

// A row with a setting is shown from Preferences, even when it has an emulator folder as well; a
// row with only an emulator folder is shown from the folders read out of mame.ini. At OK a row
// with both writes the same text to both places, so mamesnapdir sets snapdir and
// snapshot_directory alike.
const FolderBinding kFolderBindings[] = {
    {"mameflyerdir", "flyerdir", nullptr, "flyers"},
    {"mamemarqueedir", "marqueedir", nullptr, "marquees"},
    {"mamecabinetdir", "cabinetdir", nullptr, "cabinets"},
    {"mamecontroldir", "controldir", nullptr, "cpanel"},
    {"mamesnapdir", "snapdir", &EmulatorFolders::snapshot_directory, "snap"},
    {"mameicondir", "icondir", nullptr, "icons"},
    {"mametitledir", "titledir", nullptr, "titles"},
    {"mamemngdir", "mngdir", nullptr, "mng"},
    {"mamevideodir", "videodir", nullptr, "videosnaps"},
    {"mamecheatdir", "cheat", &EmulatorFolders::cheatpath, "cheat"},
    {"mameromdir", nullptr, &EmulatorFolders::rompath, nullptr},
    {"mamesampledir", nullptr, &EmulatorFolders::samplepath, nullptr},
    {"mamecfgdir", nullptr, &EmulatorFolders::cfg_directory, nullptr},
    {"mamenvramdir", nullptr, &EmulatorFolders::nvram_directory, nullptr},
    {"mamediffdir", nullptr, &EmulatorFolders::diff_directory, nullptr},
    {"mameartdir", nullptr, &EmulatorFolders::artpath, nullptr},
    {"mameinidir", "inidir", &EmulatorFolders::inipath, "ini"},
    {"mamestadir", nullptr, &EmulatorFolders::state_directory, nullptr},
    {"mameinpdir", "inpdir", &EmulatorFolders::input_directory, "inp"},
    {"mamectrldir", nullptr, &EmulatorFolders::ctrlrpath, nullptr},
    {"mamecarddir", nullptr, &EmulatorFolders::memcard_directory, nullptr},
    {"mamefontdir", nullptr, &EmulatorFolders::fontpath, nullptr},
};

// An unknown name gives nullptr, which folderCleared takes as nothing to do.
const FolderBinding *bindingOf(const QString &edit)
{
    for (const FolderBinding &b : kFolderBindings)
        if (edit == QLatin1String(b.edit))
            return &b;
    return nullptr;
}

} // namespace

// A stored colour is a decimal number with red in the lowest byte: 255 is pure red, 65280 green
// and 16711680 blue. The whole text must be consumed, so a blank, a plus sign, trailing characters
// or a number outside 0 to 16777215 gives an invalid QColor. showListColours and
// applyListBackground treat that as no colour stored.
QColor PreferencesController::colourFromSetting(const std::string &value)
{
    long long number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (value.empty() || error != std::errc() || end != value.data() + value.size() || number < 0 || number > 0xffffff)
        return {};
    return QColor(static_cast<int>(number & 0xff), static_cast<int>((number >> 8) & 0xff),
                  static_cast<int>((number >> 16) & 0xff));
}

// The inverse of colourFromSetting: red 255, green 128, blue 0 becomes 255 + 32768 = 33023. Alpha
// is dropped. An invalid colour becomes empty text, which reads back as invalid.
std::string PreferencesController::colourSetting(const QColor &colour)
{
    if (!colour.isValid())
        return {};
    return std::to_string(colour.red() | (colour.green() << 8) | (colour.blue() << 16));
}

// The dialog is used without a check here and later, so it must not be null. The ini controller
// and the game list may be null; the methods test them and leave out what needs them. Being a
// child of the main window, the controller is deleted with it at the latest.
PreferencesController::PreferencesController(RunState &state, MainFrame &frame, StartupSequence &sequence,
                                             PreferencesDialog *preferences, EmulatorIniController *emulatorIni,
                                             GameListAccess *gameList)
    : QObject(frame.mainWindow)
    , m_state(state)
    , m_frame(frame)
    , m_dialog(preferences)
    , m_emulatorIni(emulatorIni)
    , m_gameList(gameList)
{
    setObjectName(QStringLiteral("preferencesController"));
    using S = StartupSequence;
    sequence.add(S::Show::PreferencesControls, [this] { showControls(); });
    sequence.add(S::Activation::Appearance, [this] { applyAppearance(); });
    // The keys written by the close steps belong to live controls, whose changes reach Preferences
    // without OK. Writing them at close stores such a choice even when the dialog was not
    // confirmed.
    sequence.add(S::Close::WriteSkin, [this] { m_state.preferences().writeKeys(m_state.settings(), {"skinned"}); });
    sequence.add(S::Close::WriteListAppearance, [this] {
        m_state.preferences().writeKeys(m_state.settings(), {"stretchfilter", "clonecolor", "listfontcolor"});
    });
    sequence.add(S::Close::WriteNotepad, [this] { m_state.preferences().writeKeys(m_state.settings(), {"notepadedit"}); });
    sequence.add(S::Close::WriteMoveOver, [this] { m_state.preferences().writeKeys(m_state.settings(), {"moveover"}); });

    PreferencesDialog *d = dialog();
    d->setControllerHomepages({decodeText(HomepageAddress(m_state.settings(), Homepage::XArcade)),
                               decodeText(HomepageAddress(m_state.settings(), Homepage::HotRod)),
                               decodeText(HomepageAddress(m_state.settings(), Homepage::SlikStik))});
    d->installEventFilter(this);
    connect(d, &PreferencesDialog::okClicked, this, &PreferencesController::PreferencesOk);
    connect(d, &PreferencesDialog::emulatorFileChosen, this, &PreferencesController::ChooseEmulatorFile);
    connect(d, &PreferencesDialog::folderCleared, this, &PreferencesController::folderCleared);
    connectLiveControls();

    m_frame.actPreferences->setEnabled(true);
    connect(m_frame.actPreferences, &QAction::triggered, this, &PreferencesController::open);
    // The history and mameinfo.dat texts are read after the window shows.
    connect(&m_state, &RunState::dataFilesLoaded, this, [this] {
        dialog()->setOptionalFiles(m_state.historyLoaded(), m_state.mameinfoLoaded(), m_state.catverPresent(),
                                   m_state.nplayersPresent());
    });
}

PreferencesDialog *PreferencesController::dialog() const
{
    return m_dialog;
}

// The box belongs to the dialog while that is visible, so that it does not end up behind it, and
// to the main window otherwise. The cast gives both branches of the conditional a common type.
void PreferencesController::message(const QString &text)
{
    Messages::showMessage(dialog()->isVisible() ? static_cast<QWidget *>(dialog()) : m_frame.mainWindow,
                             QMessageBox::Warning, tr("Kestrune"), text);
}

void PreferencesController::writeNow(std::initializer_list<std::string_view> keys)
{
    m_state.preferences().writeKeys(m_state.settings(), keys);
}

// The filter runs before the dialog handles its own show event, so the controls are filled by
// then. The base class returns false, which lets the event go on to the dialog.
bool PreferencesController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dialog() && event->type() == QEvent::Show)
        PreferencesShow();
    return QObject::eventFilter(watched, event);
}

// --- start ------------------------------------------------------------------------------------

void PreferencesController::showControls()
{
    const Preferences &p = m_state.preferences();
    PreferencesDialog *d = dialog();
    // While this is set, the live boxes still store their state in Preferences, but skip their
    // extra action and the change notice, and the colour handlers return at once. It must be reset
    // at the end, or the user's changes would be muted too.
    m_filling = true;
    d->showcommand->setChecked(p.showCommand);
    d->showhints->setChecked(p.showHints);
    d->setHintsShown(p.showHints);
    d->reinitialise->setChecked(p.autoIni);
    d->keepfavorites->setChecked(p.keepFav);
    d->keepcounters->setChecked(p.keepCounters);
    d->stretchssyesno->setChecked(p.stretch);
    // A stored number outside the choices falls back to the first entry: scale accepts 0 to 3,
    // stretchFilter 0 to 4.
    d->scaletimes->setCurrentIndex(p.scale >= 0 && p.scale <= 3 ? p.scale : 0);
    d->stretchfilter->setCurrentIndex(p.stretchFilter >= 0 && p.stretchFilter <= 4 ? p.stretchFilter : 0);
    d->cycle->setChecked(p.cycle);
    // Only 1 to 9 seconds are shown as stored; 0 or 12 shows 2, the same value PreferencesOk puts
    // into an empty edit.
    d->cycletimer->setText(p.cycleTime >= 1 && p.cycleTime <= 9 ? QString::number(p.cycleTime) : QStringLiteral("2"));
    (p.cycleSnaps ? d->cyclesnaps : d->cycletabs)->setChecked(true);
    d->cyclemove->setChecked(p.moveOver);
    d->realtimesearch->setChecked(p.quickSearch);
    d->hidemouse->setChecked(p.hideMouse);
    d->Notepadedit->setChecked(p.notepadEdit);
    d->commandline->setText(decodeText(p.commandLine));
    d->showclones->setChecked(p.showClones);
    d->nodump->setChecked(p.showNoDump);
    d->onlygood->setChecked(p.showPlayable);
    d->onlysoftware->setChecked(p.softwareOnly);
    d->videosound->setChecked(p.videoSound);
    d->videovolume->setValue(p.videoVolume);
    d->videoinscreenshot->setChecked(p.videoInScreenshot);
    d->smoothscrolling->setChecked(p.smoothScrolling);
    d->Toolbarskinned->setChecked(p.skinned);
    // The box means the opposite of bigToolbar. PreferencesShow fills it the same way and
    // PreferencesOk negates it back, so the three places have to change together.
    d->bigtoolbar->setChecked(!p.bigToolbar);
    // One controller at most, X-Arcade first.
    d->xarcadegui->setChecked(p.xarcadeNav);
    d->slikstikgui->setChecked(!p.xarcadeNav && p.slikstikNav);
    d->hotrodgui->setChecked(!p.xarcadeNav && !p.slikstikNav && p.hotrodNav);
    // Edits without a setting are left out here; PreferencesShow fills them once it has read
    // mame.ini.
    for (const FolderBinding &b : kFolderBindings)
        if (b.setting)
            d->folderEdit(b.edit)->setText(decodeText(*p.folder(b.setting)));
    showListColours();
    d->setOptionalFiles(m_state.historyLoaded(), m_state.mameinfoLoaded(), m_state.catverPresent(),
                        m_state.nplayersPresent(), m_state.history().format() == HistoryFile::Format::Xml);
    m_filling = false;
}

// An empty setting leaves the current look as it is, so a fresh installation keeps the fonts and
// colours of the widgets.
void PreferencesController::applyAppearance()
{
    const Preferences &p = m_state.preferences();
    if (!p.listColor.empty())
        applyListBackground(colourFromSetting(p.listColor));
    if (!p.listFont.empty()) {
        QFont font(decodeText(p.listFont));
        // A size that does not parse or is not strictly between 0 and 200 is ignored, and the font
        // keeps its default size while the family still applies.
        if (const auto size = parseDecimal(p.listFontSize); size && *size > 0 && *size < 200)
            font.setPointSize(static_cast<int>(*size));
        applyListFont(font);
    }
    if (!p.listFontColor.empty() && setHistoryColour)
        setHistoryColour(colourFromSetting(p.listFontColor));
    if (!p.areaFont.empty()) {
        QFont font(decodeText(p.areaFont));
        if (const auto size = parseDecimal(p.areaFontSize); size && *size > 0 && *size < 200)
            font.setPointSize(static_cast<int>(*size));
        applyAreaFont(font);
    }
    applySmoothScrolling(p.smoothScrolling);
}

void PreferencesController::applyListBackground(const QColor &colour)
{
    GameListAccess *list = m_gameList;
    if (!list || !colour.isValid())
        return;
    // The casts give the two views one element type, which the initializer list needs. Only the
    // Base role of a copied palette changes, so selection and text colours stay.
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(list->detailsView()),
                                    static_cast<QAbstractItemView *>(list->listView())}) {
        if (!view)
            continue;
        QPalette palette = view->palette();
        palette.setColor(QPalette::Base, colour);
        view->setPalette(palette);
    }
}

void PreferencesController::applyListFont(const QFont &font)
{
    if (GameListAccess *list = m_gameList)
        list->gameview()->setFont(font);
}

void PreferencesController::applyAreaFont(const QFont &font)
{
    m_frame.PageControl1->setFont(font);
    if (setAreaFont)
        setAreaFont(font);
}

void PreferencesController::applySmoothScrolling(bool on)
{
    GameListAccess *list = m_gameList;
    if (!list)
        return;
    // Painting is always double-buffered here; the smooth part is scrolling by pixels.
    const auto mode = on ? QAbstractItemView::ScrollPerPixel : QAbstractItemView::ScrollPerItem;
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(list->detailsView()),
                                    static_cast<QAbstractItemView *>(list->listView())})
        if (view)
            view->setVerticalScrollMode(mode);
}

// --- live controls ------------------------------------------------------------------------------

void PreferencesController::connectLiveControls()
{
    PreferencesDialog *d = dialog();
    // A live box changes the run's preferences at once; also() is what the change does besides.
    auto live = [this](QCheckBox *box, bool Preferences::*member, std::function<void(bool)> also = {}) {
        // toggled also fires for the setChecked calls of the fill routines, hence the two tests of
        // m_filling. The value is stored first, so the extra action and the listeners of the
        // notice find Preferences already up to date. The captures are copies because box handlers
        // outlive this function.
        connect(box, &QCheckBox::toggled, this, [this, member, also](bool on) {
            m_state.preferences().*member = on;
            if (also && !m_filling)
                also(on);
            if (!m_filling)
                m_state.notifyPreferencesChanged();
        });
    };
    live(d->showcommand, &Preferences::showCommand);
    live(d->reinitialise, &Preferences::autoIni);
    live(d->keepfavorites, &Preferences::keepFav);
    live(d->keepcounters, &Preferences::keepCounters);
    live(d->cycle, &Preferences::cycle);
    live(d->cyclemove, &Preferences::moveOver);
    live(d->realtimesearch, &Preferences::quickSearch, [this](bool on) {
        if (m_gameList)
            m_gameList->setQuickSearch(on);
    });
    live(d->hidemouse, &Preferences::hideMouse);
    live(d->Notepadedit, &Preferences::notepadEdit);
    // The handler sets only the filter's flag; PreferencesOk later searches or rebuilds the list
    // with it. The same holds for the software box.
    live(d->onlygood, &Preferences::showPlayable, [this](bool on) {
        if (m_gameList)
            m_gameList->filter().playableOnly = on;
    });
    live(d->onlysoftware, &Preferences::softwareOnly, [this](bool on) {
        if (m_gameList)
            m_gameList->filter().softwareOnly = on;
    });
    live(d->Toolbarskinned, &Preferences::skinned);
    live(d->xarcadegui, &Preferences::xarcadeNav);
    live(d->hotrodgui, &Preferences::hotrodNav);
    live(d->slikstikgui, &Preferences::slikstikNav);
    // One connection covers both choices: toggled reports false when this button loses its mark,
    // which stands for cycling the tabs.
    connect(d->cyclesnaps, &QRadioButton::toggled, this, [this](bool on) { m_state.preferences().cycleSnaps = on; });
    connect(d->commandline, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_state.preferences().commandLine = encodeText(text); });
    // A combo box without a selection reports index -1, which is stored as 0.
    connect(d->stretchfilter, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_state.preferences().stretchFilter = std::max(0, index); });
    connect(d->listcolor, &ColorBox::colorChanged, this, &PreferencesController::listColourChanged);
    // While the dialog is filled the boxes show the settings (or the list's own colours where
    // none is stored): nothing is chosen then.
    connect(d->clonecolor, &ColorBox::colorChanged, this, [this](const QColor &colour) {
        if (m_filling)
            return;
        // The colour shows in the list at once but is not written here; the WriteListAppearance
        // step stores it at close. The master colour below works the same way under listFontColor.
        m_state.preferences().cloneColor = colourSetting(colour);
        if (m_gameList)
            m_gameList->setCloneColour(colour);
    });
    connect(d->mastercolor, &ColorBox::colorChanged, this, [this](const QColor &colour) {
        if (m_filling)
            return;
        m_state.preferences().listFontColor = colourSetting(colour);
        if (m_gameList)
            m_gameList->setMasterColour(colour);
    });
    // A chosen font is applied and written right away, so it stays even when the dialog is then
    // cancelled. A font sized in pixels has a pointSize of -1; applyAppearance ignores that number
    // at the next start and uses only the family.
    connect(d, &PreferencesDialog::listFontChosen, this, [this](const QFont &font) {
        Preferences &prefs = m_state.preferences();
        prefs.listFont = encodeText(font.family());
        prefs.listFontSize = std::to_string(font.pointSize());
        applyListFont(font);
        writeNow({"listfont", "listfontsize"});
    });
    connect(d, &PreferencesDialog::areaFontChosen, this, [this](const QFont &font) {
        Preferences &prefs = m_state.preferences();
        prefs.areaFont = encodeText(font.family());
        prefs.areaFontSize = std::to_string(font.pointSize());
        applyAreaFont(font);
        writeNow({"areafont", "areafontsize"});
    });
}

void PreferencesController::listColourChanged(const QColor &colour)
{
    // Without this test, opening the dialog could store the list's own background, shown as a
    // fallback, as if the user had chosen it.
    if (m_filling)
        return;
    m_state.preferences().listColor = colourSetting(colour);
    // Written on every change, applied to the list at "OK".
    writeNow({"listcolor"});
}

// Both callers have m_filling set, so a fallback colour shown here does not count as a choice.
// Text that does not parse as a colour falls back like an empty setting. Without a list, the
// fallbacks come from a default palette.
void PreferencesController::showListColours()
{
    const Preferences &p = m_state.preferences();
    PreferencesDialog *d = dialog();
    // A colour never chosen is the one the list has: its background and its text.
    QPalette list;
    if (m_gameList && m_gameList->detailsView())
        list = m_gameList->detailsView()->palette();
    const auto shown = [](const QColor &stored, const QColor &own) { return stored.isValid() ? stored : own; };
    d->listcolor->setColor(shown(colourFromSetting(p.listColor), list.color(QPalette::Base)));
    d->clonecolor->setColor(shown(colourFromSetting(p.cloneColor), list.color(QPalette::Text)));
    d->mastercolor->setColor(shown(colourFromSetting(p.listFontColor),
                                   m_gameList ? m_gameList->masterColour() : list.color(QPalette::Text)));
}

// Clears the values in memory only; files are written at OK. A row bound both ways loses both
// values: mamesnapdir empties snapdir and snapshot_directory. If the edit is still empty at OK,
// the row's default folder takes its place.
void PreferencesController::folderCleared(const QString &edit)
{
    const FolderBinding *b = bindingOf(edit);
    if (!b)
        return;
    if (b->setting)
        m_state.preferences().folder(b->setting)->clear();
    if (b->emulator && m_emulatorIni)
        (m_emulatorIni->folders().*(b->emulator)).clear();
}

// --- the dialog ---------------------------------------------------------------------------------

void PreferencesController::open()
{
    PreferencesDialog *d = dialog();
    // exec returns only when the dialog has closed. Its show event runs PreferencesShow, which
    // resets emulatorFoldersChanged, so after exec the flag tells whether an emulator was chosen
    // during this visit.
    d->exec();
    // The result of exec does not matter here, because choosing an emulator takes effect without
    // OK. The ROM set is read anew only if autoIni is on.
    if (d->emulatorFoldersChanged && m_state.preferences().autoIni && initialiseRoms)
        initialiseRoms();
    d->emulatorFoldersChanged = false;
}

void PreferencesController::PreferencesShow()
{
    PreferencesDialog *d = dialog();
    Preferences &p = m_state.preferences();
    EmulatorIniController *ini = m_emulatorIni;
    m_filling = true;
    // 1.–2. The option set takes mame.ini's options, which "OK" writes back.
    d->listSwitchesLeft = false;
    const QString mameIni = m_state.frontDir() + QStringLiteral("mame.ini");
    if (ini && QFileInfo(mameIni).isFile()) {
        // A failed read and a value that is not a number are both reported, and filling goes on.
        // The exception has to be caught here: if it left the function, m_filling would stay set
        // and the live controls would remain muted.
        try {
            const auto result = ini->emulatorOptions().read(ini->context(OptionsTarget::Defaults));
            if (!result.ok)
                message(tr("mame.ini cannot be read: %1").arg(decodeText(result.error)));
        } catch (const ConversionError &error) {
            message(tr("mame.ini holds a value that is not a number (%1). The options after it keep their "
                       "values; the folders are read all the same.")
                        .arg(QString::fromUtf8(error.what())));
        }
    }
    // 3. The cycle time, the colours, the enabling.
    d->cycletimer->setText(p.cycleTime >= 1 && p.cycleTime <= 9 ? QString::number(p.cycleTime) : QStringLiteral("2"));
    showListColours();
    d->bigtoolbar->setChecked(!p.bigToolbar);
    // 4. The emulator.
    d->mamefiledisplay->setText(m_state.emulatorFile().isEmpty() ? m_state.frontDir()
                                                                : m_state.frontDir() + m_state.emulatorFile());
    // 5.–7. The folders from mame.ini, or the fallback folders when it cannot be read.
    if (ini) {
        // A reference to the ini controller's own record: its present values go in as the last
        // argument, and the result replaces them. markFoldersLoaded is called only after that,
        // when the record holds what was read.
        EmulatorFolders &folders = ini->folders();
        folders = ReadShownEmulatorFolders(encodePath(mameIni), encodeText(m_state.frontDir()), folders);
        ini->emulatorOptions().markFoldersLoaded();
        // The ini, input and cheat folders are the front-end's own as well.
        p.inidir = folders.inipath;
        p.inpdir = folders.input_directory;
        p.cheat = folders.cheatpath;
        // Rows with both a setting and an emulator folder are left to the loop below, which shows
        // the setting. That is why inidir, inpdir and cheat are copied into Preferences first;
        // later, the edits would show their old text.
        for (const FolderBinding &b : kFolderBindings) {
            if (b.emulator && !b.setting)
                d->folderEdit(b.edit)->setText(decodeText(folders.*(b.emulator)));
        }
    }
    for (const FolderBinding &b : kFolderBindings)
        if (b.setting)
            d->folderEdit(b.edit)->setText(decodeText(*p.folder(b.setting)));
    // 8.–9. Optional files and the skin.
    d->setOptionalFiles(m_state.historyLoaded(), m_state.mameinfoLoaded(), m_state.catverPresent(),
                        m_state.nplayersPresent(), m_state.history().format() == HistoryFile::Format::Xml);
    // Without skin.zip the box is disabled but still shows the stored choice, so OK reads the same
    // value back and does not lose it.
    d->Toolbarskinned->setEnabled(QFileInfo(m_state.frontDir() + QStringLiteral("skin/skin.zip")).isFile());
    d->Toolbarskinned->setChecked(p.skinned);
    // 10. The ROM set has not changed yet.
    d->emulatorFoldersChanged = false;
    m_filling = false;
}

// Runs in a fixed order: controls into Preferences, their effects, the folders, the settings file,
// mame.ini, and the list last, because the later steps use what the earlier ones stored. A folder
// or file that cannot be written is reported, but does not stop the rest, and the dialog closes
// all the same.
void PreferencesController::PreferencesOk()
{
    PreferencesDialog *d = dialog();
    Preferences &p = m_state.preferences();
    SettingsStore &s = m_state.settings();
    GameListAccess *list = m_gameList;

    // 1.–2. The emulator, the front-end folder and the cycle time.
    if (d->cycletimer->text().isEmpty())
        d->cycletimer->setText(QStringLiteral("2"));
    // The emulator file and the front-end folder live in the run state, not in Preferences, so
    // they are written to the store directly.
    s.writeText(kUiSection, "mamefile", encodeText(m_state.emulatorFile()));
    s.writeText(kUiSection, "frontdir", encodeText(m_state.frontDir()));
    // The interval is in milliseconds and serves the timer below; Preferences keeps whole seconds,
    // so 4000 is stored as 4.
    const int interval = CycleIntervalMs(encodeText(d->cycletimer->text()));
    p.cycleTime = interval / 1000;

    // 3. The switches written at "OK", and what they change at once.
    p.showCommand = d->showcommand->isChecked();
    p.xarcadeNav = d->xarcadegui->isChecked();
    p.slikstikNav = d->slikstikgui->isChecked();
    p.hotrodNav = d->hotrodgui->isChecked();
    // The scaling, hint, smooth scrolling, toolbar and video controls have no live handler. They
    // reach Preferences only here, so cancelling the dialog leaves them as they were.
    p.stretch = d->stretchssyesno->isChecked();
    p.bigToolbar = !d->bigtoolbar->isChecked();
    m_frame.setBigToolbar(p.bigToolbar);
    p.smoothScrolling = d->smoothscrolling->isChecked();
    applySmoothScrolling(p.smoothScrolling);
    p.scale = std::max(0, d->scaletimes->currentIndex());
    p.showHints = d->showhints->isChecked();
    p.autoIni = d->reinitialise->isChecked();
    p.keepFav = d->keepfavorites->isChecked();
    p.keepCounters = d->keepcounters->isChecked();
    p.videoSound = d->videosound->isChecked();
    p.videoVolume = d->videovolume->value();
    p.videoInScreenshot = d->videoinscreenshot->isChecked();

    // 4.–6. Filter, colours, skin and the list switches.
    p.stretchFilter = std::max(0, d->stretchfilter->currentIndex());
    if (applyResamplingFilter)
        applyResamplingFilter(p.stretchFilter);
    if (setHistoryColour)
        setHistoryColour(d->mastercolor->color());
    applyListBackground(d->listcolor->color());
    p.skinned = d->Toolbarskinned->isChecked();
    p.showClones = d->showclones->isChecked();
    p.showNoDump = d->nodump->isChecked();
    if (list) {
        // The flags must be in place before the search or rebuild at the end, which fills the list
        // anew.
        list->filter().clones = p.showClones;
        list->filter().noGoodDump = p.showNoDump;
    }

    // 7. The cycle timer's interval.
    m_state.cycleTimer()->setInterval(interval);

    // 8. Counters, console and tool tips.
    const bool resetPlays = d->resetcounter->isChecked();
    const bool resetTimes = d->resetcounter2->isChecked();
    if (resetPlays)
        ResetPlayCounters(m_state.database());
    d->setHintsShown(p.showHints);
    if (setToolBarHints)
        setToolBarHints(p.showHints);
    if (setOptionsHints)
        setOptionsHints(p.showHints);
    if (resetTimes)
        ResetTimeCounters(m_state.database());
    // One save covers both resets. The dialog object is kept between visits and the fill routines
    // do not touch these two boxes, so without clearing them the next OK would wipe the counters
    // again.
    if (resetPlays || resetTimes) {
        d->resetcounter->setChecked(false);
        d->resetcounter2->setChecked(false);
        m_state.saveDatabaseNow();
    }

    // 9.–10. Scaling and cycling.
    if (applyArtworkScaling)
        applyArtworkScaling(p.stretch, p.scale, combinedPanes && combinedPanes());
    // Starting a timer that already runs begins a full new period, with the interval set in step
    // 7.
    if (d->cycle->isChecked())
        m_state.cycleTimer()->start();
    else
        m_state.cycleTimer()->stop();
    if (restartCycling)
        restartCycling();
    if (applyVideoSettings)
        applyVideoSettings();

    // 11.–12. The folders: every edit, the empty ones of the front-end's own folders defaulted.
    const std::string front = encodeText(m_state.frontDir());
    // Without an ini controller the pointer is null, and the loop stores only the front-end's
    // settings.
    EmulatorFolders *folders = m_emulatorIni ? &m_emulatorIni->folders() : nullptr;
    for (const FolderBinding &b : kFolderBindings) {
        // With a front-end folder of C:/fe/, an empty mamesnapdir becomes C:/fe/snap, while an
        // empty mameromdir has no default in the table and stays empty.
        std::string value = encodePath(d->folderEdit(b.edit)->text());
        if (value.empty() && b.emptyBecomes)
            value = front + b.emptyBecomes;
        // The front-end's own folders are one folder each, whatever list was typed there.
        if (b.emulator == &EmulatorFolders::inipath || b.emulator == &EmulatorFolders::input_directory)
            value = SingleFolder(value, front + b.emptyBecomes);
        if (b.setting)
            *p.folder(b.setting) = value;
        if (b.emulator && folders)
            folders->*(b.emulator) = value;
    }
    // Has to follow the loop, which puts the text of the folder edits into Preferences.
    p.writeAtOk(s);

    // 13. The ini folder, one level.
    const QString iniFolder = decodeText(p.inidir);
    // mkdir creates just the last folder and fails when its parent is missing, so a mistyped path
    // brings the message and not a new folder tree.
    if (!iniFolder.isEmpty() && !QFileInfo(iniFolder).isDir() && !QDir().mkdir(iniFolder))
        message(tr("The ini folder %1 cannot be created. Game options cannot be saved until it exists.")
                    .arg(QDir::toNativeSeparators(iniFolder)));

    // 14. mame.ini with the option set and every folder.
    if (!m_state.emulatorFile().isEmpty() && m_emulatorIni) {
        // The folders written are those the loop above put into the controller's record, so this
        // step cannot move before it. With no emulator chosen, mame.ini is left alone.
        EmulatorIniController *ini = m_emulatorIni;
        const auto result = ini->emulatorOptions().write(ini->context(OptionsTarget::Defaults));
        if (!result.ok)
            message(tr("mame.ini could not be written: %1\nThe previous file was left as it was.")
                        .arg(decodeText(result.error)));
    }

    // 15.–16. The list.
    if (list) {
        // PreferencesShow sets this flag to false, so the icons are reset only if it was raised
        // while the dialog was open.
        if (d->listSwitchesLeft)
            list->resetIcons();
        // A search text in the main window goes on limiting the list, so the search is run again
        // in place of a full rebuild.
        if (!m_frame.searchtag->text().isEmpty())
            list->search();
        else
            list->normalRebuild();
        // Item views paint on their viewport, so the repaint is requested there.
        list->currentView()->viewport()->update();
    }
    m_state.notifyPreferencesChanged();
    // Closing comes last: it ends exec, and open may then start reading the ROM set, by which time
    // the settings and mame.ini have been dealt with.
    d->accept();
}

// Both refusals return before anything changes, so the previous emulator stays. An accepted file
// becomes the emulator at once, without OK; its name goes into the settings only when
// PreferencesOk runs.
void PreferencesController::ChooseEmulatorFile(const QString &path)
{
    PreferencesDialog *d = dialog();
    const EmulatorChoice choice = CheckEmulatorChoice(encodePath(path), m_state.frontPath());
    if (choice.verdict == EmulatorChoice::Mame32) {
        Messages::showMessage(d, QMessageBox::Information, tr("Kestrune"), tr("Kestrune does not support Mame32 binaries"));
        return;
    }
    if (choice.verdict == EmulatorChoice::OutsideFrontEnd) {
        Messages::showMessage(d, QMessageBox::Information, tr("Kestrune"),
                                 tr("The mame file must be in the same folder as Kestrune"));
        return;
    }
    d->emulatorFoldersChanged = true;
    m_state.setEmulatorFile(decodeText(choice.fileName));
    d->mamefiledisplay->setText(m_state.frontDir() + m_state.emulatorFile());
    const QString mameIni = m_state.frontDir() + QStringLiteral("mame.ini");
    // Only a missing mame.ini is created; an existing one is not touched here.
    if (!QFileInfo::exists(mameIni) && m_emulatorIni) {
        EmulatorIniController *ini = m_emulatorIni;
        // The reset comes before the write, or option values left from the previous emulator would
        // go into the new file.
        ResetOptions(ini->options());
        // The new emulator's own configuration is what the first mame.ini carries over.
        ini->installation();
        const auto result = ini->emulatorOptions().write(ini->context(OptionsTarget::Defaults));
        if (!result.ok)
            message(tr("mame.ini could not be written: %1").arg(decodeText(result.error)));
    }
    const QString database = decodeText(DatabasePath(m_state.frontPath()).string());
    // Opening with WriteOnly creates the file but would also empty an existing one, so this test
    // protects a filled database. The new file has no content and is closed when the QFile goes
    // out of scope.
    if (!QFileInfo::exists(database)) {
        QFile file(database);
        if (!file.open(QIODevice::WriteOnly))
            message(tr("The game database %1 cannot be created: %2").arg(database, file.errorString()));
    }
}

} // namespace kestrune
