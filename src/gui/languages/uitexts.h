#pragma once

#include <QObject>

#include <functional>
#include <vector>

class QWidget;

namespace kestrune {

// How a window keeps its texts in the chosen language.
//
// Every text a user reads is set through tr(). A switch of the language sends
// QEvent::LanguageChange to every window; each must then set its texts again. A window class
// does that in its own changeEvent():
//
//     void FooDialog::changeEvent(QEvent *event)
//     {
//         if (event->type() == QEvent::LanguageChange)
//             retranslateUi();          // sets every caption again with tr()
//         QDialog::changeEvent(event);
//     }
//
// and calls retranslateUi() once at the end of its constructor instead of setting captions
// there. A text that shows state ("Roms : 123", "Available") is set again from that state.
//
// A controller that puts texts on another window's widgets or actions (the main window's
// menus, the status bar) cannot override that window's changeEvent; it keeps a UiTexts on the
// window instead:
//
//     auto *texts = new UiTexts(window);                 // owned by the window
//     texts->add([=] { action->setText(tr("Show Tabs")); });
//
// add() runs the function at once and again on every language change of that window.
class UiTexts : public QObject
{
    Q_OBJECT

public:
    explicit UiTexts(QWidget *window);

    void add(std::function<void()> apply);
    void retranslate();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    std::vector<std::function<void()>> m_apply;
};

} // namespace kestrune
