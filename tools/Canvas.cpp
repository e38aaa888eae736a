#include "Canvas.h"

#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace
{

// A picture of one byte a pixel, row by row.
struct TBytes {
    int W;
    int H;
    std::vector<std::uint8_t> Data;
};

// Scale2x (also known as EPX): every pixel P becomes 2 x 2 dots. A dot takes the
// colour of the two neighbours it touches when those agree with each other and
// the other two neighbours do not; otherwise it keeps P. That rounds the inside
// corner of every stair step and leaves straight edges, flat areas and lone
// pixels as they were: no colour is made up and nothing is blurred. Beyond the
// edge the picture is empty (0) or, when clamped, goes on as it is at the edge.
TBytes Scale2x(const TBytes& in, bool clamped)
{
    const auto at = [&in, clamped](int x, int y) -> std::uint8_t {
        if (clamped) {
            x = std::clamp(x, 0, in.W - 1);
            y = std::clamp(y, 0, in.H - 1);
        } else if (x < 0 || y < 0 || x >= in.W || y >= in.H) {
            return 0;
        }
        return in.Data[static_cast<std::size_t>(y * in.W + x)];
    };
    TBytes out{2 * in.W, 2 * in.H, std::vector<std::uint8_t>(static_cast<std::size_t>(4 * in.W * in.H))};
    const auto put = [&out](int x, int y, std::uint8_t value) {
        out.Data[static_cast<std::size_t>(y * out.W + x)] = value;
    };
    for (int y = 0; y < in.H; ++y)
        for (int x = 0; x < in.W; ++x) {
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
    return out;
}

// Where a dot along an axis falls in the picture enlarged `times` times: in
// its own pixel, and within it on the enlarged dot under the dot's centre, the
// pixel's dots spread evenly over its `times` enlarged ones. A dot in the very
// middle of its pixel (a pixel's only dot, or the middle one of three) has no
// enlarged dot of its own: it stands between the two middle ones.
struct TSource {
    int Pixel;
    int Sub; // the enlarged dot within the pixel, or Middle
};
constexpr int Middle = -1;

std::vector<TSource> SourceOfDots(int pixels, double scale, int times)
{
    std::vector<TSource> source;
    source.reserve(static_cast<std::size_t>(DotEdge(scale, pixels)));
    for (int pixel = 0; pixel < pixels; ++pixel) {
        const int first = DotEdge(scale, pixel);
        const int count = DotEdge(scale, pixel + 1) - first;
        for (int i = 0; i < count; ++i)
            source.push_back({pixel, 2 * i + 1 == count ? Middle : (2 * i + 1) * times / (2 * count)});
    }
    return source;
}

// How much of every pixel along an axis of `pixels` pixels each dot covers at a
// scale below 1, where a dot spans 1 / scale pixels: for every dot, its pixels
// and the share of each, in pixels. The dots are centred on the picture, so a
// symmetric picture stays symmetric; the part of a dot's span that lies beyond
// the picture is left out.
std::vector<std::vector<std::pair<int, double>>> CoverOfDots(int pixels, double scale)
{
    std::vector<std::vector<std::pair<int, double>>> cover(static_cast<std::size_t>(DotEdge(scale, pixels)));
    const double offset = (pixels - static_cast<double>(cover.size()) / scale) / 2;
    for (std::size_t dot = 0; dot < cover.size(); ++dot) {
        const double from = offset + static_cast<double>(dot) / scale;
        const double to = offset + static_cast<double>(dot + 1) / scale;
        for (int pixel = std::max(0, static_cast<int>(std::floor(from))); pixel < pixels && pixel < to; ++pixel) {
            const double share = std::min<double>(to, pixel + 1) - std::max<double>(from, pixel);
            if (share > 0)
                cover[dot].emplace_back(pixel, share);
        }
    }
    return cover;
}

// A picture drawn pixel by pixel at a scale below 1: each dot takes the colour
// that covers most of it (the first in ink order on a tie); a mask's dot has
// ink when ink covers at least half of it, so a stroke two pixels wide keeps
// its dot at half the size wherever it falls.
TBytes Reduce(const TBytes& pixels, double scale, bool mask)
{
    const auto columns = CoverOfDots(pixels.W, scale);
    const auto rows = CoverOfDots(pixels.H, scale);
    TBytes out{static_cast<int>(columns.size()), static_cast<int>(rows.size()), {}};
    out.Data.resize(columns.size() * rows.size());
    const double half = 0.5 / (scale * scale);
    std::size_t i = 0;
    for (const auto& row : rows)
        for (const auto& column : columns) {
            std::array<double, 256> weight{};
            for (const auto& [y, height] : row)
                for (const auto& [x, width] : column)
                    weight[pixels.Data[static_cast<std::size_t>(y * pixels.W + x)]] += width * height;
            if (mask) {
                out.Data[i++] = weight[1] >= half - 1e-9 ? 1 : 0;
            } else {
                std::size_t best = 0;
                for (std::size_t value = 1; value < weight.size(); ++value)
                    if (weight[value] > weight[best] + 1e-9)
                        best = value;
                out.Data[i++] = static_cast<std::uint8_t>(best);
            }
        }
    return out;
}

// A picture drawn pixel by pixel, enlarged to the given scale: by Scale2x to
// twice the size (four times above scale 2), then each dot the enlarged dot
// under it. At scales 1, 2 and 4 that is exactly Scale2x applied 0, 1 or 2 times.
// Below scale 1 it is reduced instead.
TBytes Enlarge(const TBytes& pixels, double scale, bool clamped)
{
    CheckScale(scale);
    if (scale < 1)
        return Reduce(pixels, scale, !clamped);
    const int times = scale <= 1 ? 1 : scale <= 2 ? 2 : 4;
    TBytes large = pixels;
    for (int t = 1; t < times; t *= 2)
        large = Scale2x(large, clamped);
    const std::vector<TSource> columns = SourceOfDots(pixels.W, scale, times);
    const std::vector<TSource> rows = SourceOfDots(pixels.H, scale, times);
    const auto large1 = [&large](int x, int y) { return large.Data[static_cast<std::size_t>(y * large.W + x)]; };
    // A dot between two enlarged ones takes their colour where they agree and
    // the pixel's own where they do not; a dot in the middle both ways is the pixel.
    const auto sample = [&](TSource column, TSource row) -> std::uint8_t {
        const std::uint8_t own = pixels.Data[static_cast<std::size_t>(row.Pixel * pixels.W + column.Pixel)];
        const int x = column.Pixel * times + (column.Sub == Middle ? times / 2 - 1 : column.Sub);
        const int y = row.Pixel * times + (row.Sub == Middle ? times / 2 - 1 : row.Sub);
        const int x2 = column.Sub == Middle ? x + 1 : x;
        const int y2 = row.Sub == Middle ? y + 1 : y;
        if (times == 1 || (column.Sub == Middle && row.Sub == Middle))
            return own;
        const std::uint8_t first = large1(x, y);
        return large1(x2, y2) == first ? first : own;
    };
    TBytes out{static_cast<int>(columns.size()), static_cast<int>(rows.size()), {}};
    out.Data.resize(columns.size() * rows.size());
    std::size_t i = 0;
    for (const TSource row : rows)
        for (const TSource column : columns)
            out.Data[i++] = sample(column, row);
    return out;
}

} // namespace

void CheckScale(double scale)
{
    // Written so that a NaN fails too.
    if (!(scale >= MinScale && scale <= MaxScale))
        throw std::invalid_argument("the sheet is drawn at scales from " + std::to_string(MinScale) + " to " +
                                    std::to_string(MaxScale) + ", not " + std::to_string(scale));
}

TMask::TMask(int width, int height, double scale) : W(width), H(height), S(scale)
{
    CheckScale(scale);
    DW = DotEdge(scale, width);
    DH = DotEdge(scale, height);
    Bits.assign(static_cast<std::size_t>(DW * DH), 0);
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

TMask TMask::FromPaths(const std::vector<QPainterPath>& parts, int width, int height, bool mirrored, double scale)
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
    if (x < 0 || y < 0 || x >= DW || y >= DH)
        return false;
    return Bits[static_cast<std::size_t>(y * DW + x)] != 0;
}

void TMask::SetDot(int x, int y, bool ink)
{
    if (x < 0 || y < 0 || x >= DW || y >= DH)
        throw std::out_of_range("mask dot outside the mask");
    Bits[static_cast<std::size_t>(y * DW + x)] = ink ? 1 : 0;
}

TMask TMask::Enlarged(double scale) const
{
    CheckScale(scale);
    if (S != 1)
        throw std::logic_error("only a mask of scale 1 is enlarged");
    if (scale == 1)
        return *this;
    // Outside the mask there is no ink, so a shape's corners round off at its edge too.
    TBytes large = Enlarge({W, H, Bits}, scale, false);
    TMask mask(W, H, scale);
    mask.Bits = std::move(large.Data);
    return mask;
}

TMask TMask::Rotated() const
{
    TMask turned = *this;
    std::reverse(turned.Bits.begin(), turned.Bits.end());
    return turned;
}

TMask TMask::Mirrored() const
{
    TMask mirrored = *this;
    for (int y = 0; y < DH; ++y)
        for (int x = 0; x < DW / 2; ++x)
            mirrored.SetDot(DW - 1 - x, y, Dot(x, y));
    return mirrored;
}

TMask TMask::Outline() const
{
    // Every dot within a pixel's width of the shape (at least one dot), centre
    // to centre. At scale 1 these are the four neighbours, at scale 2 a ring two
    // dots thick with its corners rounded as the single pixels' are. The dot of
    // the shape nearest to any dot outside it lies on the shape's edge (one of
    // its four neighbours is not ink), so only those are spread.
    const double reach = std::max(1.0, S);
    const int span = static_cast<int>(reach);
    std::vector<std::pair<int, int>> near;
    for (int dy = -span; dy <= span; ++dy)
        for (int dx = -span; dx <= span; ++dx)
            if ((dx != 0 || dy != 0) && dx * dx + dy * dy <= reach * reach)
                near.emplace_back(dx, dy);
    TMask edge(W, H, S);
    for (int y = 0; y < DH; ++y)
        for (int x = 0; x < DW; ++x) {
            if (!Dot(x, y) || (Dot(x - 1, y) && Dot(x + 1, y) && Dot(x, y - 1) && Dot(x, y + 1)))
                continue;
            for (const auto& [dx, dy] : near) {
                const int nx = x + dx;
                const int ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < DW && ny < DH && !Dot(nx, ny))
                    edge.Bits[static_cast<std::size_t>(ny * DW + nx)] = 1;
            }
        }
    return edge;
}

TCanvas::TCanvas(int width, int height, double scale, std::optional<TInk> fill) : W(width), H(height), S(scale)
{
    CheckScale(scale);
    DW = DotEdge(scale, width);
    DH = DotEdge(scale, height);
    Dots.assign(static_cast<std::size_t>(DW * DH), fill ? static_cast<std::uint8_t>(*fill) : ClearDot);
}

std::size_t TCanvas::Index(int x, int y) const
{
    // A drawing that strays off its canvas is a layout mistake: stop rather than clip.
    if (x < 0 || y < 0 || x >= DW || y >= DH)
        throw std::out_of_range("dot " + std::to_string(x) + ", " + std::to_string(y) + " is off the " +
                                std::to_string(DW) + " x " + std::to_string(DH) + " canvas");
    return static_cast<std::size_t>(y * DW + x);
}

void TCanvas::CheckSameScale(double scale) const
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
    // Below scale 1 a pixel may cover no dot: a block keeps at least one.
    const int left = Edge(x);
    const int top = Edge(y);
    const int right = std::max(left + 1, Edge(x + width));
    const int bottom = std::max(top + 1, Edge(y + height));
    for (int row = top; row < bottom; ++row)
        for (int column = left; column < right; ++column)
            PutDot(column, row, ink);
}

void TCanvas::Line(int x0, int y0, int x1, int y1, TInk ink)
{
    // Walk dot by dot along the longer axis, from the first row (column) of the
    // start pixel to the last of the end pixel. Across it the line is round(S)
    // dots wide (at least one), centred on the straight course between the
    // centres of the end pixels and held at the ends beyond them. A halfway
    // course is rounded away from the start, as Bresenham's steps do, so scale 1
    // draws exactly Bresenham's line. Positions are kept doubled, in dots, so the
    // arithmetic is exact.
    const bool steep = std::abs(y1 - y0) > std::abs(x1 - x0);
    const int along0 = steep ? y0 : x0;
    const int along1 = steep ? y1 : x1;
    const int across0 = steep ? x0 : y0;
    const int across1 = steep ? x1 : y1;
    const int step = along1 < along0 ? -1 : 1;
    const int riseStep = across1 < across0 ? -1 : 1;
    const int thickness = std::max(1, static_cast<int>(std::lround(S)));

    // Twice the centre of a pixel, in dots.
    const auto centre2 = [this](int pixel) { return Edge(pixel) + Edge(pixel + 1); };
    const int length2 = std::abs(centre2(along1) - centre2(along0));
    const int rise2 = std::abs(centre2(across1) - centre2(across0));
    const int startAcross = static_cast<int>(std::lround((centre2(across0) - thickness) / 2.0));
    const auto lastDotOf = [this](int pixel) { return std::max(Edge(pixel), Edge(pixel + 1) - 1); };

    const int first = step < 0 ? lastDotOf(along0) : Edge(along0);
    const int last = step < 0 ? Edge(along1) : std::max(first, lastDotOf(along1));
    for (int dot = first;; dot += step) {
        // Twice the distance travelled from the start pixel's centre, in dots.
        const int travelled = std::clamp(((2 * dot + 1) - centre2(along0)) * step, 0, length2);
        const int shift = length2 == 0 ? 0 : (travelled * rise2 + length2) / (2 * length2);
        const int side = startAcross + riseStep * shift;
        for (int across = side; across < side + thickness; ++across) {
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

void TCanvas::StampAtDot(const TMask& mask, int x, int y, TInk ink)
{
    CheckSameScale(mask.Scale());
    for (int row = 0; row < mask.DotsHigh(); ++row)
        for (int column = 0; column < mask.DotsWide(); ++column)
            if (mask.Dot(column, row))
                PutDot(x + column, y + row, ink);
}

int TCanvas::CentredDot(int centre, int maskDots) const
{
    // Twice the centre of the pixel, less the mask's dots, halved. At a whole
    // scale this is the dot of the pixel a mask of odd size starts at.
    return static_cast<int>(std::lround((Edge(centre) + Edge(centre + 1) - maskDots) / 2.0));
}

void TCanvas::StampCentred(const TMask& mask, int cx, int cy, TInk ink)
{
    if (mask.Width() % 2 == 0 || mask.Height() % 2 == 0)
        throw std::invalid_argument("only a mask of odd size has a centre pixel");
    StampAtDot(mask, CentredDot(cx, mask.DotsWide()), CentredDot(cy, mask.DotsHigh()), ink);
}

void TCanvas::Blit(const TCanvas& layer, int x, int y)
{
    CheckSameScale(layer.S);
    const int left = Edge(x);
    const int top = Edge(y);
    for (int row = 0; row < layer.DH; ++row)
        for (int column = 0; column < layer.DW; ++column)
            if (const auto ink = layer.DotAt(column, row))
                PutDot(left + column, top + row, *ink);
}

TMask TCanvas::Coverage() const
{
    TMask covered(W, H, S);
    for (int y = 0; y < DH; ++y)
        for (int x = 0; x < DW; ++x)
            covered.SetDot(x, y, Dots[static_cast<std::size_t>(y * DW + x)] != ClearDot);
    return covered;
}

TCanvas TCanvas::Enlarged(double scale) const
{
    CheckScale(scale);
    if (S != 1)
        throw std::logic_error("only a canvas of scale 1 is enlarged");
    if (scale == 1)
        return *this;
    // Beyond the edge the picture is taken to go on as it is at the edge.
    TBytes large = Enlarge({W, H, Dots}, scale, true);
    TCanvas canvas(W, H, scale);
    canvas.Dots = std::move(large.Data);
    return canvas;
}

QImage InkImage(int width, int height, TInk fill)
{
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorCount(InkCount);
    for (int i = 0; i < InkCount; ++i)
        image.setColor(i, InkColours[static_cast<std::size_t>(i)]);
    image.fill(static_cast<uint>(fill));
    return image;
}

void TCanvas::CopyInto(QImage& image, int x, int y) const
{
    if (image.format() != QImage::Format_Indexed8 || x < 0 || y < 0 || x + DW > image.width() ||
        y + DH > image.height())
        throw std::logic_error("the canvas does not fit the picture");
    for (int row = 0; row < DH; ++row) {
        uchar* line = image.scanLine(y + row) + x;
        const std::uint8_t* dots = Dots.data() + static_cast<std::size_t>(row * DW);
        for (int column = 0; column < DW; ++column) {
            if (dots[column] == ClearDot)
                throw std::logic_error("the picture has a dot left clear");
            line[column] = dots[column];
        }
    }
}

QImage TCanvas::ToImage() const
{
    QImage image = InkImage(DW, DH, TInk::Paper);
    CopyInto(image, 0, 0);
    return image;
}
