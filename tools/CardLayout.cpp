#include "CardLayout.h"

#include <algorithm>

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

} // namespace

TCanvas BlankCard(TInk inside, int scale)
{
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

void StampTwice(TCanvas& card, const TMask& mask, int x, int y, TInk ink)
{
    card.Stamp(mask, x, y, ink);
    card.Stamp(mask.Rotated(), CardRight + 1 - x - mask.Width(), CardBottom + 1 - y - mask.Height(), ink);
}
