#pragma once
// Drawing surfaces of the card art. Everything is drawn in the sixteen inks,
// with no blending and no anti-aliasing, and every shape is decided by
// arithmetic on the dot grid or by testing points against outlines we give
// ourselves, so the sheet comes out the same on every machine.
//
// The sheet is drawn at any scale from MinScale to MaxScale from the same
// drawing code. All sizes and coordinates given to a mask or a canvas are
// pixels of the ordinary sheet (a card is 72 x 96 at every size); a surface of
// scale s is made of dots, and pixel x of the drawing covers the dots
// DotEdge(s, x) .. DotEdge(s, x + 1) - 1 (at s = 2 that is 2x and 2x + 1). How
// a shape turns into dots decides how it looks at other sizes:
//  - a shape that comes from an outline (a path, a polygon, an ellipse) is
//    sampled at the centre of every dot, so curves and slants gain detail;
//  - a filled rectangle, a straight edge and a single pixel cover the dots of
//    their pixels (at least one dot each, below scale 1, where a pixel may have none);
//  - a slanting line keeps one pixel's width, round(s) dots (at least one),
//    but its course is worked out dot by dot;
//  - a picture drawn pixel by pixel (glyphs, the small signs, the card's
//    corner, the back's lattice at 1 and 2) is drawn at scale 1 and enlarged
//    by the Scale2x rule, which stays crisp and only smooths the stairs of its
//    slants: once to twice the size, twice to four times. Between those sizes
//    each dot stays within its own pixel and takes the colour of the enlarged
//    dot under it; a pixel's only dot (or the middle one of three) takes the
//    pixel's own colour where the enlarged dots about it disagree, so strokes
//    keep their weight and no stair is cut on one side only. Below scale 1
//    each dot takes the colour that covers most of it (a mask, ink where ink
//    covers at least half), so a stroke two pixels wide keeps a dot;
//  - an outline around a shape is as thick as one pixel, whatever the scale.
// At scales 1, 2 and 4 a pixel is a whole block of dots and these rules give
// exactly the pictures of Scale2x applied 0, 1 or 2 times; nothing in the
// drawing keeps state between calls, so any number of threads may draw at once.

#include "Palette.h"

#include <QImage>
#include <QPainterPath>
#include <QPointF>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

// The scales the drawing supports.
constexpr double MinScale = 0.5;
constexpr double MaxScale = 4.0;
// Throws std::invalid_argument unless scale is one the drawing supports.
void CheckScale(double scale);

// Where the edge before pixel `pixels` of the drawing falls at this scale, in
// dots: std::lround(pixels * scale) (halves away from zero). Pixel x covers
// the dots DotEdge(scale, x) .. DotEdge(scale, x + 1) - 1.
inline int DotEdge(double scale, int pixels)
{
    return static_cast<int>(std::lround(pixels * scale));
}

// A one-bit picture: where a shape puts ink.
class TMask
{
public:
    TMask() = default;
    // An empty mask of width x height pixels at the given scale.
    TMask(int width, int height, double scale);

    // Rows of text, '#' for ink and anything else for none; all rows as long as
    // the first. The mask has scale 1: Enlarged() makes the larger one.
    static TMask FromRows(std::initializer_list<const char*> rows);

    // The shape filled at every dot whose centre lies inside one of parts, each
    // part given in a box of 0..1 by 0..1 that is stretched over the mask's
    // dots (width x height pixels). When mirrored, only the left half is sampled
    // and copied to the right, so a shape meant to be symmetric is exactly symmetric.
    static TMask FromPaths(const std::vector<QPainterPath>& parts, int width, int height, bool mirrored, double scale);

    int Width() const { return W; }
    int Height() const { return H; }
    double Scale() const { return S; }
    int DotsWide() const { return DW; }
    int DotsHigh() const { return DH; }
    bool Dot(int x, int y) const; // false outside the mask
    void SetDot(int x, int y, bool ink);

    // A mask of scale 1 at the given scale, by the Scale2x rule.
    TMask Enlarged(double scale) const;
    // The mask turned half a circle, as the lower half of a card shows its signs.
    TMask Rotated() const;
    // The mask's left half with its mirror image on the right: a symmetric
    // drawing enlarged to a scale whose dots do not fall evenly on its pixels
    // stays exactly symmetric.
    TMask Mirrored() const;
    // The dots next to the shape that it does not cover, out to one pixel's
    // distance (at least one dot): a one-pixel outline at every scale. The mask
    // keeps its size, so leave a margin.
    TMask Outline() const;

private:
    int W = 0;
    int H = 0;
    double S = 1;
    int DW = 0;
    int DH = 0;
    std::vector<std::uint8_t> Bits;
};

// A picture in the sheet's inks. A dot may also be clear (nothing drawn), so a
// canvas serves as a layer that is laid onto another.
class TCanvas
{
public:
    // A canvas of width x height pixels at the given scale, filled with ink, or
    // clear when no ink is given.
    TCanvas(int width, int height, double scale, std::optional<TInk> fill = std::nullopt);

    int Width() const { return W; }
    int Height() const { return H; }
    double Scale() const { return S; }
    int DotsWide() const { return DW; }
    int DotsHigh() const { return DH; }
    // The first dot of pixel `pixels` (or the edge before it) along either axis.
    int Edge(int pixels) const { return DotEdge(S, pixels); }

    std::optional<TInk> DotAt(int x, int y) const;
    void PutDot(int x, int y, TInk ink);

    // A pixel: the block of dots it covers.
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
    void Stamp(const TMask& mask, int x, int y, TInk ink) { StampAtDot(mask, Edge(x), Edge(y), ink); }
    // The same with the mask's top-left dot at dot (x, y).
    void StampAtDot(const TMask& mask, int x, int y, TInk ink);
    // The same with the mask's centre on the centre of pixel (cx, cy); masks of
    // odd size only.
    void StampCentred(const TMask& mask, int cx, int cy, TInk ink);
    // The top-left dot of a mask of this many dots centred on the centre of pixel `centre`.
    int CentredDot(int centre, int maskDots) const;
    // Lays another canvas of the same scale on this one, its top-left corner at
    // pixel (x, y); clear dots of the layer leave this canvas as it was.
    void Blit(const TCanvas& layer, int x, int y);

    // Where the canvas has ink.
    TMask Coverage() const;
    // A canvas of scale 1 at the given scale, by the Scale2x rule.
    TCanvas Enlarged(double scale) const;

    // The indexed picture, a pixel for every dot, with the sixteen-entry
    // palette; every dot must be inked.
    QImage ToImage() const;
    // Writes the dots into an indexed picture with its top-left dot at (x, y).
    void CopyInto(QImage& image, int x, int y) const;

private:
    static constexpr std::uint8_t ClearDot = 0xff;
    std::size_t Index(int x, int y) const;
    void CheckSameScale(double scale) const;

    int W;
    int H;
    double S;
    int DW;
    int DH;
    std::vector<std::uint8_t> Dots;
};

// An indexed picture of the given size in the sixteen inks, filled with one.
QImage InkImage(int width, int height, TInk fill);
