#include "Icon.h"

#include "CardLayout.h"
#include "Palette.h"
#include "SuitSigns.h"

#include <QPainterPath>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <array>

namespace
{

// A card in the units of the card sheet, where a face is the pixels 0 .. CardRight
// by 0 .. CardBottom.
constexpr double CardW = CardRight + 1;
constexpr double CardH = CardBottom + 1;
constexpr QRectF CardRect(0, 0, CardW, CardH);
constexpr double CornerRadius = 5.0;
constexpr double EdgeWidth = 1.4; // the card's dark edge, in card pixels

// The fan: each card turned about a point below the middle of the cards,
// as a hand of cards is held.
constexpr double FanAngle = 18.0;          // degrees between neighbouring cards
constexpr double PivotBelow = CardH * 1.0; // from the card's centre to the pivot
constexpr double Margin = 6.0;             // icon units left clear around the fan

QColor Ink(TInk ink)
{
    return QColor::fromRgb(InkColour(ink));
}

QPen Edge(TInk ink, double width)
{
    return QPen(Ink(ink), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The suit sign as one outline, its 0..1 box stretched over box.
QPainterPath SignPath(int suit, const QRectF& box)
{
    QPainterPath sign;
    for (const QPainterPath& part : SuitOutline(suit))
        sign = sign.united(part);
    QTransform place;
    place.translate(box.left(), box.top());
    place.scale(box.width(), box.height());
    return place.map(sign).simplified();
}

QRectF Centred(double cx, double cy, double width, double height)
{
    return QRectF(cx - width / 2, cy - height / 2, width, height);
}

struct TFanCard {
    int Suit;
    double Angle; // degrees, clockwise
    double Drop;  // card pixels towards the pivot, so the front card leaves the others in view
};

// Back to front: the side cards first, the Ace of spades last, on top.
constexpr std::array<TFanCard, 3> Fan = {{
    {Hearts, -FanAngle, 0.0},
    {Diamonds, FanAngle, 0.0},
    {Spades, 0.0, CardH * 0.12},
}};

// Where a card of the fan lies, in fan units (card pixels, pivot at the origin).
QTransform FanPlace(const TFanCard& card)
{
    QTransform place;
    place.rotate(card.Angle);
    place.translate(-CardW / 2, -PivotBelow - CardH / 2 + card.Drop);
    return place;
}

// The whole fan scaled and centred into the icon's square.
QTransform FanToIcon()
{
    QRectF bounds;
    for (const TFanCard& card : Fan)
        bounds = bounds.united(FanPlace(card).mapRect(CardRect));
    const double scale = (IconUnits - 2 * Margin) / std::max(bounds.width(), bounds.height());
    QTransform fit;
    fit.translate(IconUnits / 2, IconUnits / 2);
    fit.scale(scale, scale);
    fit.translate(-bounds.center().x(), -bounds.center().y());
    return fit;
}

void PaintBlankCard(QPainter& painter, double edge)
{
    QPainterPath outline;
    const double inset = edge / 2;
    outline.addRoundedRect(CardRect.adjusted(inset, inset, -inset, -inset), CornerRadius, CornerRadius);
    painter.setPen(Edge(TInk::Border, edge));
    painter.setBrush(Ink(TInk::Paper));
    painter.drawPath(outline);
}

// The sign of a side card sits towards its outer edge, the part of it that the
// front card leaves in view.
void PaintSideAce(QPainter& painter, int suit, double towards)
{
    const double cx = CardW / 2 + towards * CardW * 0.25;
    const double cy = CardH * 0.31;
    const QRectF box = suit == Diamonds ? Centred(cx, cy, 30, 42) : Centred(cx, cy, 36, 36);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Ink(SuitInk(suit)));
    painter.drawPath(SignPath(suit, box));
}

// The deck's one ornate sign, as on the card itself: a gold-edged spade in a gold ring.
void PaintAceOfSpades(QPainter& painter)
{
    const double cx = CardW / 2;
    const double cy = CardH / 2;
    painter.setPen(Edge(TInk::Ochre, 1.2));
    painter.setBrush(Ink(TInk::Gold));
    QPainterPath ring;
    ring.addEllipse(QPointF(cx, cy), 29.0, 36.0);
    ring.addEllipse(QPointF(cx, cy), 25.0, 32.0);
    painter.drawPath(ring);
    painter.setPen(Edge(TInk::Ochre, 1.6));
    painter.setBrush(Ink(SuitInk(Spades)));
    painter.drawPath(SignPath(Spades, Centred(cx, cy + 0.5, 42, 46)));
}

} // namespace

void PaintIcon(QPainter& painter, double pixelsPerUnit)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QTransform fit = FanToIcon();
    // A card pixel is fit.m11() icon units; keep the edge at least one pixel wide.
    const double edge = std::max(EdgeWidth, 1.0 / (pixelsPerUnit * fit.m11()));
    const QTransform outer = painter.transform();
    for (const TFanCard& card : Fan) {
        painter.setTransform(FanPlace(card) * fit * outer);
        // A soft shadow to the lower right lifts each card off the one below.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 56));
        painter.drawRoundedRect(CardRect.translated(1.6, 2.0), CornerRadius, CornerRadius);
        PaintBlankCard(painter, edge);
        if (card.Suit == Spades)
            PaintAceOfSpades(painter);
        else
            PaintSideAce(painter, card.Suit, card.Angle < 0 ? -1.0 : 1.0);
    }
    painter.restore();
}
