#include "Canvas.h"

#include <QPolygonF>

#include <cstdlib>
#include <stdexcept>
#include <string>

TMask::TMask(int width, int height) : W(width), H(height), Bits(static_cast<std::size_t>(width * height), 0)
{
}

TMask TMask::FromRows(std::initializer_list<const char*> rows)
{
    const int height = static_cast<int>(rows.size());
    const int width = height == 0 ? 0 : static_cast<int>(std::string(*rows.begin()).size());
    TMask mask(width, height);
    int y = 0;
    for (const char* row : rows) {
        const std::string line(row);
        if (static_cast<int>(line.size()) != width)
            throw std::invalid_argument("mask rows differ in length: " + line);
        for (int x = 0; x < width; ++x)
            mask.Set(x, y, line[static_cast<std::size_t>(x)] == '#');
        ++y;
    }
    return mask;
}

TMask TMask::FromPaths(const std::vector<QPainterPath>& parts, int width, int height, bool mirrored)
{
    TMask mask(width, height);
    const int columns = mirrored ? (width + 1) / 2 : width;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < columns; ++x) {
            const QPointF centre((x + 0.5) / width, (y + 0.5) / height);
            bool inside = false;
            for (const QPainterPath& part : parts)
                inside = inside || part.contains(centre);
            mask.Set(x, y, inside);
            if (mirrored)
                mask.Set(width - 1 - x, y, inside);
        }
    return mask;
}

bool TMask::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= W || y >= H)
        return false;
    return Bits[static_cast<std::size_t>(y * W + x)] != 0;
}

void TMask::Set(int x, int y, bool ink)
{
    if (x < 0 || y < 0 || x >= W || y >= H)
        throw std::out_of_range("mask pixel outside the mask");
    Bits[static_cast<std::size_t>(y * W + x)] = ink ? 1 : 0;
}

TMask TMask::Rotated() const
{
    TMask turned(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            turned.Set(W - 1 - x, H - 1 - y, At(x, y));
    return turned;
}

TMask TMask::Outline() const
{
    TMask edge(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            edge.Set(x, y, !At(x, y) && (At(x - 1, y) || At(x + 1, y) || At(x, y - 1) || At(x, y + 1)));
    return edge;
}

TCanvas::TCanvas(int width, int height, std::optional<TInk> fill)
    : W(width), H(height),
      Pixels(static_cast<std::size_t>(width * height), fill ? static_cast<std::uint8_t>(*fill) : ClearPixel)
{
}

std::size_t TCanvas::Index(int x, int y) const
{
    // A drawing that strays off its canvas is a layout mistake: stop rather than clip.
    if (x < 0 || y < 0 || x >= W || y >= H)
        throw std::out_of_range("pixel " + std::to_string(x) + ", " + std::to_string(y) + " is off the " +
                                std::to_string(W) + " x " + std::to_string(H) + " canvas");
    return static_cast<std::size_t>(y * W + x);
}

std::optional<TInk> TCanvas::At(int x, int y) const
{
    const std::uint8_t pixel = Pixels[Index(x, y)];
    if (pixel == ClearPixel)
        return std::nullopt;
    return static_cast<TInk>(pixel);
}

void TCanvas::Put(int x, int y, TInk ink)
{
    Pixels[Index(x, y)] = static_cast<std::uint8_t>(ink);
}

void TCanvas::Clear(int x, int y)
{
    Pixels[Index(x, y)] = ClearPixel;
}

void TCanvas::Fill(int x, int y, int width, int height, TInk ink)
{
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column)
            Put(column, row, ink);
}

void TCanvas::Line(int x0, int y0, int x1, int y1, TInk ink)
{
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        Put(x0, y0, ink);
        if (x0 == x1 && y0 == y1)
            return;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

void TCanvas::Polygon(std::initializer_list<QPointF> corners, TInk ink)
{
    const QPolygonF polygon(corners);
    const QRectF bounds = polygon.boundingRect();
    for (int y = static_cast<int>(bounds.top()); y <= static_cast<int>(bounds.bottom()); ++y)
        for (int x = static_cast<int>(bounds.left()); x <= static_cast<int>(bounds.right()); ++x)
            if (polygon.containsPoint(QPointF(x + 0.5, y + 0.5), Qt::OddEvenFill))
                Put(x, y, ink);
}

void TCanvas::Ellipse(double cx, double cy, double rx, double ry, TInk ink)
{
    for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y)
        for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
            const double u = (x + 0.5 - cx) / rx;
            const double v = (y + 0.5 - cy) / ry;
            if (u * u + v * v <= 1.0)
                Put(x, y, ink);
        }
}

void TCanvas::Stamp(const TMask& mask, int x, int y, TInk ink)
{
    for (int row = 0; row < mask.Height(); ++row)
        for (int column = 0; column < mask.Width(); ++column)
            if (mask.At(column, row))
                Put(x + column, y + row, ink);
}

void TCanvas::StampCentred(const TMask& mask, int cx, int cy, TInk ink)
{
    if (mask.Width() % 2 == 0 || mask.Height() % 2 == 0)
        throw std::invalid_argument("only a mask of odd size has a centre pixel");
    Stamp(mask, cx - mask.Width() / 2, cy - mask.Height() / 2, ink);
}

void TCanvas::Blit(const TCanvas& layer, int x, int y)
{
    for (int row = 0; row < layer.H; ++row)
        for (int column = 0; column < layer.W; ++column)
            if (const auto ink = layer.At(column, row))
                Put(x + column, y + row, *ink);
}

TCanvas TCanvas::Enlarged(int factor) const
{
    TCanvas large(W * factor, H * factor);
    for (int y = 0; y < large.H; ++y)
        for (int x = 0; x < large.W; ++x)
            large.Pixels[large.Index(x, y)] = Pixels[Index(x / factor, y / factor)];
    return large;
}

QImage TCanvas::ToImage() const
{
    QImage image(W, H, QImage::Format_Indexed8);
    image.setColorCount(InkCount);
    for (int i = 0; i < InkCount; ++i)
        image.setColor(i, InkColours[static_cast<std::size_t>(i)]);
    for (int y = 0; y < H; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < W; ++x) {
            const auto ink = At(x, y);
            if (!ink)
                throw std::logic_error("the picture has a pixel left clear");
            line[x] = static_cast<uchar>(*ink);
        }
    }
    return image;
}
