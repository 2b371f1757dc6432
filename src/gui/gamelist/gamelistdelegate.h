#pragma once

#include <QStyledItemDelegate>

namespace kestrune {

// The cells of the details and list styles drawn directly: selection or background, the icon,
// the text in the row's colour cut with an ellipsis. The style's own cell painting lays each
// text out for wrapping first, which on a screen of nineteen columns costs more than the whole
// rebuild of the list; the large-icon style, which wraps its captions, still goes to the style.
class GameListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace kestrune
