#include "gui/gamelist/gamelistdelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace kestrune {

void GameListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (opt.decorationPosition != QStyleOptionViewItem::Left || (opt.features & QStyleOptionViewItem::WrapText) ||
        (opt.features & QStyleOptionViewItem::HasCheckIndicator)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    const bool selected = opt.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                            : QPalette::Inactive;
    painter->save();
    if (selected)
        painter->fillRect(opt.rect, opt.palette.brush(group, QPalette::Highlight));
    else if (opt.backgroundBrush.style() != Qt::NoBrush)
        painter->fillRect(opt.rect, opt.backgroundBrush);

    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
    QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
    if (opt.features & QStyleOptionViewItem::HasDecoration) {
        const QSize size = opt.decorationSize;
        const QRect iconRect(textRect.left(), opt.rect.top() + (opt.rect.height() - size.height()) / 2, size.width(),
                             size.height());
        opt.icon.paint(painter, iconRect, opt.decorationAlignment, selected ? QIcon::Selected : QIcon::Normal);
        textRect.setLeft(iconRect.right() + 1 + margin);
    }
    if (!opt.text.isEmpty() && textRect.width() > 0) {
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        const QString text = opt.fontMetrics.horizontalAdvance(opt.text) <= textRect.width()
            ? opt.text
            : opt.fontMetrics.elidedText(opt.text, opt.textElideMode, textRect.width());
        painter->drawText(textRect, static_cast<int>(opt.displayAlignment | Qt::AlignVCenter) | Qt::TextSingleLine, text);
    }
    if ((opt.state & QStyle::State_HasFocus) && selected) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(opt);
        focus.rect = opt.rect;
        focus.state |= QStyle::State_KeyboardFocusChange;
        focus.backgroundColor = opt.palette.color(group, QPalette::Highlight);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, opt.widget);
    }
    painter->restore();
}

} // namespace kestrune
