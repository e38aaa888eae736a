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

TCanvas BlankCard(TInk inside)
{
    TCanvas card(CellWidth, CellHeight, TInk::Paper);
    for (int y = 0; y <= CardBottom; ++y)
        for (int x = 0; x <= CardRight; ++x) {
            const TEdge edge = EdgeAt(x, y);
            if (edge == TEdge::Edge)
                card.Put(x, y, TInk::Border);
            else if (edge == TEdge::Inside)
                card.Put(x, y, inside);
        }
    return card;
}

void StampTwice(TCanvas& card, const TMask& mask, int x, int y, TInk ink)
{
    card.Stamp(mask, x, y, ink);
    card.Stamp(mask.Rotated(), CardRight + 1 - x - mask.Width(), CardBottom + 1 - y - mask.Height(), ink);
}
