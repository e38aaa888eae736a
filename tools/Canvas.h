#pragma once
// Drawing surfaces of the sheet program. Everything is drawn pixel by pixel in
// the sixteen inks, with no blending and no anti-aliasing, and every shape is
// decided by integer arithmetic or by testing pixel centres against outlines we
// give ourselves, so the sheet comes out the same on every machine.

#include "Palette.h"

#include <QImage>
#include <QPainterPath>
#include <QPointF>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

// A one-bit picture: where a shape puts ink.
class TMask
{
public:
    TMask() = default;
    TMask(int width, int height);

    // Rows of text, '#' for ink and anything else for none; all rows as long as the first.
    static TMask FromRows(std::initializer_list<const char*> rows);

    // The shape filled at every pixel whose centre lies inside one of parts, each
    // part given in a box of 0..1 by 0..1 that is stretched over width x height.
    // When mirrored, only the left half is sampled and copied to the right, so a
    // shape meant to be symmetric is exactly symmetric.
    static TMask FromPaths(const std::vector<QPainterPath>& parts, int width, int height, bool mirrored);

    int Width() const { return W; }
    int Height() const { return H; }
    bool At(int x, int y) const; // false outside the mask
    void Set(int x, int y, bool ink);

    // The mask turned half a circle, as the lower half of a card shows its signs.
    TMask Rotated() const;
    // The pixels next to the shape (sideways or up and down) that it does not
    // cover: a one-pixel outline. The mask keeps its size, so leave a margin.
    TMask Outline() const;

private:
    int W = 0;
    int H = 0;
    std::vector<std::uint8_t> Bits;
};

// A picture in the sheet's inks. A pixel may also be clear (nothing drawn), so
// a canvas serves as a layer that is laid onto another.
class TCanvas
{
public:
    // A canvas filled with ink, or clear when no ink is given.
    TCanvas(int width, int height, std::optional<TInk> fill = std::nullopt);

    int Width() const { return W; }
    int Height() const { return H; }

    std::optional<TInk> At(int x, int y) const;
    void Put(int x, int y, TInk ink);
    void Clear(int x, int y);

    void Fill(int x, int y, int width, int height, TInk ink);
    void HLine(int x0, int x1, int y, TInk ink) { Fill(x0, y, x1 - x0 + 1, 1, ink); }
    void VLine(int x, int y0, int y1, TInk ink) { Fill(x, y0, 1, y1 - y0 + 1, ink); }
    // A straight line from pixel to pixel, one pixel thick (Bresenham's steps).
    void Line(int x0, int y0, int x1, int y1, TInk ink);
    // Every pixel whose centre lies inside the polygon; corners in pixel-edge
    // coordinates, so {0,0},{3,0},{3,2},{0,2} fills the 3 x 2 block at the origin.
    void Polygon(std::initializer_list<QPointF> corners, TInk ink);
    // Every pixel whose centre lies in the ellipse with centre (cx, cy) and radii rx, ry.
    void Ellipse(double cx, double cy, double rx, double ry, TInk ink);

    // Puts ink wherever mask has it, the mask's top-left corner at (x, y).
    void Stamp(const TMask& mask, int x, int y, TInk ink);
    // The same with the mask's centre pixel at (cx, cy); masks of odd size only.
    void StampCentred(const TMask& mask, int cx, int cy, TInk ink);
    // Lays another canvas on this one, its top-left corner at (x, y); clear
    // pixels of the layer leave this canvas as it was.
    void Blit(const TCanvas& layer, int x, int y);

    // The canvas enlarged by a whole factor, every pixel becoming a block.
    TCanvas Enlarged(int factor) const;

    // The indexed picture with the sixteen-entry palette; every pixel must be inked.
    QImage ToImage() const;

private:
    static constexpr std::uint8_t ClearPixel = 0xff;
    std::size_t Index(int x, int y) const;

    int W;
    int H;
    std::vector<std::uint8_t> Pixels;
};
