#include "TableImage.h"

#include "Card.h"

#include <QBackingStore>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <utility>

TTableImage::TTableImage(QWidget* parent) : QWidget(parent)
{
    // paintEvent covers every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Clicking the table leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

namespace
{
int ScaleOf(const QImage& image)
{
    return static_cast<int>(image.devicePixelRatio());
}

QRect Scaled(const QRect& rect, int scale)
{
    return {rect.topLeft() * scale, rect.size() * scale};
}

const QRect Designed(0, 0, TTableImage::PictureWidth, TTableImage::PictureHeight);

// The union of rectangles as a region, made in one sweep down them: bands
// between their top and bottom edges, in each the runs of columns they cover.
// Adding them to a region one at a time would make the region anew each time,
// and a wake stamps a few dozen faces.
QRegion UnionOf(const std::vector<QRect>& rects)
{
    std::vector<int> edges;
    for (const QRect& rect : rects)
        if (!rect.isEmpty())
            edges.insert(edges.end(), {rect.top(), rect.bottom() + 1});
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    std::vector<QRect> banded;
    std::vector<std::pair<int, int>> runs;     // a band's columns: [left, right + 1), merged
    std::vector<std::pair<int, int>> previous; // the band above's
    for (std::size_t band = 0; band + 1 < edges.size(); ++band) {
        const int top = edges[band];
        const int bottom = edges[band + 1];
        runs.clear();
        for (const QRect& rect : rects)
            if (!rect.isEmpty() && rect.top() <= top && rect.bottom() >= top)
                runs.emplace_back(rect.left(), rect.right() + 1);
        std::sort(runs.begin(), runs.end());
        std::size_t merged = 0;
        for (std::size_t i = 1; i < runs.size(); ++i) {
            if (runs[i].first <= runs[merged].second)
                runs[merged].second = std::max(runs[merged].second, runs[i].second);
            else
                runs[++merged] = runs[i];
        }
        runs.resize(runs.empty() ? 0 : merged + 1);
        if (!runs.empty() && runs == previous) {
            // The same columns as the band just above: that band grows down.
            for (auto rect = banded.end() - static_cast<std::ptrdiff_t>(runs.size()); rect != banded.end(); ++rect)
                rect->setBottom(bottom - 1);
        } else {
            for (const auto& [left, right] : runs)
                banded.emplace_back(left, top, right - left, bottom - top);
        }
        previous.swap(runs);
    }
    QRegion region;
    if (!banded.empty())
        region.setRects(banded.data(), static_cast<int>(banded.size()));
    return region;
}

// True when every colour of the face's palette has the same index in the picture's.
bool SharesPalette(const QImage& face, const QImage& picture)
{
    const QList<QRgb> inks = face.colorTable();
    const QList<QRgb> table = picture.colorTable();
    return inks.size() <= table.size() && std::equal(inks.begin(), inks.end(), table.begin());
}
} // namespace

QImage& TTableImage::Canvas()
{
    if (Image.isNull()) {
        const int scale = SheetScaleFor(devicePixelRatioF());
        Image = QImage(PictureWidth * scale, PictureHeight * scale, QImage::Format_Indexed8);
        Image.setDevicePixelRatio(scale);
        Image.setColorTable(CardSheet(scale).colorTable());
        Image.fill(Index(qRgb(255, 255, 255)));
    }
    return Image;
}

uchar TTableImage::Index(QRgb colour)
{
    colour |= 0xff000000;
    const int found = static_cast<int>(Image.colorTable().indexOf(colour));
    if (found >= 0)
        return static_cast<uchar>(found);
    if (Image.colorCount() == 256)
        throw std::length_error("the table picture has no room for another colour");
    Image.setColorCount(Image.colorCount() + 1);
    Image.setColor(Image.colorCount() - 1, colour);
    return static_cast<uchar>(Image.colorCount() - 1);
}

void TTableImage::Fill(const QRect& rect, const QColor& colour)
{
    QImage& canvas = Canvas();
    const QRect area = rect & Designed;
    if (area.isEmpty())
        return;
    const uchar index = Index(colour.rgb());
    const QRect into = Scaled(area, ScaleOf(canvas));
    for (int row = into.top(); row <= into.bottom(); ++row)
        std::memset(canvas.scanLine(row) + into.left(), index, static_cast<std::size_t>(into.width()));
    Repaint(area);
}

void TTableImage::MatchScreen()
{
    const int scale = SheetScaleFor(devicePixelRatioF());
    if (Image.isNull() || ScaleOf(Image) == scale)
        return;
    // Everything on the picture lies on whole table pixels, so taking every
    // table pixel's top-left dot keeps it exactly.
    const int before = ScaleOf(Image);
    QImage scaled(PictureWidth * scale, PictureHeight * scale, QImage::Format_Indexed8);
    scaled.setColorTable(Image.colorTable());
    scaled.setDevicePixelRatio(scale);
    for (int y = 0; y < scaled.height(); ++y) {
        const uchar* from = Image.constScanLine(y / scale * before);
        uchar* to = scaled.scanLine(y);
        for (int x = 0; x < scaled.width(); ++x)
            to[x] = from[x / scale * before];
    }
    // The sheet's palette leads both pictures' palettes alike, so faces of
    // the new scale stamp straight on.
    Image = scaled;
    update();
}

QImage TTableImage::InPictureInks(const QImage& face)
{
    const int scale = ScaleOf(Image);
    if (face.format() == QImage::Format_Indexed8 && ScaleOf(face) == scale && SharesPalette(face, Image))
        return face;
    // Any other picture: drawn at the picture's scale, then colour by colour.
    const QImage drawn =
        face.scaled(face.deviceIndependentSize().toSize() * scale).convertToFormat(QImage::Format_RGB32);
    QImage inks(drawn.size(), QImage::Format_Indexed8);
    for (int row = 0; row < drawn.height(); ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(drawn.constScanLine(row));
        uchar* out = inks.scanLine(row);
        for (int column = 0; column < drawn.width(); ++column)
            out[column] = Index(line[column]);
    }
    inks.setColorTable(Image.colorTable());
    inks.setDevicePixelRatio(scale);
    return inks;
}

void TTableImage::Stamp(const QImage& face, int x, int y)
{
    QImage& canvas = Canvas();
    const int scale = ScaleOf(canvas);
    const QRect target = QRect(QPoint(x, y), face.deviceIndependentSize().toSize()) & Designed;
    if (target.isEmpty())
        return;
    // This runs on every idle tick: copy the rows straight across.
    const QImage inks = InPictureInks(face);
    const QRect into = Scaled(target, scale);
    const QPoint from = into.topLeft() - QPoint(x, y) * scale;
    uchar* out = canvas.bits() + into.top() * canvas.bytesPerLine() + into.left();
    const uchar* in = inks.constBits() + from.y() * inks.bytesPerLine() + from.x();
    for (int row = 0; row < into.height(); ++row)
        std::memcpy(out + row * canvas.bytesPerLine(), in + row * inks.bytesPerLine(),
                    static_cast<std::size_t>(into.width()));
    Repaint(target);
}

void TTableImage::BeginBackwards(const QRect& reach)
{
    Canvas();
    Laid.assign(static_cast<std::size_t>(PictureWidth) * PictureHeight, 1);
    Open = reach & Designed;
    for (int row = Open.top(); row <= Open.bottom(); ++row)
        std::memset(Laid.data() + static_cast<std::size_t>(row) * PictureWidth + Open.left(), 0,
                    static_cast<std::size_t>(Open.width()));
    Uncovered = static_cast<std::int64_t>(Open.width()) * Open.height();
    LandedSinceFound = 0;
}

bool TTableImage::StampBehind(const QImage& face, int x, int y)
{
    // Most of a long run lands where later stamps lie already: told at a glance.
    const QRect target = QRect(QPoint(x, y), face.deviceIndependentSize().toSize()) & Open;
    if (target.isEmpty() || Covered())
        return false;
    QImage& canvas = Canvas();
    const int scale = ScaleOf(canvas);
    const QImage inks = InPictureInks(face);
    bool landed = false;
    for (int row = target.top(); row <= target.bottom(); ++row) {
        std::uint8_t* laid = Laid.data() + static_cast<std::size_t>(row) * PictureWidth;
        int column = target.left();
        while (column <= target.right()) {
            if (laid[column] != 0) {
                ++column;
                continue;
            }
            // A run of table pixels no later face holds: this face's.
            int end = column;
            while (end <= target.right() && laid[end] == 0)
                ++end;
            std::memset(laid + column, 1, static_cast<std::size_t>(end - column));
            Uncovered -= end - column;
            for (int dot = 0; dot < scale; ++dot)
                std::memcpy(canvas.scanLine(row * scale + dot) + column * scale,
                            inks.constScanLine((row - y) * scale + dot) + (column - x) * scale,
                            static_cast<std::size_t>((end - column) * scale));
            landed = true;
            column = end;
        }
    }
    if (landed && ++LandedSinceFound == 256)
        FindOpen();
    return landed;
}

void TTableImage::FindOpen()
{
    LandedSinceFound = 0;
    QRect open;
    for (int row = Open.top(); row <= Open.bottom(); ++row) {
        const std::uint8_t* laid = Laid.data() + static_cast<std::size_t>(row) * PictureWidth;
        const auto* first = static_cast<const std::uint8_t*>(std::memchr(laid + Open.left(), 0, Open.width()));
        if (first == nullptr)
            continue;
        int last = Open.right();
        while (laid[last] != 0)
            --last;
        open |= QRect(QPoint(static_cast<int>(first - laid), row), QPoint(last, row));
    }
    Open = open;
}

void TTableImage::EndBackwards()
{
    Laid.clear();
    Laid.shrink_to_fit();
    Uncovered = -1;
    Repaint(Designed);
}

void TTableImage::Repaint(const QRect& part)
{
    Changed.push_back(part);
    if (Holding == 0)
        RepaintChanged();
}

void TTableImage::RepaintChanged()
{
    QRegion changed = UnionOf(Changed);
    Changed.clear();
    changed -= CoveredPart();
    if (!changed.isEmpty())
        update(changed);
}

QRect TTableImage::CoveredPart()
{
    if (Cover == nullptr || !Cover->isVisible())
        return {};
    if (Cover->size() != CoverProbed || Cover->devicePixelRatioF() != CoverProbedScale) {
        // Drawn over nothing at the screen's scale, does it leave any pixel not
        // quite opaque (a style's rounded or shaded frame)?
        const qreal scale = Cover->devicePixelRatioF();
        QImage probe((QSizeF(Cover->size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        probe.setDevicePixelRatio(scale);
        probe.fill(Qt::transparent);
        Cover->render(&probe, QPoint(), QRegion(), QWidget::DrawChildren);
        CoverOpaque = true;
        for (int y = 0; y < probe.height() && CoverOpaque; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(probe.constScanLine(y));
            CoverOpaque = std::all_of(line, line + probe.width(), [](QRgb pixel) { return qAlpha(pixel) == 255; });
        }
        CoverProbed = Cover->size();
        CoverProbedScale = scale;
    }
    const QRect hiding = CoverOpaque ? Cover->rect() : Cover->contentsRect();
    return {mapFrom(window(), Cover->mapTo(window(), hiding.topLeft())), hiding.size()};
}

void TTableImage::ReleaseRepaints()
{
    if (--Holding == 0)
        RepaintChanged();
}

void TTableImage::ToScreenColours(const QRect& part, uchar* out, qsizetype outLine) const
{
    const int scale = ScaleOf(Image);
    const QRect from = Scaled(part, scale);
    std::array<QRgb, 256> colours{};
    const QList<QRgb> inks = Image.colorTable();
    for (qsizetype i = 0; i < inks.size() && i < 256; ++i)
        colours[static_cast<std::size_t>(i)] = inks[i] | 0xff000000;
    const uchar* top = Image.constBits() + from.top() * Image.bytesPerLine() + from.left();
    for (int row = 0; row < from.height(); ++row) {
        const uchar* in = top + row * Image.bytesPerLine();
        auto* line = reinterpret_cast<QRgb*>(out + row * outLine);
        // Four pixels a read: this runs for every pixel repainted.
        constexpr bool little = std::endian::native == std::endian::little;
        constexpr int first = little ? 0 : 24, second = little ? 8 : 16, third = little ? 16 : 8,
                      fourth = little ? 24 : 0;
        int column = 0;
        for (; column + 4 <= from.width(); column += 4) {
            std::uint32_t four;
            std::memcpy(&four, in + column, sizeof four);
            line[column] = colours[(four >> first) & 0xff];
            line[column + 1] = colours[(four >> second) & 0xff];
            line[column + 2] = colours[(four >> third) & 0xff];
            line[column + 3] = colours[(four >> fourth) & 0xff];
        }
        for (; column < from.width(); ++column)
            line[column] = colours[in[column]];
    }
}

bool TTableImage::PaintStraight(const QRegion& part)
{
    // During a paint event the painter paints into the window's backing store:
    // when that is an image of 32-bit opaque colours at the picture's scale,
    // the table's pixels lie in it where the table lies in the window.
    QPoint unused;
    const QPaintDevice* target = redirected(&unused);
    QBackingStore* store = window()->backingStore();
    if (target == nullptr || store == nullptr || target != store->paintDevice() ||
        target->devType() != QInternal::Image)
        return false;
    auto& screen = *static_cast<QImage*>(store->paintDevice());
    const int scale = ScaleOf(Image);
    if ((screen.format() != QImage::Format_RGB32 && screen.format() != QImage::Format_ARGB32_Premultiplied) ||
        screen.devicePixelRatio() != scale)
        return false;
    const QPoint at = mapTo(window(), QPoint()) * scale;
    for (const QRect& rect : part)
        if (!screen.rect().contains(Scaled(rect, scale).translated(at)))
            return false;
    // Written through the image's own pixels (no copy on write): the painter
    // paints into the same ones, and draws nothing meanwhile.
    auto* pixels = const_cast<uchar*>(std::as_const(screen).constBits());
    for (const QRect& rect : part) {
        const QPoint to = Scaled(rect, scale).topLeft() + at;
        ToScreenColours(rect, pixels + to.y() * screen.bytesPerLine() + to.x() * 4, screen.bytesPerLine());
    }
    return true;
}

void TTableImage::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRegion pictured = Image.isNull() ? QRegion() : event->region() & Designed;
    // Only the parts to paint are turned into colours: a wake repaints the
    // faces it stamped, not the whole table. Straight into the screen's image
    // where it takes the picture's pixels one for one (a repaint of many small
    // parts costs least that way), else drawn part by part.
    if (!pictured.isEmpty() && !PaintStraight(pictured)) {
        // A screen between the picture's scales (say 1.5) gets it shrunk
        // smoothly. Each part is drawn clipped to itself: clipped to a region
        // of many, Qt would spread the work over helper threads.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, devicePixelRatioF() != Image.devicePixelRatio());
        const int scale = ScaleOf(Image);
        for (const QRect& rect : pictured) {
            QImage shown(rect.size() * scale, QImage::Format_RGB32);
            shown.setDevicePixelRatio(scale);
            ToScreenColours(rect, shown.bits(), shown.bytesPerLine());
            painter.setClipRect(rect);
            painter.drawImage(rect.topLeft(), shown);
        }
    }
    const QRegion bare = event->region() - pictured;
    for (const QRect& rect : bare) {
        painter.setClipRect(rect);
        painter.fillRect(rect, palette().window());
    }
}
