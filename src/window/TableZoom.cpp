#include "TableZoom.h"

#include <algorithm>
#include <cmath>

namespace
{
int Round(double value)
{
    return static_cast<int>(std::lround(value));
}
} // namespace

TTableZoom::TTableZoom(QSize area, double ratio) : R(ratio > 0 ? ratio : 1)
{
    const double fit =
        std::min(static_cast<double>(area.width()) / TableWidth, static_cast<double>(area.height()) / TableHeight);
    Z = std::max(MinZoom, fit);
    // The area's device pixels: a part of one at its far edge still shows.
    Area = QSize(static_cast<int>(std::ceil(area.width() * R - 1e-9)),
                 static_cast<int>(std::ceil(area.height() * R - 1e-9)));
    // Centred, the odd pixel of the margin going right and down; a table
    // larger than the area (smaller than half size) keeps its corner.
    Corner = QPoint(std::max(0, (Area.width() - Dots(TableWidth)) / 2),
                    std::max(0, (Area.height() - Dots(TableHeight)) / 2));
}

bool TTableZoom::Designed() const
{
    return Z == 1 && R == std::round(R);
}

int TTableZoom::Dots(int length) const
{
    return Round(length * Scale());
}

QPoint TTableZoom::Device(QPoint table) const
{
    return Corner + QPoint(Dots(table.x()), Dots(table.y()));
}

QRect TTableZoom::DeviceCard(QPoint corner) const
{
    return {Device(corner), QSize(Dots(72), Dots(96))};
}

QRect TTableZoom::DeviceEdges(const QRect& table) const
{
    const QPoint from = Device(table.topLeft());
    const QPoint to = Device(table.topLeft() + QPoint(table.width(), table.height()));
    return {from, to - QPoint(1, 1)};
}

QPointF TTableZoom::TableAt(QPointF device) const
{
    return (device - QPointF(Corner)) / Scale();
}

QRect TTableZoom::TableInside(const QRect& device) const
{
    // The first table pixel that starts at or after the rectangle's left edge,
    // up to the last that ends at or before its right edge.
    const QPointF from = TableAt(QPointF(device.topLeft()));
    const QPointF to = TableAt(QPointF(device.topLeft() + QPoint(device.width(), device.height())));
    const QPoint first(static_cast<int>(std::ceil(from.x() - 1e-9)), static_cast<int>(std::ceil(from.y() - 1e-9)));
    const QPoint end(static_cast<int>(std::floor(to.x() + 1e-9)), static_cast<int>(std::floor(to.y() + 1e-9)));
    return {first, end - QPoint(1, 1)};
}

QRect TTableZoom::LogicalCover(const QRect& device, QPointF offset) const
{
    // Logical pixel l of the area spans device pixels offset + l R up to
    // offset + (l + 1) R.
    const double left = (device.left() - offset.x()) / R;
    const double top = (device.top() - offset.y()) / R;
    const double right = (device.left() + device.width() - offset.x()) / R;
    const double bottom = (device.top() + device.height() - offset.y()) / R;
    const QPoint from(static_cast<int>(std::floor(left + 1e-9)), static_cast<int>(std::floor(top + 1e-9)));
    const QPoint to(static_cast<int>(std::ceil(right - 1e-9)), static_cast<int>(std::ceil(bottom - 1e-9)));
    return {from, to - QPoint(1, 1)};
}
