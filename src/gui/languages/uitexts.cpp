/*
 * Runs a window's text setters when they are added and again, in the same order, whenever that
 * window receives a language change.
 */
#include "gui/languages/uitexts.h"

#include <QEvent>
#include <QWidget>

namespace kestrune {

UiTexts::UiTexts(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
}

void UiTexts::add(std::function<void()> apply)
{
    apply();
    m_apply.push_back(std::move(apply));
}

void UiTexts::retranslate()
{
    for (const auto &apply : m_apply)
        apply();
}

bool UiTexts::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::LanguageChange)
        retranslate();
    // The event is passed on, so the window still handles it itself.
    return QObject::eventFilter(watched, event);
}

} // namespace kestrune
