// The list's own cell painting against what QPainter::drawText draws for the same cell: the
// laid-out texts it keeps between paints must give the same pixels, for every width, font,
// row height and painter position a cell is painted at, and never a text of an earlier paint.
#include "gui/gamelist/gamelistdelegate.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyle>

#include <gtest/gtest.h>

#include <functional>

namespace kestrune {
namespace {

struct Cell
{
    int width;
    int height;
    QFont font;
    bool selected = false;
    Qt::TextElideMode elide = Qt::ElideRight;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

QStyleOptionViewItem optionFor(const Cell &cell, const QPoint &at)
{
    QStyleOptionViewItem option;
    option.rect = QRect(at, QSize(cell.width, cell.height));
    option.state = QStyle::State_Enabled | QStyle::State_Active;
    if (cell.selected)
        option.state |= QStyle::State_Selected;
    option.font = cell.font;
    option.fontMetrics = QFontMetrics(cell.font);
    option.textElideMode = cell.elide;
    option.displayAlignment = cell.alignment;
    option.palette = QApplication::palette();
    return option;
}

using Transform = std::function<void(QPainter &)>;

// The cell as the list drew it before it kept its texts: the ellipsis measured, then drawText.
QImage canvas(const Cell &cell, qreal ratio)
{
    QImage image(QSize(2 * cell.width + 40, 2 * cell.height + 40) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    return image;
}

QImage reference(const QString &given, const Cell &cell, const Transform &transform, qreal ratio)
{
    QImage image = canvas(cell, ratio);
    QPainter painter(&image);
    transform(painter);
    const QStyleOptionViewItem option = optionFor(cell, QPoint(5, 7));
    const QPalette::ColorRole role = cell.selected ? QPalette::HighlightedText : QPalette::Text;
    if (cell.selected)
        painter.fillRect(option.rect, option.palette.brush(QPalette::Normal, QPalette::Highlight));
    const int margin = QApplication::style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
    const QRect textRect = option.rect.adjusted(margin, 0, -margin, 0);
    painter.setFont(cell.font);
    painter.setPen(option.palette.color(QPalette::Normal, role));
    // The item delegate's display text: new lines become line separators.
    const QString text = QStyledItemDelegate().displayText(given, QLocale());
    const QFontMetrics metrics(cell.font);
    const QString shown = metrics.horizontalAdvance(text) <= textRect.width()
        ? text
        : metrics.elidedText(text, cell.elide, textRect.width());
    painter.drawText(textRect, static_cast<int>(cell.alignment | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
    return image;
}

QImage painted(const GameListDelegate &delegate, QStandardItemModel &model, const QString &text, const Cell &cell,
               const Transform &transform, qreal ratio)
{
    model.setData(model.index(0, 0), text);
    QImage image = canvas(cell, ratio);
    QPainter painter(&image);
    transform(painter);
    delegate.paint(&painter, optionFor(cell, QPoint(5, 7)), model.index(0, 0));
    return image;
}

TEST(GameListDelegate, PaintsTheSamePixelsAsDrawTextAtEveryWidthFontAndPlace)
{
    const QFont plain = QApplication::font();
    QFont large = plain;
    large.setPointSizeF(plain.pointSizeF() * 1.7);
    QFont bold = plain;
    bold.setBold(true);
    QFont italic = plain;
    italic.setItalic(true);
    QFont underlined = plain;
    underlined.setUnderline(true);

    const QString texts[] = {
        QStringLiteral("Pac-Man"),
        QStringLiteral("Street Fighter II: The World Warrior (World 910522)"),
        QStringLiteral("Trailing spaces   "),
        QStringLiteral("   leading spaces"),
        QStringLiteral("tab\tand\rreturn"),
        QStringLiteral("two\nlines"),
        QStringLiteral("line\u2028separator"),
        QStringLiteral("length\u009cvariants"),
        QStringLiteral("&Amp && office fifty"),
        QStringLiteral("\u0645\u0631\u062d\u0628\u0627 Arabic"),
        QStringLiteral("\u30b9\u30c8\u30ea\u30fc\u30c8 Japanese"),
        QStringLiteral("1981"),
        QStringLiteral("W"),
    };
    const Cell cells[] = {
        {200, 21, plain},
        {60, 21, plain},
        {18, 21, plain},
        {60, 21, plain, true},
        {60, 21, plain, false, Qt::ElideMiddle},
        {60, 21, plain, false, Qt::ElideLeft},
        {60, 21, plain, false, Qt::ElideNone}, // wider than the cell: clipped to it
        {200, 21, plain, false, Qt::ElideRight, Qt::AlignRight | Qt::AlignVCenter},
        {200, 21, plain, false, Qt::ElideRight, Qt::AlignHCenter | Qt::AlignBottom},
        {120, 8, plain}, // a row lower than the text: clipped to the cell
        {120, 21, large},
        {90, 21, bold},
        {90, 21, italic},
        {90, 21, underlined},
    };
    struct Place
    {
        const char *name;
        Transform transform;
        qreal ratio = 1;
    };
    const Place places[] = {
        {"none", [](QPainter &) {}},
        {"translated", [](QPainter &p) { p.translate(3, 11); }},
        {"translated by part of a pixel", [](QPainter &p) { p.translate(0.5, 3.25); }},
        {"scaled", [](QPainter &p) { p.scale(1.5, 1.5); }},
        {"rotated", [](QPainter &p) { p.rotate(3); }},
        {"right to left", [](QPainter &p) { p.setLayoutDirection(Qt::RightToLeft); }},
        {"twice the pixels", [](QPainter &) {}, 2},
        {"one and a half times the pixels, translated", [](QPainter &p) { p.translate(0.5, 3.25); }, 1.5},
    };

    // One delegate for every paint, as in the list: what it keeps from one cell must never show
    // in another. Each text goes through the cells in turn and round again.
    GameListDelegate delegate;
    QStandardItemModel model(1, 1);
    for (int round = 0; round < 2; ++round) {
        for (const auto &[name, transform, ratio] : places) {
            for (const QString &text : texts) {
                for (std::size_t c = 0; c < std::size(cells); ++c) {
                    const QImage expected = reference(text, cells[c], transform, ratio);
                    ASSERT_TRUE(painted(delegate, model, text, cells[c], transform, ratio) == expected)
                        << "text \"" << text.toStdString() << "\", cell " << c << ", " << name << ", round " << round;
                }
            }
        }
    }
}

} // namespace
} // namespace kestrune
