#pragma once

#include "core/gamepad/gamepadmapping.h"

#include <QWidget>

#include <array>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace kestrune {

class GamepadController;
class RunState;

// The Preferences tab "Game Controller": the "Use game controllers" box (live, as the
// arcade-controller boxes are; written at "OK"), the connected controllers by name, and one
// button per action showing its input: a click on it, then a press on any controller, assigns
// that input. "Default" restores the default mapping. The changes are the tab's own until the
// dialog's "OK" (confirm()); the next showing of the dialog starts from the mapping in use.
class GamepadTab : public QWidget
{
    Q_OBJECT

public:
    GamepadTab(GamepadController &controller, RunState &state, QWidget *parent = nullptr);

    // The tab's title in the dialog's page control.
    static QString title() { return tr("Game Controller"); }

    // The dialog's "OK": the edited mapping is used and saved.
    void confirm();
    // The dialog's "Default": the box ticked again (the mapping has its own "Default").
    void restoreSwitch();

    const GamepadMapping &edited() const { return m_edited; }
    // The action waiting for a press, if any.
    std::optional<GamepadAction> capturing() const { return m_capturing; }

    // The name the player reads for an input ("D-pad up", "Left trigger").
    static QString inputCaption(GamepadButton input);

    QCheckBox *gamepadgui = nullptr;
    QListWidget *controllers = nullptr;
    std::array<QPushButton *, kGamepadActionCount> assignButtons{};
    QPushButton *defaultbutton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();
    void showMapping();
    void showControllers();
    void assignClicked(GamepadAction action);
    void inputPressed(GamepadButton input);
    void discardEdits();

    GamepadController &m_controller;
    RunState &m_state;
    GamepadMapping m_edited;
    std::optional<GamepadAction> m_capturing;
    bool m_watchingDialog = false;
    QGroupBox *m_controllersGroup = nullptr;
    QGroupBox *m_buttonsGroup = nullptr;
    std::array<QLabel *, kGamepadActionCount> m_actionLabels{};
    QLabel *m_note = nullptr;
};

} // namespace kestrune
