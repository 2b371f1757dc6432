/*
 * Paints two pictures for a chosen arcade controller: its panel with sticks and buttons, and a
 * chart of nine keys with their actions. Both take their colours from one style record, and the
 * panel also takes its player and button counts from there. Small helpers draw one stick or one
 * button, or pick a label colour that can be read on a given cap. Nothing is kept between calls;
 * each call paints a new pixmap.
 */
#include "gui/preferences/controllerpictures.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace kestrune {

namespace {

// With players above zero, buttonsPerPlayer must be at least 2, because controllerPicture divides
// by half of it. An odd count would paint its last button over the first one of the lower row.
struct Style
{
    QColor panel;
    QColor edge;
    QColor buttonA;
    QColor buttonB;
    int players;
    int buttonsPerPlayer;
};

Style styleOf(ArcadeController controller)
{
    switch (controller) {
    case ArcadeController::XArcade: return {QColor(0x20, 0x20, 0x24), QColor(0x90, 0x90, 0x98), QColor(0xd8, 0x30, 0x30), QColor(0x30, 0x60, 0xd8), 2, 8};
    case ArcadeController::HotRod: return {QColor(0x30, 0x18, 0x10), QColor(0xe0, 0x80, 0x20), QColor(0xf0, 0xc0, 0x20), QColor(0xe0, 0x40, 0x20), 2, 8};
    case ArcadeController::SlikStik: return {QColor(0x18, 0x24, 0x30), QColor(0x60, 0xa0, 0xc0), QColor(0x40, 0xc0, 0x60), QColor(0xe0, 0xe0, 0xe0), 4, 6};
    }
    // A value outside the enumeration gets zero players, so the loop in controllerPicture draws no
    // stick or button and does not reach the division by perRow.
    return {};
}

// Paints from the bottom up, base, shaft, then ball, so that each part covers the end of the one
// before. The ball's centre lies 17 above the base, the gradient's 3 to the left and 20 up, which
// puts the highlight at the upper left.
void drawStick(QPainter &p, QPointF base, const QColor &ball)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x10, 0x10, 0x10));
    p.drawEllipse(base, 11, 11);
    p.setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(base, base + QPointF(0, -14));
    p.setPen(Qt::NoPen);
    QRadialGradient shine(base + QPointF(-3, -20), 10);
    shine.setColorAt(0, ball.lighter(160));
    shine.setColorAt(1, ball);
    p.setBrush(shine);
    p.drawEllipse(base + QPointF(0, -17), 8, 8);
}

// A key's label in black or white, whichever stands out from the cap: white on SlikStik's light
// grey caps could not be read.
QColor labelColourOn(const QColor &cap)
{
    // These are the Rec. 709 luminance weights, applied to the components as stored. A cap of 0xe0
    // grey gives about 0.88 and gets the dark label; the red 0xd8, 0x30, 0x30 gives about 0.33 and
    // gets white.
    const double luminance = 0.2126 * cap.redF() + 0.7152 * cap.greenF() + 0.0722 * cap.blueF();
    return luminance > 0.45 ? QColor(0x10, 0x10, 0x10) : QColor(Qt::white);
}

void drawButton(QPainter &p, QPointF centre, const QColor &colour, qreal radius = 7)
{
    p.setPen(QPen(colour.darker(170), 1.5));
    p.setBrush(colour);
    p.drawEllipse(centre, radius, radius);
}

} // namespace

QPixmap controllerPicture(ArcadeController controller)
{
    const Style style = styleOf(controller);
    const int width = 360;
    const int height = 150;
    QPixmap picture(width, height);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);

    // The panel: a wide slab, slanted front edge.
    QPainterPath slab;
    slab.moveTo(12, 24);
    slab.lineTo(width - 12, 24);
    slab.lineTo(width - 4, height - 14);
    slab.lineTo(4, height - 14);
    slab.closeSubpath();
    QLinearGradient top(0, 24, 0, height);
    top.setColorAt(0, style.panel.lighter(140));
    top.setColorAt(1, style.panel);
    p.setPen(QPen(style.edge, 3));
    p.setBrush(top);
    p.drawPath(slab);

    // The players share the 344 pixels from 8 to 352: 172 each for two players, 86 each for four.
    const qreal share = qreal(width - 16) / style.players;
    for (int player = 0; player < style.players; ++player) {
        const qreal left = 8 + share * player;
        const QPointF stick(left + share * 0.22, 92);
        drawStick(p, stick, style.buttonA);
        // Two rows of buttons, the upper one offset as on an arcade cabinet.
        const int perRow = style.buttonsPerPlayer / 2;
        // The columns spread over 55 percent of a share: 172 * 0.55 / 4 = 23.65 apart with two
        // players and eight buttons, 86 * 0.55 / 3 = 15.77 with four players and six, where the
        // smaller radius suits the tighter spacing.
        const qreal step = share * 0.55 / perRow;
        for (int i = 0; i < style.buttonsPerPlayer; ++i) {
            const int row = i / perRow;
            const int column = i % perRow;
            const QPointF centre(left + share * 0.40 + step * column + (row == 0 ? step * 0.3 : 0), row == 0 ? 70 : 96);
            drawButton(p, centre, i % 2 ? style.buttonB : style.buttonA, style.players > 2 ? 5.5 : 7);
        }
        // The player's start button near the top edge.
        drawButton(p, QPointF(left + share * 0.5, 38), QColor(0xf0, 0xf0, 0xf0), 4.5);
    }
    return picture;
}

QPixmap keyLayoutPicture(ArcadeController controller)
{
    struct Key
    {
        const char *key;
        const char *action;
    };
    const bool slikstik = controller == ArcadeController::SlikStik;
    // QT_TRANSLATE_NOOP only marks the texts for extraction. They are looked up by translate()
    // when drawn, so the context string must be the same in both places.
    const Key keys[] = {
        {"1", QT_TRANSLATE_NOOP("kestrune::ControllerPictures", "Play Game")},
        {"2", QT_TRANSLATE_NOOP("kestrune::ControllerPictures", "Random Game")},
        {"C", QT_TRANSLATE_NOOP("kestrune::ControllerPictures", "Next Tab")},
        {slikstik ? "5" : "3", QT_TRANSLATE_NOOP("kestrune::ControllerPictures", "Available Games")},
        {slikstik ? "6" : "4", QT_TRANSLATE_NOOP("kestrune::ControllerPictures", "Favorites")},
        {"Ctrl", QT_TRANSLATE_NOOP("kestrune::ControllerPictures", "Page Up")},
        {"Shift", QT_TRANSLATE_NOOP("kestrune::ControllerPictures", "Page Down")},
        {"Space", QT_TRANSLATE_NOOP("kestrune::ControllerPictures", "First Game")},
        {"X", QT_TRANSLATE_NOOP("kestrune::ControllerPictures", "Last Game")},
    };
    const Style style = styleOf(controller);
    QPixmap picture(360, 130);
    picture.fill(QColor(0xf4, 0xf4, 0xf0));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = p.font();
    font.setPixelSize(11);
    p.setFont(font);
    int i = 0;
    for (const Key &key : keys) {
        // Nine keys fill three rows of three: i = 5 gives column 2, row 1, a cap at x = 244, y =
        // 48. A tenth key would start at y = 128 and fall off the picture, which is 130 high.
        const int column = i % 3;
        const int row = i / 3;
        const QRectF cap(8 + column * 118, 8 + row * 40, 42, 30);
        const QColor capColour = i % 2 ? style.buttonB : style.buttonA;
        p.setPen(QPen(style.edge.darker(130), 1.5));
        p.setBrush(capColour);
        p.drawRoundedRect(cap, 6, 6);
        p.setPen(labelColourOn(capColour));
        QFont bold = font;
        bold.setBold(true);
        p.setFont(bold);
        p.drawText(cap, Qt::AlignCenter, QString::fromLatin1(key.key));
        p.setFont(font);
        p.setPen(QColor(0x20, 0x20, 0x20));
        // The box ends 3 pixels before the next column's cap, so a longer translation has to wrap
        // instead of running on.
        p.drawText(QRectF(cap.right() + 5, cap.top(), 68, cap.height()), Qt::AlignVCenter | Qt::TextWordWrap,
                   QCoreApplication::translate("kestrune::ControllerPictures", key.action));
        ++i;
    }
    return picture;
}

} // namespace kestrune
