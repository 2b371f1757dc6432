#pragma once

#include <QFont>
#include <QHash>
#include <QStyledItemDelegate>

#include <memory>

class QTextLayout;

namespace kestrune {

// The cells of the details and list styles drawn directly: selection or background, the icon,
// the text in the row's colour cut with an ellipsis. The style's own cell painting lays each
// text out for wrapping first, which on a screen of nineteen columns costs more than the whole
// rebuild of the list; the large-icon style, which wraps its captions, still goes to the style.
class GameListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit GameListDelegate(QObject *parent = nullptr);
    ~GameListDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    struct CellKey
    {
        QString text;
        int width;
        Qt::TextElideMode elide;
        friend bool operator==(const CellKey &, const CellKey &) = default;
        friend size_t qHash(const CellKey &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.text, key.width, static_cast<int>(key.elide));
        }
    };
    struct CellLayout;

    const CellLayout &cellLayout(const QStyleOptionViewItem &opt, const QPainter &painter, int width) const;
    void drawCellText(QPainter *painter, const QStyleOptionViewItem &opt, const QRect &textRect) const;

    // Texts laid out once for the font and width they were drawn at: most columns repeat the
    // same few texts down the screen, and a repaint draws the same cells again. Laying a text
    // out (shaping it) is most of the cost of a cell.
    mutable QHash<CellKey, std::shared_ptr<CellLayout>> m_cells;
    mutable QFont m_cellFont;
    mutable int m_cellDpi = 0;
    mutable Qt::LayoutDirection m_cellDirection = Qt::LeftToRight;
};

} // namespace kestrune
