#include "CardBack.h"

#include "CardLayout.h"

#include <cstdlib>

namespace
{

// The patterned field sits this far inside the card's edge, on a cream margin.
constexpr int Margin = 4;
// The lattice repeats every Mesh pixels along both diagonals.
constexpr int Mesh = 8;

int Wrapped(int value, int period)
{
    return ((value % period) + period) % period;
}

// A diamond lattice centred on the card, so the back looks the same either way up.
TInk LatticeAt(int x, int y)
{
    const int dx = x - CentreX;
    const int dy = y - CentreY;
    const int rising = Wrapped(dx + dy, Mesh);
    const int falling = Wrapped(dx - dy, Mesh);
    if (rising == 0 || falling == 0)
        return TInk::SkyBlue;
    // A dot in the middle of every diamond.
    if (rising == Mesh / 2 && falling == Mesh / 2)
        return TInk::Gold;
    return TInk::Navy;
}

} // namespace

TCanvas CardBack(double scale)
{
    TCanvas card = BlankCard(TInk::Cream, scale);
    // The lattice and its rules are a pattern of single pixels: drawn at scale 1
    // and enlarged, its slants come out smooth at the larger scales.
    TCanvas field(CellWidth, CellHeight, 1);
    const int left = Margin;
    const int top = Margin;
    const int right = CardRight - Margin;
    const int bottom = CardBottom - Margin;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            field.Put(x, y, LatticeAt(x, y));
    // A blue rule around the field, with a gold one just inside it.
    field.HLine(left, right, top, TInk::Blue);
    field.HLine(left, right, bottom, TInk::Blue);
    field.VLine(left, top, bottom, TInk::Blue);
    field.VLine(right, top, bottom, TInk::Blue);
    field.HLine(left + 2, right - 2, top + 2, TInk::Gold);
    field.HLine(left + 2, right - 2, bottom - 2, TInk::Gold);
    field.VLine(left + 2, top + 2, bottom - 2, TInk::Gold);
    field.VLine(right - 2, top + 2, bottom - 2, TInk::Gold);
    field.HLine(left + 1, right - 1, top + 1, TInk::Navy);
    field.HLine(left + 1, right - 1, bottom - 1, TInk::Navy);
    field.VLine(left + 1, top + 1, bottom - 1, TInk::Navy);
    field.VLine(right - 1, top + 1, bottom - 1, TInk::Navy);
    card.Blit(field.Enlarged(scale), 0, 0);
    // The medallion in the middle: a gold ring on navy holding a cream rosette.
    card.Ellipse(CentreX + 0.5, CentreY + 0.5, 13.8, 16.8, TInk::Gold);
    card.Ellipse(CentreX + 0.5, CentreY + 0.5, 11.8, 14.8, TInk::Navy);
    card.Ellipse(CentreX + 0.5, CentreY + 0.5, 9.8, 12.8, TInk::Blue);
    for (const int sign : {-1, 1}) {
        card.Ellipse(CentreX + 0.5, CentreY + 0.5 + sign * 6, 2.8, 4.8, TInk::Cream);
        card.Ellipse(CentreX + 0.5 + sign * 5, CentreY + 0.5, 4.3, 2.8, TInk::Cream);
    }
    card.Ellipse(CentreX + 0.5, CentreY + 0.5, 2.8, 2.8, TInk::Gold);
    card.Put(CentreX, CentreY, TInk::Ochre);
    return card;
}
