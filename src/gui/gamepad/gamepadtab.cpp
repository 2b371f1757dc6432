/*
 * Lets the player turn controllers on and pick the input for each action, on a page that holds its
 * own working copy of the mapping. The action buttons are drawn from two pieces of state, that
 * copy and the action waiting for a press, so a change to either is followed by showMapping(). A
 * click starts the wait and the controller's next inputPressed signal ends it. Hiding the page
 * drops the wait but keeps the edits; confirm() hands them to the controller, and its
 * mappingChanged signal loads the mapping in use back into the page.
 */
#include "gui/gamepad/gamepadtab.h"

#include "gui/frame/runstate.h"
#include "gui/gamepad/gamepadcontroller.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kestrune {

namespace {

// Indexed by the value of GamepadAction, so the order must follow the enum. A missing entry at the
// end would still compile and leave a null pointer. The macro only marks the texts for
// translation; tr() looks them up when they are shown.
constexpr std::array<const char *, kGamepadActionCount> kActionCaptions = {
    QT_TRANSLATE_NOOP("kestrune::GamepadTab", "Previous row"),
    QT_TRANSLATE_NOOP("kestrune::GamepadTab", "Next row"),
    QT_TRANSLATE_NOOP("kestrune::GamepadTab", "Page up"),
    QT_TRANSLATE_NOOP("kestrune::GamepadTab", "Page down"),
    QT_TRANSLATE_NOOP("kestrune::GamepadTab", "Previous tab"),
    QT_TRANSLATE_NOOP("kestrune::GamepadTab", "Next tab"),
    QT_TRANSLATE_NOOP("kestrune::GamepadTab", "Play Game"),
    QT_TRANSLATE_NOOP("kestrune::GamepadTab", "Play Random Game"),
    QT_TRANSLATE_NOOP("kestrune::GamepadTab", "All or available games"),
    QT_TRANSLATE_NOOP("kestrune::GamepadTab", "Add or remove favorite"),
    QT_TRANSLATE_NOOP("kestrune::GamepadTab", "First row"),
    QT_TRANSLATE_NOOP("kestrune::GamepadTab", "Last row"),
};

// Indexed by the value of GamepadButton: the plain buttons first, numbered as SDL numbers them,
// then the two triggers. An entry out of place would give the player the wrong name for an input.
constexpr std::array<const char *, kGamepadButtonCount> kInputCaptions = {
    QT_TRANSLATE_NOOP("kestrune::GamepadTab", "A"),
    QT_TRANSLATE_NOOP("kestrune::GamepadTab", "B"),
    QT_TRANSLATE_NOOP("kestrune::GamepadTab", "X"),
    QT_TRANSLATE_NOOP("kestrune::GamepadTab", "Y"),
    QT_TRANSLATE_NOOP("kestrune::GamepadTab", "Back"),
    QT_TRANSLATE_NOOP("kestrune::GamepadTab", "Guide"),
    QT_TRANSLATE_NOOP("kestrune::GamepadTab", "Start"),
    QT_TRANSLATE_NOOP("kestrune::GamepadTab", "Left stick press"),
    QT_TRANSLATE_NOOP("kestrune::GamepadTab", "Right stick press"),
    QT_TRANSLATE_NOOP("kestrune::GamepadTab", "Left shoulder"),
    QT_TRANSLATE_NOOP("kestrune::GamepadTab", "Right shoulder"),
    QT_TRANSLATE_NOOP("kestrune::GamepadTab", "D-pad up"),
    QT_TRANSLATE_NOOP("kestrune::GamepadTab", "D-pad down"),
    QT_TRANSLATE_NOOP("kestrune::GamepadTab", "D-pad left"),
    QT_TRANSLATE_NOOP("kestrune::GamepadTab", "D-pad right"),
    QT_TRANSLATE_NOOP("kestrune::GamepadTab", "Misc"),
    QT_TRANSLATE_NOOP("kestrune::GamepadTab", "Paddle 1"),
    QT_TRANSLATE_NOOP("kestrune::GamepadTab", "Paddle 2"),
    QT_TRANSLATE_NOOP("kestrune::GamepadTab", "Paddle 3"),
    QT_TRANSLATE_NOOP("kestrune::GamepadTab", "Paddle 4"),
    QT_TRANSLATE_NOOP("kestrune::GamepadTab", "Touchpad"),
    QT_TRANSLATE_NOOP("kestrune::GamepadTab", "Left trigger"),
    QT_TRANSLATE_NOOP("kestrune::GamepadTab", "Right trigger"),
};

} // namespace

QString GamepadTab::inputCaption(GamepadButton input)
{
    const auto i = static_cast<std::size_t>(input);
    // A value past the end of the table reads as "(none)" instead of indexing outside it.
    return i < kInputCaptions.size() ? tr(kInputCaptions[i]) : tr("(none)");
}

GamepadTab::GamepadTab(GamepadController &controller, RunState &state, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_state(state)
    , m_edited(controller.mapping())
{
    setObjectName(QStringLiteral("gamepadtab"));
    gamepadgui = new QCheckBox(this);
    gamepadgui->setObjectName(QStringLiteral("gamepadgui"));

    m_controllersGroup = new QGroupBox(this);
    m_controllersGroup->setObjectName(QStringLiteral("gamepadcontrollersgroup"));
    controllers = new QListWidget(m_controllersGroup);
    controllers->setObjectName(QStringLiteral("gamepadcontrollers"));
    controllers->setSelectionMode(QAbstractItemView::NoSelection);
    controllers->setFocusPolicy(Qt::NoFocus);
    // About five lines of text; a longer list scrolls instead of pushing the buttons down.
    controllers->setMaximumHeight(controllers->fontMetrics().height() * 5);
    auto *controllersLayout = new QVBoxLayout(m_controllersGroup);
    controllersLayout->addWidget(controllers);

    m_buttonsGroup = new QGroupBox(this);
    m_buttonsGroup->setObjectName(QStringLiteral("gamepadbuttonsgroup"));
    auto *grid = new QGridLayout(m_buttonsGroup);
    // Two columns of six actions: the tab stays as high as the other tabs.
    for (std::size_t i = 0; i < kGamepadActionCount; ++i) {
        const auto action = static_cast<GamepadAction>(i);
        auto *label = new QLabel(m_buttonsGroup);
        auto *button = new QPushButton(m_buttonsGroup);
        button->setObjectName(QStringLiteral("gamepad") + QString::fromLatin1(GamepadActionKey(action)));
        // Checkable so that the waiting action stays pressed in. A click toggles the button by
        // itself first; showMapping() then sets the state that m_capturing calls for.
        button->setCheckable(true);
        label->setBuddy(button);
        const int row = static_cast<int>(i % 6);
        // Each group of six takes two grid columns, label and button: action 7 gets row 1, with
        // its label in column 2 and its button in column 3.
        const int column = static_cast<int>(i / 6) * 2;
        grid->addWidget(label, row, column);
        grid->addWidget(button, row, column + 1);
        m_actionLabels[i] = label;
        assignButtons[i] = button;
        connect(button, &QPushButton::clicked, this, [this, action] { assignClicked(action); });
    }
    m_note = new QLabel(this);
    m_note->setWordWrap(true);
    defaultbutton = new QPushButton(this);
    defaultbutton->setObjectName(QStringLiteral("gamepaddefault"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_note, 1);
    buttons->addWidget(defaultbutton, 0, Qt::AlignBottom);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gamepadgui);
    layout->addWidget(m_controllersGroup);
    layout->addWidget(m_buttonsGroup);
    layout->addLayout(buttons);
    layout->addStretch();

    connect(gamepadgui, &QCheckBox::toggled, this, [this](bool on) {
        // The preference is set first because applySwitch() reads it to decide whether to start or
        // stop the backend.
        m_state.preferences().gamepad = on;
        m_controller.applySwitch();
    });
    connect(defaultbutton, &QPushButton::clicked, this, [this] {
        m_capturing.reset();
        // Changes only the working copy; the controller keeps its mapping until confirm().
        m_edited = GamepadMapping::defaults();
        showMapping();
    });
    connect(&m_controller, &GamepadController::controllersChanged, this, &GamepadTab::showControllers);
    connect(&m_controller, &GamepadController::mappingChanged, this, &GamepadTab::discardEdits);
    connect(&m_controller, &GamepadController::inputPressed, this, &GamepadTab::inputPressed);
    // Last, because it writes to every widget created above and fills the buttons and the
    // controller list.
    retranslateUi();
}

void GamepadTab::confirm()
{
    m_capturing.reset();
    // Emits mappingChanged before it returns, so discardEdits() runs inside this call and copies
    // back the mapping just put in use.
    m_controller.setMapping(m_edited);
    showMapping();
}

void GamepadTab::restoreSwitch()
{
    // Goes through the toggled signal on purpose: a box that was off also sets the preference and
    // starts the controllers, while one already ticked emits nothing.
    gamepadgui->setChecked(true);
}

void GamepadTab::discardEdits()
{
    m_capturing.reset();
    m_edited = m_controller.mapping();
    showMapping();
}

void GamepadTab::showEvent(QShowEvent *event)
{
    // Edits stay while the player visits other tabs; the dialog's next showing drops those
    // that were not confirmed.
    if (!m_watchingDialog && window() != this) {
        // Done at the first showing rather than in the constructor: the tab can be built without a
        // parent, and window() is then the tab itself.
        window()->installEventFilter(this);
        m_watchingDialog = true;
    }
    {
        // The box only mirrors the preference here; without the blocker a change would emit
        // toggled and run applySwitch() from a mere showing.
        const QSignalBlocker quiet(gamepadgui);
        gamepadgui->setChecked(m_state.preferences().gamepad);
    }
    showMapping();
    showControllers();
    QWidget::showEvent(event);
}

bool GamepadTab::eventFilter(QObject *watched, QEvent *event)
{
    // Only the dialog's own showing counts. The event is passed on, so the dialog still handles
    // it.
    if (watched == window() && event->type() == QEvent::Show)
        discardEdits();
    return QWidget::eventFilter(watched, event);
}

void GamepadTab::hideEvent(QHideEvent *event)
{
    // Another tab or the dialog closed: a press then assigns nothing.
    m_capturing.reset();
    showMapping();
    QWidget::hideEvent(event);
}

void GamepadTab::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void GamepadTab::retranslateUi()
{
    // The tab's own title: the dialog's page control holds this page in a stack of its own.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *pages = qobject_cast<QTabWidget *>(w)) {
            const int index = pages->indexOf(this);
            if (index >= 0)
                pages->setTabText(index, title());
            // Stops at the nearest tab widget even when this page is not one of its pages, so that
            // an outer tab widget never has a tab renamed.
            break;
        }
    }
    gamepadgui->setText(tr("Use game controllers"));
    m_controllersGroup->setTitle(tr("Connected controllers"));
    m_buttonsGroup->setTitle(tr("Buttons"));
    for (std::size_t i = 0; i < kGamepadActionCount; ++i)
        m_actionLabels[i]->setText(tr(kActionCaptions[i]));
    m_note->setText(tr("The left stick moves like the D-pad. Click an action, then press the button for it."));
    defaultbutton->setText(tr("Default"));
    showMapping();
    showControllers();
}

void GamepadTab::showMapping()
{
    for (std::size_t i = 0; i < kGamepadActionCount; ++i) {
        const auto action = static_cast<GamepadAction>(i);
        // An empty optional equals no action, so with nothing waiting every button shows its
        // input, and at most one can be waiting.
        const bool waiting = m_capturing == action;
        assignButtons[i]->setChecked(waiting);
        assignButtons[i]->setText(waiting ? tr("Press a button...") : inputCaption(m_edited.input(action)));
    }
}

void GamepadTab::showControllers()
{
    controllers->clear();
    if (!m_controller.supported()) {
        controllers->addItem(tr("This build of Kestrune cannot read game controllers."));
        return;
    }
    // Also empty while the backend is stopped, so the preference decides which of the two messages
    // explains the empty list.
    const QStringList names = m_controller.controllerNames();
    if (names.isEmpty())
        controllers->addItem(m_state.preferences().gamepad ? tr("No game controller is connected.")
                                                           : tr("Game controllers are not used."));
    for (const QString &name : names)
        controllers->addItem(name);
}

// There is a single waiting action: a click on another one moves the wait there and leaves the
// first with the input it had.
void GamepadTab::assignClicked(GamepadAction action)
{
    // A second click on the waiting action gives up.
    if (m_capturing == action)
        m_capturing.reset();
    else
        m_capturing = action;
    showMapping();
}

void GamepadTab::inputPressed(GamepadButton input)
{
    // The controller reports presses whenever it polls, also with the Preferences closed, so a
    // press counts only while an action waits on a visible page.
    if (!m_capturing || !isVisible())
        return;
    // Must come before the reset, which empties the optional read here.
    m_edited.assign(*m_capturing, input);
    m_capturing.reset();
    showMapping();
}

} // namespace kestrune
