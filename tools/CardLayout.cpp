#include "CardLayout.h"

#include <algorithm>
#include <cmath>

namespace
{

enum class TEdge { Outside, Edge, Inside };

// The top-left corner of the card's edge; the other corners mirror it.
constexpr const char* CornerRows[] = {
    "...#",
    ".##.",
    ".#..",
    "#...",
};
constexpr int CornerSize = 4;

TEdge EdgeAt(int x, int y)
{
    const int fx = std::min(x, CardRight - x);
    const int fy = std::min(y, CardBottom - y);
    if (fx < 0 || fy < 0)
        return TEdge::Outside;
    if (fx < CornerSize && fy < CornerSize) {
        if (CornerRows[fy][fx] == '#')
            return TEdge::Edge;
        // Left of (above) the corner's edge pixel in its row is outside the card.
        for (int i = fx + 1; i < CornerSize; ++i)
            if (CornerRows[fy][i] == '#')
                return TEdge::Outside;
        return TEdge::Inside;
    }
    return fx == 0 || fy == 0 ? TEdge::Edge : TEdge::Inside;
}

// Below scale 1 a pixel may have no dot of its own, and the corner's steps and
// a one-pixel edge would come and go. There the card's outline is a rectangle
// with quarter circles at its corners, about as round as the pixel corner: a
// dot whose centre lies within it is on the card, and one within it but not
// within the same shape a dot further in is its edge, one dot wide all round.
bool InRoundedBox(double x, double y, double left, double top, double right, double bottom, double radius)
{
    if (x < left || y < top || x > right || y > bottom)
        return false;
    const double cx = std::clamp(x, left + radius, right - radius);
    const double cy = std::clamp(y, top + radius, bottom - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

TCanvas SmallBlankCard(TInk inside, double scale)
{
    const TCardDots dots = CardDots(scale);
    const double radius = CornerSize * scale;
    TCanvas blank(CellWidth, CellHeight, scale, TInk::Paper);
    for (int y = 0; y < dots.High; ++y)
        for (int x = 0; x < dots.Wide; ++x) {
            const double cx = x + 0.5;
            const double cy = y + 0.5;
            if (InRoundedBox(cx, cy, 1, 1, dots.Wide - 1, dots.High - 1, radius - 1))
                blank.PutDot(x, y, inside);
            else if (InRoundedBox(cx, cy, 0, 0, dots.Wide, dots.High, radius))
                blank.PutDot(x, y, TInk::Border);
        }
    return blank;
}

} // namespace

TCardDots CardDots(double scale)
{
    return {std::min(DotEdge(scale, CardRight + 1), DotEdge(scale, CellWidth) - 1),
            std::min(DotEdge(scale, CardBottom + 1), DotEdge(scale, CellHeight) - 1)};
}

TCanvas BlankCard(TInk inside, double scale)
{
    if (scale < 1)
        return SmallBlankCard(inside, scale);
    // The card's outline and its inside are enlarged as two shapes, not as
    // colours: on a face both sides of the edge are paper, and the enlarging
    // would take the edge's diagonal steps for a gap to close.
    TMask card(CellWidth, CellHeight, 1);
    TMask within(CellWidth, CellHeight, 1);
    for (int y = 0; y <= CardBottom; ++y)
        for (int x = 0; x <= CardRight; ++x) {
            const TEdge edge = EdgeAt(x, y);
            card.SetDot(x, y, edge != TEdge::Outside);
            within.SetDot(x, y, edge == TEdge::Inside);
        }
    TCanvas blank(CellWidth, CellHeight, scale, TInk::Paper);
    blank.Stamp(card.Enlarged(scale), 0, 0, TInk::Border);
    blank.Stamp(within.Enlarged(scale), 0, 0, inside);
    return blank;
}

void StampTurned(TCanvas& card, const TMask& mask, int x, int y, TInk ink)
{
    const TCardDots dots = CardDots(card.Scale());
    card.StampAtDot(mask.Rotated(), dots.Wide - x - mask.DotsWide(), dots.High - y - mask.DotsHigh(), ink);
}

void StampTwice(TCanvas& card, const TMask& mask, int x, int y, TInk ink)
{
    card.Stamp(mask, x, y, ink);
    StampTurned(card, mask, card.Edge(x), card.Edge(y), ink);
}
