/*
 * Carries the captions on screen from one language to the next. noteSources() walks the top-level
 * windows, and note() records for each object which texts it has, their English and the text last
 * shown; apply() translates from that English and writes back what differs. The two must run in
 * this order around the exchange of translators, because the first reads the old wording and the
 * second asks the new translator. current() and set() read and write one Kind, so a new Kind needs
 * a case in both and a place in note().
 */
#include "gui/languages/windowretranslator.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QRegularExpression>
#include <QWidget>

namespace kestrune {

namespace {

// The texts every window shares live in the language file's common part; the context only
// picks a window's own wording where the file has one.
QString translated(const QString &source)
{
    // The empty context asks for the shared texts. Without a translation the source itself comes
    // back, which is how a miss is recognised.
    const QString whole = QCoreApplication::translate("", source.toUtf8().constData());
    if (whole != source)
        return whole;
    // A caption followed by a number ("Listed : 12"): the caption is translated, the number kept.
    static const QRegularExpression counted(QStringLiteral("^(.*\\D)(\\d[\\d.,:]*)$"));
    const auto match = counted.match(source);
    if (!match.hasMatch())
        return whole;
    const QString caption = match.captured(1);
    // For "Listed : 12" this translates "Listed : " and appends "12". A caption without a
    // translation comes back unchanged, so the result is then the source again.
    return QCoreApplication::translate("", caption.toUtf8().constData()) + match.captured(2);
}

} // namespace

WindowRetranslator::WindowRetranslator(QObject *parent)
    : QObject(parent)
{
}

int WindowRetranslator::textCount() const
{
    int count = 0;
    for (const Holder &holder : m_holders)
        count += static_cast<int>(holder.entries.size());
    return count;
}

// Gives an empty string when the object is not of a type that has this kind of text, or when the
// index is past the end. Tabs and combo entries can disappear between noting and applying, hence
// the count checks.
QString WindowRetranslator::current(QObject *object, Kind kind, int index)
{
    switch (kind) {
    case Kind::Text:
        if (auto *action = qobject_cast<QAction *>(object))
            return action->text();
        if (auto *button = qobject_cast<QAbstractButton *>(object))
            return button->text();
        if (auto *label = qobject_cast<QLabel *>(object))
            return label->text();
        return {};
    case Kind::ToolTip:
        if (auto *action = qobject_cast<QAction *>(object))
            return action->toolTip();
        if (auto *widget = qobject_cast<QWidget *>(object))
            return widget->toolTip();
        return {};
    case Kind::Title:
        if (auto *group = qobject_cast<QGroupBox *>(object))
            return group->title();
        return {};
    case Kind::MenuTitle:
        if (auto *menu = qobject_cast<QMenu *>(object))
            return menu->title();
        return {};
    case Kind::WindowTitle:
        if (auto *widget = qobject_cast<QWidget *>(object))
            return widget->windowTitle();
        return {};
    case Kind::Placeholder:
        if (auto *edit = qobject_cast<QLineEdit *>(object))
            return edit->placeholderText();
        return {};
    case Kind::Tab:
        if (auto *tabs = qobject_cast<QTabWidget *>(object); tabs && index < tabs->count())
            return tabs->tabText(index);
        return {};
    case Kind::TabTip:
        if (auto *tabs = qobject_cast<QTabWidget *>(object); tabs && index < tabs->count())
            return tabs->tabToolTip(index);
        return {};
    case Kind::Item:
        if (auto *combo = qobject_cast<QComboBox *>(object); combo && index < combo->count())
            return combo->itemText(index);
        return {};
    }
    return {};
}

void WindowRetranslator::set(QObject *object, Kind kind, int index, const QString &text)
{
    switch (kind) {
    case Kind::Text:
        if (auto *action = qobject_cast<QAction *>(object)) {
            // An action whose tip follows its text keeps doing so.
            const bool tipFollows = action->toolTip() == action->text();
            action->setText(text);
            if (tipFollows)
                action->setToolTip(text);
        } else if (auto *button = qobject_cast<QAbstractButton *>(object)) {
            button->setText(text);
        } else if (auto *label = qobject_cast<QLabel *>(object)) {
            label->setText(text);
        }
        break;
    case Kind::ToolTip:
        if (auto *action = qobject_cast<QAction *>(object))
            action->setToolTip(text);
        else if (auto *widget = qobject_cast<QWidget *>(object))
            widget->setToolTip(text);
        break;
    case Kind::Title:
        if (auto *group = qobject_cast<QGroupBox *>(object))
            group->setTitle(text);
        break;
    case Kind::MenuTitle:
        if (auto *menu = qobject_cast<QMenu *>(object))
            menu->setTitle(text);
        break;
    case Kind::WindowTitle:
        if (auto *widget = qobject_cast<QWidget *>(object))
            widget->setWindowTitle(text);
        break;
    case Kind::Placeholder:
        if (auto *edit = qobject_cast<QLineEdit *>(object))
            edit->setPlaceholderText(text);
        break;
    case Kind::Tab:
        // A tab removed since it was noted is skipped.
        if (auto *tabs = qobject_cast<QTabWidget *>(object); tabs && index < tabs->count())
            tabs->setTabText(index, text);
        break;
    case Kind::TabTip:
        if (auto *tabs = qobject_cast<QTabWidget *>(object); tabs && index < tabs->count())
            tabs->setTabToolTip(index, text);
        break;
    case Kind::Item:
        if (auto *combo = qobject_cast<QComboBox *>(object); combo && index < combo->count())
            combo->setItemText(index, text);
        break;
    }
}

// Works in two stages: first the kinds of text this object has, then one entry for each of them.
// Calling it again before apply() is harmless, because the text shown then equals the one just
// recorded.
void WindowRetranslator::note(QObject *object, const ReverseLookup &previous)
{
    std::vector<std::pair<Kind, int>> kinds;
    if (auto *action = qobject_cast<QAction *>(object)) {
        // A separator has no caption to translate.
        if (action->isSeparator())
            return;
        kinds = {{Kind::Text, 0}, {Kind::ToolTip, 0}};
    } else if (auto *widget = qobject_cast<QWidget *>(object)) {
        // Titles are noted only for real windows; a title on an embedded widget is left alone.
        if (widget->isWindow())
            kinds.push_back({Kind::WindowTitle, 0});
        kinds.push_back({Kind::ToolTip, 0});
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            // Rich text (links) and pictures are the window's own business.
            if (label->textFormat() != Qt::RichText && !Qt::mightBeRichText(label->text()) && label->pixmap().isNull())
                kinds.push_back({Kind::Text, 0});
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            auto *tool = qobject_cast<QToolButton *>(button);
            // A tool button with a default action takes its text from that action, which is noted
            // as an object of its own.
            if (!tool || !tool->defaultAction())
                kinds.push_back({Kind::Text, 0});
        } else if (qobject_cast<QGroupBox *>(widget)) {
            kinds.push_back({Kind::Title, 0});
        } else if (qobject_cast<QMenu *>(widget)) {
            kinds.push_back({Kind::MenuTitle, 0});
        } else if (qobject_cast<QLineEdit *>(widget)) {
            kinds.push_back({Kind::Placeholder, 0});
        } else if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                // Tabs are told apart by position, so the index is part of the entry's identity.
                kinds.push_back({Kind::Tab, i});
                kinds.push_back({Kind::TabTip, i});
            }
        } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            // The entries of an editable box may be the user's own input, so they are not
            // translated.
            if (!combo->isEditable())
                for (int i = 0; i < combo->count(); ++i)
                    kinds.push_back({Kind::Item, i});
        }
    } else {
        return;
    }

    Holder &holder = m_holders[object];
    // True only the first time, so each object is connected once. Removing the holder on
    // destruction keeps a later object at the same address from inheriting its entries.
    if (!holder.object) {
        holder.object = object;
        connect(object, &QObject::destroyed, this, [this, object] { m_holders.remove(object); });
    }
    std::vector<Entry> entries;
    entries.reserve(kinds.size());
    for (const auto &[kind, index] : kinds) {
        const QString now = current(object, kind, index);
        const Entry *known = nullptr;
        for (const Entry &e : holder.entries)
            if (e.kind == kind && e.index == index)
                known = &e;
        // The window has not touched this text since the last switch, so its recorded English
        // stands. Going through the reverse lookup instead could pick the wrong source where two
        // English texts share a translation.
        if (known && known->applied == now) {
            entries.push_back(*known);
            continue;
        }
        // Texts that were never set get no entry. One that was known and has since been cleared
        // keeps an entry, now with the empty text.
        if (now.isEmpty() && !known)
            continue;
        // New, or set again by its window since the last switch: back to its English.
        const QString source = previous ? previous(now) : now;
        entries.push_back({kind, index, source, now});
    }
    // Replaces the whole list, so entries for tabs or items that no longer exist drop out.
    holder.entries = std::move(entries);
}

void WindowRetranslator::noteSources(const ReverseLookup &previous)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        note(window, previous);
        // A dialog that has another window as its parent is met here and again as a top-level
        // window; the second visit keeps the entry of the first.
        for (QWidget *child : window->findChildren<QWidget *>())
            note(child, previous);
        for (QAction *action : window->findChildren<QAction *>())
            note(action, previous);
    }
}

// Also has the horizontal headers ask their models for new headings. With five columns the signal
// covers 0 to 4; a model without columns is skipped because its last column would be -1.
void WindowRetranslator::apply()
{
    for (Holder &holder : m_holders) {
        QObject *object = holder.object;
        if (!object)
            continue;
        for (Entry &e : holder.entries) {
            // Translated from the English each time, never from the previous language, so wording
            // does not drift over several switches. Back in English no translator answers and the
            // source itself is shown.
            const QString text = e.source.isEmpty() ? QString() : translated(e.source);
            if (text != e.applied)
                set(object, e.kind, e.index, text);
            // Read back from the object instead of copied from text, so the next note() compares
            // against what the object really reports.
            e.applied = current(object, e.kind, e.index);
        }
    }
    // Column headings come from their models, asked again when they are told.
    for (QWidget *window : QApplication::topLevelWidgets())
        for (QHeaderView *header : window->findChildren<QHeaderView *>())
            if (QAbstractItemModel *model = header->model();
                model && header->orientation() == Qt::Horizontal && model->columnCount() > 0)
                emit model->headerDataChanged(Qt::Horizontal, 0, model->columnCount() - 1);
}

} // namespace kestrune
