#include "TableImage.h"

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

QImage& TTableImage::Canvas()
{
    if (Image.isNull()) {
        Image = QImage(PictureWidth, PictureHeight, QImage::Format_RGB32);
        Image.fill(Qt::white);
    }
    return Image;
}

void TTableImage::Stamp(const QImage& face, int x, int y)
{
    QImage& canvas = Canvas();
    const QRect target = QRect(x, y, face.width(), face.height()) & canvas.rect();
    if (target.isEmpty())
        return;
    if (face.format() == canvas.format()) {
        // This runs on every idle tick: copy the rows straight across.
        const int pixel = canvas.depth() / 8;
        const int bytes = target.width() * pixel;
        for (int row = target.top(); row <= target.bottom(); ++row)
            std::memcpy(canvas.scanLine(row) + target.left() * pixel,
                        face.constScanLine(row - y) + (target.left() - x) * pixel, bytes);
    } else {
        QPainter painter(&canvas);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(x, y, face);
    }
    update(target);
}

void TTableImage::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    const QRect pictured = area & Image.rect();
    if (!pictured.isEmpty())
        painter.drawImage(pictured.topLeft(), Image, pictured);
    const QRegion bare = QRegion(area) - QRegion(pictured);
    for (const QRect& rect : bare)
        painter.fillRect(rect, palette().window());
}
