#pragma once
// Drawing surfaces of the sheet program. Everything is drawn in the sixteen
// inks, with no blending and no anti-aliasing, and every shape is decided by
// integer arithmetic or by testing points against outlines we give ourselves, so
// the sheet comes out the same on every machine.
//
// The sheet is drawn at two sizes from the same drawing code. All sizes and
// coordinates given to a mask or a canvas are pixels of the ordinary sheet (a
// card is 72 x 96 at every size); a surface of scale s holds s x s dots for each
// pixel, and its picture is made of dots. How a shape turns into dots decides
// how it looks at twice the size:
//  - a shape that comes from an outline (a path, a polygon, an ellipse) is
//    sampled at the centre of every dot, so curves and slants gain detail;
//  - a filled rectangle, a straight edge and a single pixel become blocks of dots;
//  - a line keeps one pixel's width, but its course is worked out dot by dot;
//  - a picture drawn pixel by pixel (glyphs, the small signs, the card's
//    corner) is drawn at scale 1 and enlarged by the Scale2x rule, which stays
//    crisp and only smooths the stairs of its slants;
//  - an outline around a shape is as thick as one pixel, whatever the scale.
// Only scales 1 and 2 exist: Scale2x is defined for doubling.

#include "Palette.h"

#include <QImage>
#include <QPainterPath>
#include <QPointF>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

// The largest scale; the drawing supports 1 .. MaxScale.
constexpr int MaxScale = 2;
// Throws unless scale is one the drawing supports.
void CheckScale(int scale);

// A one-bit picture: where a shape puts ink.
class TMask
{
public:
    TMask() = default;
    // An empty mask of width x height pixels at the given scale.
    TMask(int width, int height, int scale);

    // Rows of text, '#' for ink and anything else for none; all rows as long as
    // the first. The mask has scale 1: Enlarged() makes the larger one.
    static TMask FromRows(std::initializer_list<const char*> rows);

    // The shape filled at every dot whose centre lies inside one of parts, each
    // part given in a box of 0..1 by 0..1 that is stretched over width x height
    // pixels. When mirrored, only the left half is sampled and copied to the
    // right, so a shape meant to be symmetric is exactly symmetric.
    static TMask FromPaths(const std::vector<QPainterPath>& parts, int width, int height, bool mirrored, int scale);

    int Width() const { return W; }
    int Height() const { return H; }
    int Scale() const { return S; }
    int DotsWide() const { return W * S; }
    int DotsHigh() const { return H * S; }
    bool Dot(int x, int y) const; // false outside the mask
    void SetDot(int x, int y, bool ink);

    // A mask of scale 1 at the given scale, by the Scale2x rule.
    TMask Enlarged(int scale) const;
    // The mask turned half a circle, as the lower half of a card shows its signs.
    TMask Rotated() const;
    // The dots next to the shape that it does not cover, out to one pixel's
    // distance: a one-pixel outline at every scale. The mask keeps its size, so
    // leave a margin.
    TMask Outline() const;

private:
    int W = 0;
    int H = 0;
    int S = 1;
    std::vector<std::uint8_t> Bits;
};

// A picture in the sheet's inks. A dot may also be clear (nothing drawn), so a
// canvas serves as a layer that is laid onto another.
class TCanvas
{
public:
    // A canvas of width x height pixels at the given scale, filled with ink, or
    // clear when no ink is given.
    TCanvas(int width, int height, int scale, std::optional<TInk> fill = std::nullopt);

    int Width() const { return W; }
    int Height() const { return H; }
    int Scale() const { return S; }
    int DotsWide() const { return W * S; }
    int DotsHigh() const { return H * S; }

    std::optional<TInk> DotAt(int x, int y) const;
    void PutDot(int x, int y, TInk ink);

    // A pixel: a block of scale x scale dots.
    void Put(int x, int y, TInk ink) { Fill(x, y, 1, 1, ink); }
    void Fill(int x, int y, int width, int height, TInk ink);
    void HLine(int x0, int x1, int y, TInk ink) { Fill(x0, y, x1 - x0 + 1, 1, ink); }
    void VLine(int x, int y0, int y1, TInk ink) { Fill(x, y0, 1, y1 - y0 + 1, ink); }
    // A straight line from pixel to pixel, one pixel thick; at scale 1 these are
    // Bresenham's steps.
    void Line(int x0, int y0, int x1, int y1, TInk ink);
    // Every dot whose centre lies inside the polygon; corners in pixel-edge
    // coordinates, so {0,0},{3,0},{3,2},{0,2} fills the 3 x 2 pixels at the origin.
    void Polygon(std::initializer_list<QPointF> corners, TInk ink);
    // Every dot whose centre lies in the ellipse with centre (cx, cy) and radii rx, ry.
    void Ellipse(double cx, double cy, double rx, double ry, TInk ink);

    // Puts ink wherever mask (of this canvas's scale) has it, the mask's
    // top-left corner at pixel (x, y).
    void Stamp(const TMask& mask, int x, int y, TInk ink);
    // The same with the mask's centre pixel at (cx, cy); masks of odd size only.
    void StampCentred(const TMask& mask, int cx, int cy, TInk ink);
    // Lays another canvas of the same scale on this one, its top-left corner at
    // pixel (x, y); clear dots of the layer leave this canvas as it was.
    void Blit(const TCanvas& layer, int x, int y);

    // Where the canvas has ink.
    TMask Coverage() const;
    // A canvas of scale 1 at the given scale, by the Scale2x rule.
    TCanvas Enlarged(int scale) const;

    // The indexed picture, a pixel for every dot, with the sixteen-entry
    // palette; every dot must be inked.
    QImage ToImage() const;

private:
    static constexpr std::uint8_t ClearDot = 0xff;
    std::size_t Index(int x, int y) const;
    void CheckSameScale(int scale) const;

    int W;
    int H;
    int S;
    std::vector<std::uint8_t> Dots;
};

// Masks drawn pixel by pixel at scale 1, and the same enlarged to every scale:
// [scale - 1][i]. A sign kept this way is never handed to a card of another scale.
template <std::size_t N> std::array<std::array<TMask, N>, MaxScale> AtEveryScale(const std::array<TMask, N>& drawn)
{
    std::array<std::array<TMask, N>, MaxScale> sizes;
    for (int scale = 1; scale <= MaxScale; ++scale)
        for (std::size_t i = 0; i < N; ++i)
            sizes[static_cast<std::size_t>(scale - 1)][i] = drawn[i].Enlarged(scale);
    return sizes;
}
