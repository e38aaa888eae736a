#include "TableImage.h"

#include "Card.h"

#include <QBackingStore>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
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
// A picture of the whole table: its corner at the table's origin, as large as
// the designed table.
const QRect WholeTable(0, 0, TTableZoom::TableWidth, TTableZoom::TableHeight);

int Floor(double value)
{
    return static_cast<int>(std::floor(value + 1e-9));
}

int Ceil(double value)
{
    return static_cast<int>(std::ceil(value - 1e-9));
}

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
        Image = QImage(Zooming.DeviceArea(), QImage::Format_Indexed8);
        Image.setDevicePixelRatio(Zooming.Scale());
        Image.setColorTable(CardSheet().colorTable());
        Image.fill(Index(Ground));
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

void TTableImage::SetZoom(const TTableZoom& zoom)
{
    if (zoom == Zooming)
        return;
    Zooming = zoom;
    Renew();
}

void TTableImage::Renew()
{
    if (Image.isNull())
        return;
    // Made again at the new size, on the same ground; the palette stays, so
    // faces keep stamping byte for byte.
    const QList<QRgb> inks = Image.colorTable();
    Image = QImage(Zooming.DeviceArea(), QImage::Format_Indexed8);
    Image.setDevicePixelRatio(Zooming.Scale());
    Image.setColorTable(inks);
    Image.fill(Index(Ground));
    Changed.clear();
    update();
}

QRect TTableImage::Shown(const QRect& device) const
{
    // Where the ratio is not whole the widget's corner may lie between two
    // device pixels: a logical pixel more on each side covers that.
    const double ratio = Zooming.Ratio();
    const int slack = ratio == std::round(ratio) ? 0 : 1;
    const QPoint from(Floor(device.left() / ratio) - slack, Floor(device.top() / ratio) - slack);
    const QPoint to(Ceil((device.left() + device.width()) / ratio) + slack,
                    Ceil((device.top() + device.height()) / ratio) + slack);
    return {from, to - QPoint(1, 1)};
}

void TTableImage::Fill(const QRect& rect, const QColor& colour)
{
    QImage& canvas = Canvas();
    const uchar index = Index(colour.rgb());
    QRect into;
    if (rect.contains(WholeTable)) {
        Ground = colour.rgb() | 0xff000000;
        into = canvas.rect();
    } else {
        into = Zooming.DeviceEdges(rect) & canvas.rect();
    }
    if (into.isEmpty())
        return;
    for (int row = into.top(); row <= into.bottom(); ++row)
        std::memset(canvas.scanLine(row) + into.left(), index, static_cast<std::size_t>(into.width()));
    Repaint(into);
}

QImage TTableImage::InPictureInks(const QImage& face)
{
    const double scale = Zooming.Scale();
    if (face.format() == QImage::Format_Indexed8 && face.devicePixelRatio() == scale && SharesPalette(face, Image))
        return face;
    // Any other picture: drawn at the picture's scale, then colour by colour.
    const QSizeF size = face.deviceIndependentSize() * scale;
    const QImage drawn =
        face.scaled(static_cast<int>(std::lround(size.width())), static_cast<int>(std::lround(size.height())))
            .convertToFormat(QImage::Format_RGB32);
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

QRect TTableImage::StampRect(const QImage& face, int x, int y) const
{
    return {QPoint(Zooming.Dots(x), Zooming.Dots(y)), face.size()};
}

void TTableImage::Stamp(const QImage& face, int x, int y)
{
    QImage& canvas = Canvas();
    // This runs on every idle tick: copy the rows straight across.
    const QImage inks = InPictureInks(face);
    const QRect placed = StampRect(inks, x, y);
    const QRect into = placed & canvas.rect();
    if (into.isEmpty())
        return;
    const QPoint from = into.topLeft() - placed.topLeft();
    uchar* out = canvas.bits() + into.top() * canvas.bytesPerLine() + into.left();
    const uchar* in = inks.constBits() + from.y() * inks.bytesPerLine() + from.x();
    for (int row = 0; row < into.height(); ++row)
        std::memcpy(out + row * canvas.bytesPerLine(), in + row * inks.bytesPerLine(),
                    static_cast<std::size_t>(into.width()));
    Repaint(into);
}

void TTableImage::BeginBackwards(const QRect& reach)
{
    const QImage& canvas = Canvas();
    // On the designed table every stamp lands on whole table pixels, which are
    // then the units laid: a quarter of the bytes to keep on a screen of ratio 2.
    Unit = Zooming.Designed() ? static_cast<int>(Zooming.Ratio()) : 1;
    LaidWidth = canvas.width() / Unit;
    const int laidHeight = canvas.height() / Unit;
    Laid.assign(static_cast<std::size_t>(LaidWidth) * laidHeight, 1);
    const QRect device(
        QPoint(Zooming.Dots(reach.left()), Zooming.Dots(reach.top())),
        QPoint(Zooming.Dots(reach.left() + reach.width()) - 1, Zooming.Dots(reach.top() + reach.height()) - 1));
    Open =
        QRect(QPoint(Floor(static_cast<double>(device.left()) / Unit), Floor(static_cast<double>(device.top()) / Unit)),
              QPoint(Floor(static_cast<double>(device.right()) / Unit),
                     Floor(static_cast<double>(device.bottom()) / Unit))) &
        QRect(0, 0, LaidWidth, laidHeight);
    for (int row = Open.top(); row <= Open.bottom(); ++row)
        std::memset(Laid.data() + static_cast<std::size_t>(row) * LaidWidth + Open.left(), 0,
                    static_cast<std::size_t>(Open.width()));
    Uncovered = static_cast<std::int64_t>(Open.width()) * Open.height();
    LandedSinceFound = 0;
}

bool TTableImage::StampBehind(const QImage& face, int x, int y)
{
    if (Covered())
        return false;
    QImage& canvas = Canvas();
    const QImage inks = InPictureInks(face);
    const QRect placed = StampRect(inks, x, y);
    // In units: a face on the designed table covers whole ones.
    const QRect units(placed.topLeft() / Unit, placed.size() / Unit);
    // Most of a long run lands where later stamps lie already: told at a glance.
    const QRect target = units & Open;
    if (target.isEmpty())
        return false;
    bool landed = false;
    for (int row = target.top(); row <= target.bottom(); ++row) {
        std::uint8_t* laid = Laid.data() + static_cast<std::size_t>(row) * LaidWidth;
        int column = target.left();
        while (column <= target.right()) {
            if (laid[column] != 0) {
                ++column;
                continue;
            }
            // A run of units no later face holds: this face's.
            int end = column;
            while (end <= target.right() && laid[end] == 0)
                ++end;
            std::memset(laid + column, 1, static_cast<std::size_t>(end - column));
            Uncovered -= end - column;
            for (int dot = 0; dot < Unit; ++dot)
                std::memcpy(canvas.scanLine(row * Unit + dot) + column * Unit,
                            inks.constScanLine(row * Unit + dot - placed.top()) + column * Unit - placed.left(),
                            static_cast<std::size_t>((end - column) * Unit));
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
        const std::uint8_t* laid = Laid.data() + static_cast<std::size_t>(row) * LaidWidth;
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
    Repaint(Canvas().rect());
}

void TTableImage::Repaint(const QRect& part)
{
    Changed.push_back(Shown(part));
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
    const QRect& from = part;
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

bool TTableImage::PaintStraight(const QRegion& part, QPoint origin)
{
    // During a paint event the painter paints into the window's backing store:
    // when that is an image of 32-bit opaque colours at the screen's ratio, the
    // table's pixels lie in it where the table lies in the window.
    QPoint unused;
    const QPaintDevice* target = redirected(&unused);
    QBackingStore* store = window()->backingStore();
    if (target == nullptr || store == nullptr || target != store->paintDevice() ||
        target->devType() != QInternal::Image)
        return false;
    auto& screen = *static_cast<QImage*>(store->paintDevice());
    if ((screen.format() != QImage::Format_RGB32 && screen.format() != QImage::Format_ARGB32_Premultiplied) ||
        screen.devicePixelRatio() != Zooming.Ratio())
        return false;
    for (const QRect& rect : part)
        if (!screen.rect().contains(rect.translated(origin)))
            return false;
    // Written through the image's own pixels (no copy on write): the painter
    // paints into the same ones, and draws nothing meanwhile.
    auto* pixels = const_cast<uchar*>(std::as_const(screen).constBits());
    for (const QRect& rect : part) {
        const QPoint to = rect.topLeft() + origin;
        ToScreenColours(rect, pixels + to.y() * screen.bytesPerLine() + to.x() * 4, screen.bytesPerLine());
    }
    return true;
}

void TTableImage::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Painted in device pixels: the table's corner is taken at the whole device
    // pixel nearest to where the widget's corner lies, as the cards take it.
    const QTransform device = painter.deviceTransform();
    const QPointF corner(device.dx(), device.dy());
    const QPoint origin(static_cast<int>(std::round(corner.x())), static_cast<int>(std::round(corner.y())));
    const QPointF offset = corner - QPointF(origin);
    const double ratio = device.m11();
    QRegion region;
    for (const QRect& rect : event->region())
        region += QRect(QPoint(Floor(rect.left() * ratio + offset.x()), Floor(rect.top() * ratio + offset.y())),
                        QPoint(Ceil((rect.right() + 1) * ratio + offset.x()) - 1,
                               Ceil((rect.bottom() + 1) * ratio + offset.y()) - 1));
    painter.setWorldTransform(QTransform::fromTranslate(-corner.x(), -corner.y()) *
                              QTransform::fromScale(1 / device.m11(), 1 / device.m22()));
    const QRegion pictured = Image.isNull() ? QRegion() : region & Image.rect();
    // Only the parts to paint are turned into colours: a wake repaints the
    // faces it stamped, not the whole table. Straight into the screen's image
    // where it takes the picture's pixels one for one (a repaint of many small
    // parts costs least that way), else drawn part by part.
    if (!pictured.isEmpty() && !PaintStraight(pictured, origin)) {
        // Each part is drawn clipped to itself: clipped to a region of many,
        // Qt would spread the work over helper threads.
        for (const QRect& rect : pictured) {
            QImage shown(rect.size(), QImage::Format_RGB32);
            ToScreenColours(rect, shown.bits(), shown.bytesPerLine());
            const QRect at = rect.translated(origin);
            painter.setClipRect(at);
            painter.drawImage(at, shown);
        }
    }
    const QRegion bare = region - pictured;
    for (const QRect& rect : bare) {
        const QRect at = rect.translated(origin);
        painter.setClipRect(at);
        painter.fillRect(at, palette().window());
    }
}
