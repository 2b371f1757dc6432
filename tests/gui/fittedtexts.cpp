/*
 * Walks the visible widgets inside a window and returns one line for each text that has less room
 * than it needs and each widget that reaches past its parent; an empty list means none was found.
 * The widget's type decides how the need is measured: size hints for labels, buttons and group
 * boxes, the style for drop-downs, font metrics for tabs. The window must be shown and laid out
 * first, because hidden widgets are skipped and the current geometry is what gets compared.
 */
#include "fittedtexts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>

namespace kestrune::test {

namespace {

// One pixel of rounding between a size hint and the geometry a layout gives.
constexpr int kSlack = 1;
// The box measures its choices to a pixel or two less than their advance; the text still shows.
constexpr int kComboSlack = 2;

// Climbs from the widget to the window, putting each name in front, so the path reads from the
// outside in. A widget without an object name appears under its class name, as in
// main/panel/QLabel.
QString nameOf(const QWidget *w, const QWidget *window)
{
    QStringList parts;
    for (const QWidget *o = w; o && o != window; o = o->parentWidget())
        parts.prepend(o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName());
    parts.prepend(window->objectName());
    return parts.join(QLatin1Char('/'));
}

// Gives the text as it is displayed, without mnemonic marks. A doubled ampersand is parked as a
// control character so that the removal of single ones spares it: "Save && E&xit" becomes "Save &
// Exit".
QString plain(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

int comboNeed(const QComboBox *box)
{
    // What the box needs to show its widest choice whole, measured as the box measures itself.
    QStyleOptionComboBox option;
    // This fills in only what every widget has, so the two properties special to a drop-down are
    // set by hand below.
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, box->fontMetrics().horizontalAdvance(box->itemText(i)));
    // The first entry's icon stands for all of them, with 4 pixels between icon and text.
    const QSize contents(widest + (box->itemIcon(0).isNull() ? 0 : box->iconSize().width() + 4), box->fontMetrics().height());
    // The style adds the frame and the arrow around the contents, so the result can be compared
    // with the width of the whole box.
    return box->style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, box).width();
}

// A parent that scrolls its content that way lets the content reach past its edge.
bool scrolls(const QWidget *parent, Qt::Orientation way)
{
    // Scrolled content is a child of the viewport, and the viewport is a child of the scroll area,
    // hence the step up from the parent.
    const QWidget *area = parent ? parent->parentWidget() : nullptr;
    const auto *scroll = qobject_cast<const QAbstractScrollArea *>(area);
    // Other children of a scroll area, which do not move with the content, get no exemption.
    if (!scroll || scroll->viewport() != parent)
        return false;
    const QScrollBar *bar = way == Qt::Horizontal ? scroll->horizontalScrollBar() : scroll->verticalScrollBar();
    // With the bar hidden the user has no bar to reach the overflow with, so it counts as a fault
    // in that direction.
    return bar && bar->isVisible();
}

} // namespace

QStringList cutTexts(QWidget *window)
{
    QStringList faults;
    const auto need = [&](const QWidget *w, const QString &what, const QString &text, int needed, int has) {
        // With one pixel of slack, a text needing 101 in a width of 100 passes and one needing 102
        // is reported.
        if (needed > has + kSlack)
            faults << QStringLiteral("%1 %2 \"%3\": needs %4, has %5").arg(nameOf(w, window), what, text).arg(needed).arg(has);
    };
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // The search also finds child dialogs and their contents; those belong to a window of
        // their own and are not judged here.
        if (!w->isVisible() || w->window() != window)
            continue;
        if (auto *label = qobject_cast<QLabel *>(w)) {
            const QString text = plain(label->text());
            if (text.trimmed().isEmpty() || !label->pixmap().isNull())
                continue;
            // A wrapped text gives way in width by taking more lines, so what counts is whether
            // the label is tall enough at its present width.
            if (label->wordWrap()) {
                need(w, QStringLiteral("wrapped label height"), text, label->heightForWidth(label->width()), label->height());
            } else {
                need(w, QStringLiteral("label width"), text, label->sizeHint().width(), label->width());
                need(w, QStringLiteral("label height"), text, label->sizeHint().height(), label->height());
            }
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            // An icon-only tool button can carry a text that it never draws, so that text needs no
            // room.
            const auto *tool = qobject_cast<QToolButton *>(w);
            if (button->text().trimmed().isEmpty() || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly))
                continue;
            need(w, QStringLiteral("button width"), plain(button->text()), button->sizeHint().width(), button->width());
        } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
            if (!group->title().isEmpty())
                need(w, QStringLiteral("group title"), plain(group->title()), group->minimumSizeHint().width(), group->width());
        } else if (auto *box = qobject_cast<QComboBox *>(w)) {
            // A list that opens wider than the box shows its choices whole there.
            if (box->count() > 0 && box->view()->minimumWidth() < comboNeed(box))
                need(w, QStringLiteral("drop-down"), box->currentText(), comboNeed(box) - kComboSlack, box->width());
        } else if (auto *bar = qobject_cast<QTabBar *>(w)) {
            // The style's horizontal padding is part of the tab's width, so it is added to the
            // text before comparing.
            const int padding = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
            for (int i = 0; i < bar->count(); ++i) {
                if (!bar->isTabVisible(i))
                    continue;
                const QRect tab = bar->tabRect(i);
                const QString text = plain(bar->tabText(i));
                need(w, QStringLiteral("tab"), text, bar->fontMetrics().horizontalAdvance(text) + padding, tab.width());
                // A tab can be wide enough for its text and still be pushed out of a row that is
                // too narrow, so its position is checked as well.
                if (!bar->rect().contains(tab))
                    faults << QStringLiteral("%1 tab \"%2\" lies outside the tab row").arg(nameOf(w, window), text);
            }
        }
        // Whatever shows must lie within its parent, except where the parent scrolls.
        QWidget *parent = w->parentWidget();
        if (!parent || w->isWindow())
            continue;
        // The child's geometry is in its parent's coordinates, so the two rectangles compare
        // directly. The right edge is the last pixel inside: in a parent 200 wide it is 199, so a
        // child ending at 200 passes and one ending at 201 is reported.
        const QRect inner = parent->rect();
        const QRect g = w->geometry();
        if (!scrolls(parent, Qt::Horizontal) && (g.left() < inner.left() - kSlack || g.right() > inner.right() + kSlack))
            faults << QStringLiteral("%1 reaches past the side of its parent (%2..%3 in 0..%4)")
                          .arg(nameOf(w, window)).arg(g.left()).arg(g.right()).arg(inner.right());
        if (!scrolls(parent, Qt::Vertical) && (g.top() < inner.top() - kSlack || g.bottom() > inner.bottom() + kSlack))
            faults << QStringLiteral("%1 reaches past the bottom of its parent (%2..%3 in 0..%4)")
                          .arg(nameOf(w, window)).arg(g.top()).arg(g.bottom()).arg(inner.bottom());
    }
    return faults;
}

} // namespace kestrune::test
