#include "Faces.h"

#include "CardLayout.h"
#include "CourtDesigns.h"
#include "IndexGlyphs.h"
#include "PipLayouts.h"
#include "SuitSigns.h"

namespace
{

// The corner index: the rank over the small suit sign, centred on this column.
constexpr int IndexColumn = 6;
constexpr int IndexRankTop = 4;
constexpr int IndexSignTop = 16;

void DrawIndex(TCanvas& card, int suit, int rank)
{
    const TInk ink = SuitInk(suit);
    const TMask glyph = RankGlyph(rank, card.Scale());
    StampTwice(card, glyph, IndexColumn - (glyph.Width() - 1) / 2, IndexRankTop, ink);
    const TMask sign = IndexSuitSign(suit, card.Scale());
    StampTwice(card, sign, IndexColumn - sign.Width() / 2, IndexSignTop, ink);
}

void DrawPips(TCanvas& card, int suit, int rank)
{
    // A pip below the middle row is its partner above turned with the card, so
    // the pips stand the same either way up at every scale.
    const TMask pip = PipSign(suit, card.Scale());
    for (const TPipPlace& place : PipLayout(rank)) {
        const bool turned = place.Y > CentreY;
        const int x = turned ? CardRight - place.X : place.X;
        const int y = turned ? CardBottom - place.Y : place.Y;
        const int left = card.CentredDot(x, pip.DotsWide());
        const int top = card.CentredDot(y, pip.DotsHigh());
        if (turned)
            StampTurned(card, pip, left, top, SuitInk(suit));
        else
            card.StampAtDot(pip, left, top, SuitInk(suit));
    }
}

void DrawAce(TCanvas& card, int suit)
{
    const TInk ink = SuitInk(suit);
    if (suit == Spades) {
        // The Ace of spades carries the deck's one big ornate sign: a gold-edged
        // spade in a ring.
        const double cx = CentreX + 0.5;
        const double cy = CentreY + 0.5;
        // Painted largest first, so each ellipse leaves just a rim of the previous one: 1 pixel
        // ochre, 1.8 gold, 1 ochre.
        card.Ellipse(cx, cy, 23.4, 27.4, TInk::Ochre);
        card.Ellipse(cx, cy, 22.4, 26.4, TInk::Gold);
        card.Ellipse(cx, cy, 20.6, 24.6, TInk::Ochre);
        card.Ellipse(cx, cy, 19.6, 23.6, TInk::Paper);
        const TMask sign = SuitSign(Spades, 33, 37, card.Scale());
        card.StampCentred(sign.Outline(), CentreX, CentreY, TInk::Ochre);
        card.StampCentred(sign, CentreX, CentreY, ink);
        return;
    }
    // Both sides must stay odd, because StampCentred needs a centre pixel.
    const TMask sign = suit == Diamonds ? SuitSign(suit, 23, 29, card.Scale()) : SuitSign(suit, 25, 27, card.Scale());
    card.StampCentred(sign, CentreX, CentreY, ink);
}

} // namespace

TCanvas CardFace(int suit, int rank, double scale)
{
    TCanvas card = BlankCard(TInk::Paper, scale);
    DrawIndex(card, suit, rank);
    if (rank == 1)
        DrawAce(card, suit);
    else if (rank <= 10)
        DrawPips(card, suit, rank);
    else
        DrawCourt(card, suit, rank);
    return card;
}
