#include "CardBack.h"

#include "CardLayout.h"

#include <algorithm>
#include <cmath>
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

// The field's edges, in pixels.
constexpr int FieldLeft = Margin;
constexpr int FieldTop = Margin;
constexpr int FieldRight = CardRight - Margin;
constexpr int FieldBottom = CardBottom - Margin;

// A blue rule around the field, with a gold one just inside it.
void DrawRules(TCanvas& field)
{
    const int left = FieldLeft;
    const int top = FieldTop;
    const int right = FieldRight;
    const int bottom = FieldBottom;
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
}

// The lattice and its rules are a pattern of single pixels: drawn at scale 1
// and enlarged by Scale2x, its slants come out smooth at twice the size.
TCanvas PixelField(double scale)
{
    TCanvas field(CellWidth, CellHeight, 1);
    for (int y = FieldTop; y <= FieldBottom; ++y)
        for (int x = FieldLeft; x <= FieldRight; ++x)
            field.Put(x, y, LatticeAt(x, y));
    DrawRules(field);
    return field.Enlarged(scale);
}

// At other scales a lattice picked dot by dot from an enlarged one would come
// out in uneven stitches, so it is drawn on the dots: the same diagonals, a
// mesh apart about the card's centre, each as many dots wide in every row as a
// pixel is (at least one), and a gold dot as large in every diamond.
TCanvas DotField(double scale)
{
    TCanvas field(CellWidth, CellHeight, scale);
    const TCardDots dots = CardDots(scale);
    const int thickness = std::max(1, static_cast<int>(std::lround(scale)));
    // Doubled dot coordinates, so the centre of the card proper is whole.
    const double period = 2 * Mesh * scale;
    // Where a doubled distance lies within its mesh: -period / 2 .. period / 2.
    const auto within = [period](double value) { return value - period * std::round(value / period); };
    for (int y = field.Edge(FieldTop); y < field.Edge(FieldBottom + 1); ++y)
        for (int x = field.Edge(FieldLeft); x < field.Edge(FieldRight + 1); ++x) {
            const int dx = 2 * x + 1 - dots.Wide;
            const int dy = 2 * y + 1 - dots.High;
            const auto onLine = [thickness](double offset) { return offset >= -thickness && offset < thickness; };
            // How far the dot is from the middle of its diamond, across and down.
            const double risingToMiddle = within(dx + dy - period / 2);
            const double fallingToMiddle = within(dx - dy - period / 2);
            TInk ink = TInk::Navy;
            if (onLine(within(dx + dy)) || onLine(within(dx - dy)))
                ink = TInk::SkyBlue;
            else if (onLine((risingToMiddle + fallingToMiddle) / 2) && onLine((risingToMiddle - fallingToMiddle) / 2))
                ink = TInk::Gold;
            field.PutDot(x, y, ink);
        }
    DrawRules(field);
    return field;
}

} // namespace

TCanvas CardBack(double scale)
{
    TCanvas card = BlankCard(TInk::Cream, scale);
    card.Blit(scale == 1 || scale == 2 ? PixelField(scale) : DotField(scale), 0, 0);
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
