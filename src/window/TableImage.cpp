#include "TableImage.h"

#include "Card.h"

#include <QPaintEvent>
#include <QPainter>

#include <cstring>
#include <stdexcept>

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
    update(area);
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

void TTableImage::Stamp(const QImage& face, int x, int y)
{
    QImage& canvas = Canvas();
    const int scale = ScaleOf(canvas);
    const QRect target = QRect(QPoint(x, y), face.deviceIndependentSize().toSize()) & Designed;
    if (target.isEmpty())
        return;
    const QRect into = Scaled(target, scale);
    const QPoint from = into.topLeft() - QPoint(x, y) * scale;
    if (face.format() == QImage::Format_Indexed8 && ScaleOf(face) == scale && SharesPalette(face, canvas)) {
        // This runs on every idle tick: copy the rows straight across.
        for (int row = into.top(); row <= into.bottom(); ++row)
            std::memcpy(canvas.scanLine(row) + into.left(), face.constScanLine(row - into.top() + from.y()) + from.x(),
                        static_cast<std::size_t>(into.width()));
    } else {
        // Any other picture: drawn at the picture's scale, then colour by colour.
        const QImage drawn =
            face.scaled(face.deviceIndependentSize().toSize() * scale).convertToFormat(QImage::Format_RGB32);
        for (int row = into.top(); row <= into.bottom(); ++row) {
            const auto* line = reinterpret_cast<const QRgb*>(drawn.constScanLine(row - into.top() + from.y()));
            uchar* out = canvas.scanLine(row);
            for (int column = into.left(); column <= into.right(); ++column)
                out[column] = Index(line[column - into.left() + from.x()]);
        }
    }
    update(target);
}

void TTableImage::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // A screen between the picture's scales (say 1.5) gets it shrunk smoothly.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, devicePixelRatioF() != Image.devicePixelRatio());
    for (const QRect& area : event->region()) {
        const QRect pictured = Image.isNull() ? QRect() : area & Designed;
        // Only the part to paint is turned into colours: a tick repaints one
        // card's worth of the table, not all of it.
        if (!pictured.isEmpty())
            painter.drawImage(pictured, Image.copy(Scaled(pictured, ScaleOf(Image))));
        const QRegion bare = QRegion(area) - QRegion(pictured);
        for (const QRect& rect : bare)
            painter.fillRect(rect, palette().window());
    }
}
