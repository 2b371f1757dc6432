#include "gui/gamelist/gamelistdelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

namespace kestrune {

namespace {

// A few screens of cells of a wide window with every column shown; past it every text is laid
// out afresh.
constexpr qsizetype kMaxCellLayouts = 2000;

// The line width QPainter::drawText lays a single line out at: wide enough never to wrap.
constexpr qreal kUnwrappedWidth = 0x01000000;

} // namespace

// A cell's text, cut with the ellipsis and laid out on one line as QPainter::drawText(rect,
// flags, text) lays it out; none when the text needs what only drawText does (length
// variants, a second line).
struct GameListDelegate::CellLayout
{
    QString text; // the text as cut with the ellipsis
    std::unique_ptr<QTextLayout> layout;
    qreal width = 0;
    qreal height = 0;
};

GameListDelegate::GameListDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

GameListDelegate::~GameListDelegate() = default;

const GameListDelegate::CellLayout &GameListDelegate::cellLayout(const QStyleOptionViewItem &opt,
                                                                 const QPainter &painter, int width) const
{
    // The painter's font is the cell's font made for the device, the one drawText lays out in.
    const QFont &font = painter.font();
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 0;
    if (m_cellDirection != painter.layoutDirection() || m_cellDpi != dpi || !(m_cellFont == font) ||
        m_cellFont.resolveMask() != font.resolveMask() || m_cells.size() >= kMaxCellLayouts) {
        m_cells.clear();
        m_cellFont = font;
        m_cellDpi = dpi;
        m_cellDirection = painter.layoutDirection();
    }
    CellKey key{opt.text, width, opt.textElideMode};
    if (const auto found = m_cells.constFind(key); found != m_cells.cend())
        return **found;

    auto cell = std::make_shared<CellLayout>();
    cell->text = opt.fontMetrics.horizontalAdvance(opt.text) <= width
        ? opt.text
        : opt.fontMetrics.elidedText(opt.text, opt.textElideMode, width);
    // What drawText does to a single line before laying it out.
    QString laidOut = cell->text;
    bool plain = !laidOut.contains(QChar(0x9c));
    for (QChar &c : laidOut) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    if (plain && !laidOut.isEmpty()) {
        auto layout = std::make_unique<QTextLayout>(laidOut, font);
        QTextOption option;
        option.setTextDirection(m_cellDirection);
        option.setAlignment(Qt::AlignLeft);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        line.setLineWidth(kUnwrappedWidth);
        line.setPosition(QPointF(0, 0));
        // The height drawText centres on: the line's own, not rounded up to whole pixels.
        cell->height = line.ascent() + line.descent();
        cell->width = line.naturalTextWidth();
        plain = !layout->createLine().isValid();
        layout->endLayout();
        if (plain)
            cell->layout = std::move(layout);
    }
    return **m_cells.insert(std::move(key), std::move(cell));
}

void GameListDelegate::drawCellText(QPainter *painter, const QStyleOptionViewItem &opt, const QRect &textRect) const
{
    const Qt::Alignment alignment = opt.displayAlignment | Qt::AlignVCenter;
    const QTransform::TransformationType transform = painter->deviceTransform().type();
    // The laid-out texts stand for the left-aligned, vertically centred single lines of an
    // undecorated font that every column of the list shows; anything else is drawn as it
    // comes.
    const bool reusable = painter->layoutDirection() != Qt::RightToLeft && transform <= QTransform::TxScale &&
        !(alignment & (Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify | Qt::AlignTrailing | Qt::AlignBottom)) &&
        !painter->font().underline() && !painter->font().overline() && !painter->font().strikeOut();
    const CellLayout *cell = reusable ? &cellLayout(opt, *painter, textRect.width()) : nullptr;
    if (!cell || !cell->layout) {
        const QString text = cell ? cell->text
            : opt.fontMetrics.horizontalAdvance(opt.text) <= textRect.width()
            ? opt.text
            : opt.fontMetrics.elidedText(opt.text, opt.textElideMode, textRect.width());
        painter->drawText(textRect, static_cast<int>(alignment) | Qt::TextSingleLine, text);
        return;
    }
    // Placed and clipped as drawText places a vertically centred line.
    const qreal top = (textRect.height() - cell->height) / 2;
    const QRectF area(textRect);
    const bool clip = !area.contains(QRectF(area.x(), area.y() + top, cell->width, cell->height));
    if (clip) {
        painter->save();
        painter->setClipRect(area, Qt::IntersectClip);
    }
    cell->layout->lineAt(0).draw(painter, QPointF(area.x(), area.y() + top));
    if (clip)
        painter->restore();
}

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
        drawCellText(painter, opt, textRect);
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
