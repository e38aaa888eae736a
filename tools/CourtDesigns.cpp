#include "CourtDesigns.h"

#include "CardLayout.h"
#include "SuitSigns.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace
{

// The frame around the figure, the same distance from every edge of the card.
constexpr int FrameLeft = 13;
constexpr int FrameTop = 10;
constexpr int FrameRight = CardRight - FrameLeft;
constexpr int FrameBottom = CardBottom - FrameTop;

// The figure is drawn once, above a slanting line through the card's centre,
// and shown again turned half a circle below it: the card proper's dots turned
// about their centre. A dot's side of the line: negative above, positive below,
// and the opposite for the dot it turns into. It is twice the dot's distance
// from the line along its row, in dots; the line falls three times as fast
// along a column.
int SideOfDivider(int x, int y, const TCardDots& dots)
{
    return (2 * x + 1 - dots.Wide) + 3 * (2 * y + 1 - dots.High);
}

// The divider is the dots less than half a pixel above or below the line: one
// pixel's worth in every column (at least a dot). Where a dot lies exactly half a
// pixel away (at scale 2, say), those above the line count in even columns and
// those below where the dot they turn into is in an even column, so the line
// stays as thick as a pixel and the turned card has the same line.
bool OnDivider(int x, int y, const TCardDots& dots, double scale)
{
    const int side = SideOfDivider(x, y, dots);
    const double reach = 3 * std::max(1.0, scale);
    if (side == -reach)
        return x % 2 == 0;
    if (side == reach)
        return (dots.Wide - 1 - x) % 2 == 0;
    return std::abs(side) < reach;
}

// The colours a court figure is dressed in. Red suits wear red, black suits
// black; blue, gold and the rest are shared, so a black court has no red in it.
struct TDress {
    TInk Robe;
    TInk Lining;
};

TDress DressOf(int suit)
{
    return {SuitInk(suit), TInk::Blue};
}

// --- The King: a pointed crown, a grey beard, an ermine collar and a sceptre.
void DrawKing(TCanvas& art, const TDress& dress)
{
    // Robe from the shoulders down past the divider, with a blue front edged in gold.
    art.Polygon({{23, 35}, {47, 35}, {56, 42}, {56, 62}, {14, 62}, {14, 42}}, dress.Robe);
    art.Polygon({{31, 36}, {40, 36}, {45, 62}, {26, 62}}, dress.Lining);
    art.Line(31, 36, 27, 52, TInk::Gold);
    art.Line(39, 36, 43, 52, TInk::Gold);
    // Ermine collar: white fur with black tails.
    art.Polygon({{24, 32}, {47, 32}, {50, 37}, {21, 37}}, TInk::Cream);
    for (const auto& [x, y] : {std::pair{25, 35}, {29, 33}, {33, 35}, {37, 35}, {41, 33}, {45, 35}})
        art.Put(x, y, TInk::Black);
    // The sceptre in his left hand.
    art.VLine(47, 15, 44, TInk::Gold);
    art.Ellipse(47.5, 14.5, 2, 2, TInk::Gold);
    art.Put(47, 11, TInk::Ochre);
    art.HLine(46, 48, 12, TInk::Ochre);
    art.Ellipse(48.5, 41.5, 4, 3.5, dress.Lining); // sleeve
    art.Ellipse(47.5, 39.5, 2.5, 2, TInk::Skin);   // hand
    // Head: grey hair, face, beard.
    art.Ellipse(35.5, 25, 6, 7, TInk::Grey);
    art.Ellipse(35.5, 25.5, 4.5, 5.5, TInk::Skin);
    art.Polygon({{31, 28}, {40, 28}, {40, 31}, {35.5, 37}, {31, 31}}, TInk::Grey);
    art.HLine(34, 36, 30, TInk::Rose);
    art.HLine(32, 33, 22, TInk::Grey);
    art.HLine(37, 38, 22, TInk::Grey);
    art.Put(33, 24, TInk::Black);
    art.Put(37, 24, TInk::Black);
    art.VLine(35, 25, 26, TInk::Ochre);
    // Crown: a gold band with three points and jewels.
    art.Polygon({{30, 18}, {33, 18}, {31.5, 13}}, TInk::Gold);
    art.Polygon({{33.5, 18}, {37.5, 18}, {35.5, 12}}, TInk::Gold);
    art.Polygon({{38, 18}, {41, 18}, {39.5, 13}}, TInk::Gold);
    art.Fill(30, 17, 11, 3, TInk::Gold);
    art.HLine(30, 40, 20, TInk::Ochre);
    art.Put(35, 18, TInk::Blue);
    art.Put(32, 18, dress.Robe);
    art.Put(38, 18, dress.Robe);
}

// --- The Queen: a coronet over long golden hair, and a rose.
void DrawQueen(TCanvas& art, const TDress& dress)
{
    // Gown with a blue bodice.
    art.Polygon({{25, 35}, {45, 35}, {56, 44}, {56, 62}, {14, 62}, {14, 44}}, dress.Robe);
    art.Polygon({{28, 37}, {42, 37}, {46, 62}, {24, 62}}, dress.Lining);
    // Long golden hair: a crown of curls and two locks falling past the shoulders.
    art.Ellipse(35.5, 22.5, 6, 5.5, TInk::Gold);
    art.Polygon({{29, 22}, {33, 22}, {32, 38}, {27, 38}}, TInk::Gold);
    art.Polygon({{38, 22}, {42, 22}, {44, 38}, {39, 38}}, TInk::Gold);
    art.Line(30, 26, 29, 36, TInk::Ochre);
    art.Line(41, 26, 42, 36, TInk::Ochre);
    // A low neckline with a gold necklace and a jewel.
    art.Polygon({{32, 31}, {39, 31}, {35.5, 39}}, TInk::Skin);
    for (const auto& [x, y] : {std::pair{33, 34}, {34, 36}, {35, 37}, {36, 36}, {37, 34}})
        art.Put(x, y, TInk::Gold);
    art.Put(35, 38, TInk::Blue);
    art.Ellipse(35.5, 25.5, 4, 5.5, TInk::Skin);
    art.Put(33, 24, TInk::Black);
    art.Put(37, 24, TInk::Black);
    art.Put(35, 26, TInk::Ochre);
    art.HLine(34, 36, 28, TInk::Rose);
    // A coronet: a band with three rounded points, the middle one set with a jewel.
    art.Fill(30, 17, 11, 2, TInk::Gold);
    art.HLine(30, 40, 19, TInk::Ochre);
    art.Ellipse(31.5, 15.5, 1.5, 1.6, TInk::Gold);
    art.Ellipse(39.5, 15.5, 1.5, 1.6, TInk::Gold);
    art.Ellipse(35.5, 14.5, 2, 2.6, TInk::Gold);
    art.Put(35, 15, TInk::Blue);
    art.Put(33, 17, dress.Robe);
    art.Put(37, 17, dress.Robe);
    // The rose in her right hand.
    art.Line(22, 41, 23, 30, TInk::DarkGreen);
    art.Put(21, 33, TInk::Green);
    art.Put(20, 32, TInk::Green);
    art.Ellipse(23.5, 28.5, 2.5, 2.5, TInk::Rose);
    art.Put(23, 28, TInk::Gold);
    art.Ellipse(22.5, 40.5, 3.5, 3, dress.Lining); // sleeve
    art.Ellipse(22.5, 38.5, 2, 2, TInk::Skin);     // hand
}

// --- The Jack: a feathered cap, short hair, no beard, and a halberd.
void DrawJack(TCanvas& art, const TDress& dress)
{
    // A blue coat open over a doublet in the suit's colour, with gold buttons.
    art.Polygon({{24, 34}, {46, 34}, {56, 42}, {56, 62}, {14, 62}, {14, 42}}, dress.Lining);
    art.Polygon({{30, 35}, {41, 35}, {44, 62}, {27, 62}}, dress.Robe);
    for (const int y : {38, 42, 46})
        art.Put(35, y, TInk::Gold);
    art.Polygon({{29, 32}, {42, 32}, {39, 36}, {32, 36}}, TInk::Cream); // collar
    // The halberd over his left shoulder.
    art.VLine(48, 13, 46, TInk::Ochre);
    art.Polygon({{49, 14}, {54, 12}, {54, 21}, {49, 19}}, TInk::Silver);
    art.Polygon({{47, 15}, {47, 18}, {44, 16.5}}, TInk::Silver);
    art.Polygon({{47.5, 9}, {49.5, 9}, {48.5, 13}}, TInk::Silver);
    art.Ellipse(48.5, 41.5, 4, 3.5, dress.Robe); // cuff
    art.Ellipse(48.5, 39.5, 2.5, 2, TInk::Skin); // hand
    // Head: curls, face, no beard.
    art.Ellipse(35.5, 25, 5.5, 6.5, TInk::Ochre);
    art.Ellipse(35.5, 25.5, 4.5, 5.5, TInk::Skin);
    art.Put(33, 24, TInk::Black);
    art.Put(37, 24, TInk::Black);
    art.Put(35, 26, TInk::Ochre);
    art.HLine(34, 36, 29, TInk::Rose);
    // A flat cap with a gold band and a feather sweeping back.
    art.Polygon({{28, 16}, {26, 10}, {24, 11}, {25, 17}}, TInk::Cream);
    art.Line(27, 16, 25, 11, TInk::Gold);
    art.Ellipse(35.5, 17, 8, 3.5, dress.Robe);
    art.HLine(29, 42, 20, TInk::Gold);
}

// Rings the figure with a pixel of black wherever it meets the bare ground,
// which keeps it crisp at this size.
void OutlineFigure(TCanvas& art)
{
    art.Stamp(art.Coverage().Outline(), 0, 0, TInk::Black);
}

// Fills the frame with the upper half of art, the same half turned below the
// divider, and the frame and divider lines in the suit's ink.
void FrameDoubleHeaded(TCanvas& card, const TCanvas& art, TInk line)
{
    const TCardDots dots = CardDots(card.Scale());
    // The dot a dot turns into when the card is turned half a circle.
    const int turnX = dots.Wide - 1;
    const int turnY = dots.High - 1;
    for (int y = card.Edge(FrameTop + 1); y < card.Edge(FrameBottom); ++y)
        for (int x = card.Edge(FrameLeft + 1); x < card.Edge(FrameRight); ++x) {
            if (OnDivider(x, y, dots, card.Scale())) {
                card.PutDot(x, y, line);
                continue;
            }
            const auto ink = SideOfDivider(x, y, dots) < 0 ? art.DotAt(x, y) : art.DotAt(turnX - x, turnY - y);
            card.PutDot(x, y, ink.value_or(TInk::Cream));
        }
    card.HLine(FrameLeft, FrameRight, FrameTop, line);
    card.HLine(FrameLeft, FrameRight, FrameBottom, line);
    card.VLine(FrameLeft, FrameTop, FrameBottom, line);
    card.VLine(FrameRight, FrameTop, FrameBottom, line);
}

} // namespace

void DrawCourt(TCanvas& card, int suit, int rank)
{
    const TDress dress = DressOf(suit);
    TCanvas art(CellWidth, CellHeight, card.Scale());
    switch (rank) {
    case 11:
        DrawJack(art, dress);
        break;
    case 12:
        DrawQueen(art, dress);
        break;
    case 13:
        DrawKing(art, dress);
        break;
    default:
        throw std::out_of_range("only Jack, Queen and King are court cards");
    }
    OutlineFigure(art);
    // The suit sign in the frame's upper corner, beside the head.
    art.Stamp(IndexSuitSign(suit, card.Scale()), FrameLeft + 2, FrameTop + 2, SuitInk(suit));
    FrameDoubleHeaded(card, art, SuitInk(suit));
}
