/*
 * Builds the four suit signs in two independent ways. Outlines are paths in a unit box with y
 * running downwards; SuitOutline picks one by suit, and SuitSign passes it to TMask to be filled
 * at a requested size, which PipSign chooses per suit. The small corner sign bypasses the outlines
 * and starts from fixed 9 x 9 drawings instead. Changing a curve here therefore alters the pips
 * but not the corner signs.
 */
#include "SuitSigns.h"

#include <QPolygonF>

#include <array>
#include <stdexcept>

namespace
{

// Runs from the notch down the left side to the tip and back up the right, whose points are the
// left ones with x replaced by 1 - x (0.42 becomes 0.58). Move a point only together with its
// partner. The control points at y = -0.02 lie outside the box, but the curve itself stays within
// it.
QPainterPath Heart()
{
    QPainterPath p;
    p.moveTo(0.5, 0.22);
    p.cubicTo(0.42, 0.0, 0.0, -0.02, 0.01, 0.32);
    p.cubicTo(0.03, 0.6, 0.38, 0.74, 0.5, 1.0);
    p.cubicTo(0.62, 0.74, 0.97, 0.6, 0.99, 0.32);
    p.cubicTo(1.0, -0.02, 0.58, 0.0, 0.5, 0.22);
    return p;
}

QPainterPath Diamond()
{
    // Sides bowed slightly inwards, as printed diamonds are.
    QPainterPath p;
    p.moveTo(0.5, 0.0);
    p.quadTo(0.68, 0.3, 1.0, 0.5);
    p.quadTo(0.68, 0.7, 0.5, 1.0);
    p.quadTo(0.32, 0.7, 0.0, 0.5);
    p.quadTo(0.32, 0.3, 0.5, 0.0);
    return p;
}

QPainterPath Spade()
{
    QPainterPath p;
    p.moveTo(0.5, 0.0);
    p.cubicTo(0.62, 0.2, 1.0, 0.34, 0.99, 0.6);
    p.cubicTo(0.98, 0.84, 0.68, 0.86, 0.56, 0.7);
    p.quadTo(0.58, 0.92, 0.76, 1.0);
    p.lineTo(0.24, 1.0);
    p.quadTo(0.42, 0.92, 0.44, 0.7);
    p.cubicTo(0.32, 0.86, 0.02, 0.84, 0.01, 0.6);
    p.cubicTo(0.0, 0.34, 0.38, 0.2, 0.5, 0.0);
    return p;
}

std::vector<QPainterPath> Club()
{
    // Three leaves, a filled heart between them and a flared stem.
    const double r = 0.235;
    // The parts overlap, so they stay separate paths: in a single path, Qt's default odd-even fill
    // would turn the overlaps into holes.
    QPainterPath top, left, right, middle, stem;
    top.addEllipse(QPointF(0.5, 0.25), r, r);
    left.addEllipse(QPointF(0.245, 0.58), r, r);
    right.addEllipse(QPointF(0.755, 0.58), r, r);
    middle.addPolygon(QPolygonF({{0.5, 0.3}, {0.3, 0.58}, {0.5, 0.68}, {0.7, 0.58}}));
    middle.closeSubpath();
    stem.moveTo(0.45, 0.6);
    stem.quadTo(0.44, 0.9, 0.26, 1.0);
    stem.lineTo(0.74, 1.0);
    stem.quadTo(0.56, 0.9, 0.55, 0.6);
    stem.closeSubpath();
    return {top, left, right, middle, stem};
}

} // namespace

// Has no range check: a value other than Diamonds or Hearts gives black.
TInk SuitInk(int suit)
{
    return suit == Diamonds || suit == Hearts ? TInk::Red : TInk::Black;
}

std::vector<QPainterPath> SuitOutline(int suit)
{
    switch (suit) {
    case Clubs:
        return Club();
    case Diamonds:
        return {Diamond()};
    case Hearts:
        return {Heart()};
    case Spades:
        return {Spade()};
    }
    // Reached when the plain int matches no suit, such as -1 or 4.
    throw std::out_of_range("no such suit");
}

TMask SuitSign(int suit, int width, int height, double scale)
{
    return TMask::FromPaths(SuitOutline(suit), width, height, true, scale);
}

TMask PipSign(int suit, double scale)
{
    // Diamonds are narrower than the other signs, as on printed cards.
    switch (suit) {
    case Clubs:
        return SuitSign(Clubs, 13, 13, scale);
    case Diamonds:
        return SuitSign(Diamonds, 11, 15, scale);
    case Hearts:
        return SuitSign(Hearts, 13, 13, scale);
    case Spades:
        return SuitSign(Spades, 13, 15, scale);
    }
    throw std::out_of_range("no such suit");
}

// The drawings must stand in TSuit order, as suit is the index. A negative suit becomes a huge
// size_t, so at() throws std::out_of_range for it just as for 4.
TMask IndexSuitSign(int suit, double scale)
{
    // Drawn once (C++ makes that safe from any thread), enlarged for each card.
    static const std::array<TMask, SuitCount> signs{
        TMask::FromRows({
            "...###...",
            "..#####..",
            "..#####..",
            "...###...",
            ".##.#.##.",
            "#########",
            "#########",
            ".##.#.##.",
            "...###...",
        }),
        TMask::FromRows({
            "....#....",
            "...###...",
            "..#####..",
            ".#######.",
            "#########",
            ".#######.",
            "..#####..",
            "...###...",
            "....#....",
        }),
        TMask::FromRows({
            ".###.###.",
            "#########",
            "#########",
            "#########",
            ".#######.",
            "..#####..",
            "...###...",
            "....#....",
            ".........",
        }),
        TMask::FromRows({
            "....#....",
            "...###...",
            "..#####..",
            ".#######.",
            "#########",
            "#########",
            ".##.#.##.",
            "....#....",
            "...###...",
        }),
    };
    // The signs are symmetric, and so is the rule that enlarges them: at a scale
    // whose dots fall unevenly on the pixels, the left half is kept.
    return signs.at(static_cast<std::size_t>(suit)).Enlarged(scale).Mirrored();
}
