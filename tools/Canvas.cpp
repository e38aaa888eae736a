#include "Canvas.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace
{

// Scale2x (also known as EPX): every pixel P becomes 2 x 2 dots. A dot takes the
// colour of the two neighbours it touches when those agree with each other and
// the other two neighbours do not; otherwise it keeps P. That rounds the inside
// corner of every stair step and leaves straight edges, flat areas and lone
// pixels as they were: no colour is made up and nothing is blurred.
// at(x, y) gives the colour of a pixel, including just outside the picture;
// put(x, y, colour) sets a dot of the doubled picture.
template <typename TAt, typename TPut> void Scale2x(int width, int height, TAt at, TPut put)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto p = at(x, y);
            const auto above = at(x, y - 1);
            const auto right = at(x + 1, y);
            const auto left = at(x - 1, y);
            const auto below = at(x, y + 1);
            put(2 * x, 2 * y, left == above && left != below && above != right ? above : p);
            put(2 * x + 1, 2 * y, above == right && above != left && right != below ? right : p);
            put(2 * x, 2 * y + 1, below == left && below != right && left != above ? left : p);
            put(2 * x + 1, 2 * y + 1, right == below && right != above && below != left ? below : p);
        }
}

} // namespace

void CheckScale(int scale)
{
    if (scale < 1 || scale > MaxScale)
        throw std::invalid_argument("the sheet is drawn at scale 1 to " + std::to_string(MaxScale) + ", not " +
                                    std::to_string(scale));
}

TMask::TMask(int width, int height, int scale)
    : W(width), H(height), S(scale), Bits(static_cast<std::size_t>(width * scale * height * scale), 0)
{
    CheckScale(scale);
}

TMask TMask::FromRows(std::initializer_list<const char*> rows)
{
    const int height = static_cast<int>(rows.size());
    const int width = height == 0 ? 0 : static_cast<int>(std::string(*rows.begin()).size());
    TMask mask(width, height, 1);
    int y = 0;
    for (const char* row : rows) {
        const std::string line(row);
        if (static_cast<int>(line.size()) != width)
            throw std::invalid_argument("mask rows differ in length: " + line);
        for (int x = 0; x < width; ++x)
            mask.SetDot(x, y, line[static_cast<std::size_t>(x)] == '#');
        ++y;
    }
    return mask;
}

TMask TMask::FromPaths(const std::vector<QPainterPath>& parts, int width, int height, bool mirrored, int scale)
{
    TMask mask(width, height, scale);
    const int dotsWide = mask.DotsWide();
    const int dotsHigh = mask.DotsHigh();
    const int columns = mirrored ? (dotsWide + 1) / 2 : dotsWide;
    for (int y = 0; y < dotsHigh; ++y)
        for (int x = 0; x < columns; ++x) {
            const QPointF centre((x + 0.5) / dotsWide, (y + 0.5) / dotsHigh);
            bool inside = false;
            for (const QPainterPath& part : parts)
                inside = inside || part.contains(centre);
            mask.SetDot(x, y, inside);
            if (mirrored)
                mask.SetDot(dotsWide - 1 - x, y, inside);
        }
    return mask;
}

bool TMask::Dot(int x, int y) const
{
    if (x < 0 || y < 0 || x >= DotsWide() || y >= DotsHigh())
        return false;
    return Bits[static_cast<std::size_t>(y * DotsWide() + x)] != 0;
}

void TMask::SetDot(int x, int y, bool ink)
{
    if (x < 0 || y < 0 || x >= DotsWide() || y >= DotsHigh())
        throw std::out_of_range("mask dot outside the mask");
    Bits[static_cast<std::size_t>(y * DotsWide() + x)] = ink ? 1 : 0;
}

TMask TMask::Enlarged(int scale) const
{
    CheckScale(scale);
    if (S != 1)
        throw std::logic_error("only a mask of scale 1 is enlarged");
    if (scale == 1)
        return *this;
    TMask large(W, H, scale);
    // Outside the mask there is no ink, so a shape's corners round off at its edge too.
    Scale2x(
        W, H, [this](int x, int y) { return Dot(x, y); },
        [&large](int x, int y, bool ink) { large.SetDot(x, y, ink); });
    return large;
}

TMask TMask::Rotated() const
{
    TMask turned(W, H, S);
    for (int y = 0; y < DotsHigh(); ++y)
        for (int x = 0; x < DotsWide(); ++x)
            turned.SetDot(DotsWide() - 1 - x, DotsHigh() - 1 - y, Dot(x, y));
    return turned;
}

TMask TMask::Outline() const
{
    // Every dot within S dots of the shape, centre to centre. At scale 1 these
    // are the four neighbours, at scale 2 a ring two dots thick with its
    // corners rounded as the single pixels' are.
    TMask edge(W, H, S);
    for (int y = 0; y < DotsHigh(); ++y)
        for (int x = 0; x < DotsWide(); ++x) {
            if (Dot(x, y))
                continue;
            bool near = false;
            for (int dy = -S; dy <= S && !near; ++dy)
                for (int dx = -S; dx <= S && !near; ++dx)
                    near = dx * dx + dy * dy <= S * S && Dot(x + dx, y + dy);
            edge.SetDot(x, y, near);
        }
    return edge;
}

TCanvas::TCanvas(int width, int height, int scale, std::optional<TInk> fill)
    : W(width), H(height), S(scale),
      Dots(static_cast<std::size_t>(width * scale * height * scale), fill ? static_cast<std::uint8_t>(*fill) : ClearDot)
{
    CheckScale(scale);
}

std::size_t TCanvas::Index(int x, int y) const
{
    // A drawing that strays off its canvas is a layout mistake: stop rather than clip.
    if (x < 0 || y < 0 || x >= DotsWide() || y >= DotsHigh())
        throw std::out_of_range("dot " + std::to_string(x) + ", " + std::to_string(y) + " is off the " +
                                std::to_string(DotsWide()) + " x " + std::to_string(DotsHigh()) + " canvas");
    return static_cast<std::size_t>(y * DotsWide() + x);
}

void TCanvas::CheckSameScale(int scale) const
{
    if (scale != S)
        throw std::logic_error("a picture of scale " + std::to_string(scale) + " laid on a canvas of scale " +
                               std::to_string(S));
}

std::optional<TInk> TCanvas::DotAt(int x, int y) const
{
    const std::uint8_t dot = Dots[Index(x, y)];
    if (dot == ClearDot)
        return std::nullopt;
    return static_cast<TInk>(dot);
}

void TCanvas::PutDot(int x, int y, TInk ink)
{
    Dots[Index(x, y)] = static_cast<std::uint8_t>(ink);
}

void TCanvas::Fill(int x, int y, int width, int height, TInk ink)
{
    for (int row = y * S; row < (y + height) * S; ++row)
        for (int column = x * S; column < (x + width) * S; ++column)
            PutDot(column, row, ink);
}

void TCanvas::Line(int x0, int y0, int x1, int y1, TInk ink)
{
    // Walk dot by dot along the longer axis, from the first row (column) of the
    // start pixel to the last of the end pixel. Across it the line is S dots wide,
    // centred on the straight course between the centres of the end pixels and
    // held at the ends beyond them. A halfway course is rounded away from the
    // start, as Bresenham's steps do, so scale 1 draws exactly Bresenham's line.
    const bool steep = std::abs(y1 - y0) > std::abs(x1 - x0);
    const int along0 = steep ? y0 : x0;
    const int along1 = steep ? y1 : x1;
    const int across0 = steep ? x0 : y0;
    const int across1 = steep ? x1 : y1;
    const int length = std::abs(along1 - along0);
    const int rise = std::abs(across1 - across0);
    const int step = along1 < along0 ? -1 : 1;
    const int riseStep = across1 < across0 ? -1 : 1;

    const int first = along0 * S + (step < 0 ? S - 1 : 0);
    const int last = along1 * S + (step < 0 ? 0 : S - 1);
    for (int dot = first;; dot += step) {
        // Twice the distance travelled from the start pixel's centre, in dots.
        const int travelled = std::clamp(((2 * dot + 1) - (2 * along0 * S + S)) * step, 0, 2 * S * length);
        const int shift = length == 0 ? 0 : (travelled * rise + length) / (2 * length);
        const int side = across0 * S + riseStep * shift;
        for (int across = side; across < side + S; ++across) {
            if (steep)
                PutDot(across, dot, ink);
            else
                PutDot(dot, across, ink);
        }
        if (dot == last)
            return;
    }
}

void TCanvas::Polygon(std::initializer_list<QPointF> corners, TInk ink)
{
    const QPolygonF polygon(corners);
    const QRectF bounds = polygon.boundingRect();
    for (int y = static_cast<int>(std::floor(bounds.top() * S)); y <= static_cast<int>(bounds.bottom() * S); ++y)
        for (int x = static_cast<int>(std::floor(bounds.left() * S)); x <= static_cast<int>(bounds.right() * S); ++x)
            if (polygon.containsPoint(QPointF((x + 0.5) / S, (y + 0.5) / S), Qt::OddEvenFill))
                PutDot(x, y, ink);
}

void TCanvas::Ellipse(double cx, double cy, double rx, double ry, TInk ink)
{
    for (int y = static_cast<int>((cy - ry) * S) - 1; y <= static_cast<int>((cy + ry) * S) + 1; ++y)
        for (int x = static_cast<int>((cx - rx) * S) - 1; x <= static_cast<int>((cx + rx) * S) + 1; ++x) {
            const double u = ((x + 0.5) / S - cx) / rx;
            const double v = ((y + 0.5) / S - cy) / ry;
            if (u * u + v * v <= 1.0)
                PutDot(x, y, ink);
        }
}

void TCanvas::Stamp(const TMask& mask, int x, int y, TInk ink)
{
    CheckSameScale(mask.Scale());
    for (int row = 0; row < mask.DotsHigh(); ++row)
        for (int column = 0; column < mask.DotsWide(); ++column)
            if (mask.Dot(column, row))
                PutDot(x * S + column, y * S + row, ink);
}

void TCanvas::StampCentred(const TMask& mask, int cx, int cy, TInk ink)
{
    if (mask.Width() % 2 == 0 || mask.Height() % 2 == 0)
        throw std::invalid_argument("only a mask of odd size has a centre pixel");
    Stamp(mask, cx - mask.Width() / 2, cy - mask.Height() / 2, ink);
}

void TCanvas::Blit(const TCanvas& layer, int x, int y)
{
    CheckSameScale(layer.S);
    for (int row = 0; row < layer.DotsHigh(); ++row)
        for (int column = 0; column < layer.DotsWide(); ++column)
            if (const auto ink = layer.DotAt(column, row))
                PutDot(x * S + column, y * S + row, *ink);
}

TMask TCanvas::Coverage() const
{
    TMask covered(W, H, S);
    for (int y = 0; y < DotsHigh(); ++y)
        for (int x = 0; x < DotsWide(); ++x)
            covered.SetDot(x, y, DotAt(x, y).has_value());
    return covered;
}

TCanvas TCanvas::Enlarged(int scale) const
{
    CheckScale(scale);
    if (S != 1)
        throw std::logic_error("only a canvas of scale 1 is enlarged");
    if (scale == 1)
        return *this;
    TCanvas large(W, H, scale);
    // Beyond the edge the picture is taken to go on as it is at the edge.
    Scale2x(
        W, H, [this](int x, int y) { return Dots[Index(std::clamp(x, 0, W - 1), std::clamp(y, 0, H - 1))]; },
        [&large](int x, int y, std::uint8_t dot) { large.Dots[large.Index(x, y)] = dot; });
    return large;
}

QImage TCanvas::ToImage() const
{
    QImage image(DotsWide(), DotsHigh(), QImage::Format_Indexed8);
    image.setColorCount(InkCount);
    for (int i = 0; i < InkCount; ++i)
        image.setColor(i, InkColours[static_cast<std::size_t>(i)]);
    for (int y = 0; y < DotsHigh(); ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < DotsWide(); ++x) {
            const auto ink = DotAt(x, y);
            if (!ink)
                throw std::logic_error("the picture has a dot left clear");
            line[x] = static_cast<uchar>(*ink);
        }
    }
    return image;
}
