#include "TableImage.h"

#include "Card.h"

#include <QPaintEvent>
#include <QPainter>

#include <cstring>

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
} // namespace

QImage& TTableImage::Canvas()
{
    if (Image.isNull()) {
        const int scale = SheetScaleFor(devicePixelRatioF());
        Image = QImage(PictureWidth * scale, PictureHeight * scale, QImage::Format_RGB32);
        Image.setDevicePixelRatio(scale);
        Image.fill(Qt::white);
    }
    return Image;
}

void TTableImage::MatchScreen()
{
    if (Image.isNull() || ScaleOf(Image) == SheetScaleFor(devicePixelRatioF()))
        return;
    const QImage before = Image;
    Image = QImage();
    QPainter painter(&Canvas());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, PictureWidth, PictureHeight), before);
    painter.end();
    update();
}

void TTableImage::Stamp(const QImage& face, int x, int y)
{
    QImage& canvas = Canvas();
    const int scale = ScaleOf(canvas);
    const QRect target =
        QRect(QPoint(x, y), face.deviceIndependentSize().toSize()) & QRect(0, 0, PictureWidth, PictureHeight);
    if (target.isEmpty())
        return;
    if (face.format() == canvas.format() && ScaleOf(face) == scale) {
        // This runs on every idle tick: copy the rows straight across.
        const QRect into = Scaled(target, scale);
        const QPoint from = into.topLeft() - QPoint(x, y) * scale;
        const int pixel = canvas.depth() / 8;
        const int bytes = into.width() * pixel;
        for (int row = into.top(); row <= into.bottom(); ++row)
            std::memcpy(canvas.scanLine(row) + into.left() * pixel,
                        face.constScanLine(row - into.top() + from.y()) + from.x() * pixel, bytes);
    } else {
        QPainter painter(&canvas);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QPoint(x, y), face);
    }
    update(target);
}

void TTableImage::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    const QRect pictured =
        Image.isNull() ? QRect() : area & QRect(QPoint(0, 0), Image.deviceIndependentSize().toSize());
    // A screen between the picture's scales (say 1.5) gets it shrunk smoothly.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, devicePixelRatioF() != Image.devicePixelRatio());
    if (!pictured.isEmpty())
        painter.drawImage(pictured, Image, Scaled(pictured, ScaleOf(Image)));
    const QRegion bare = QRegion(area) - QRegion(pictured);
    for (const QRect& rect : bare)
        painter.fillRect(rect, palette().window());
}
