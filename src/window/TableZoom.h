#pragma once
// How the designed table stands in a table area of any size, on a screen of
// any pixel ratio: at one uniform zoom, the largest at which the whole 960 x
// 644 table fits the area (never less than half size), centred in it. The game
// counts in table pixels throughout; only the screen side converts, and only
// through this: table pixels to the screen's device pixels for the pictures,
// and the pointer's position back to table pixels.
//
// Device pixels are counted from the table area's corner, taken at the whole
// device pixel nearest to it (a scrolled area may lie between two on a screen
// of ratio 1.5). A table position x stands at Margin().x() + round(x S) device
// pixels, S the zoom times the ratio; a card measures round(72 S) x round(96 S)
// device pixels wherever it lies. At zoom 1 on a screen of ratio 1 or 2 every
// device position is the table position times the ratio: the designed window.

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

class TTableZoom
{
public:
    static constexpr int TableWidth = 960;
    static constexpr int TableHeight = 644;
    // The least zoom: below it the table would be too small to play.
    static constexpr double MinZoom = 0.5;

    // The designed table on a plain screen: zoom 1, ratio 1, no margin.
    TTableZoom() = default;
    // For a table area of area logical pixels on a screen of the given ratio.
    TTableZoom(QSize area, double ratio);

    double Zoom() const { return Z; }
    double Ratio() const { return R; }
    // Device pixels a table pixel: the zoom times the ratio.
    double Scale() const { return Z * R; }
    // Zoom 1 on a screen that does not magnify between whole device pixels:
    // the table as designed, a device pixel a table pixel (or two).
    bool Designed() const;

    // The area in device pixels, and where the table's corner stands in it.
    QSize DeviceArea() const { return Area; }
    QPoint Margin() const { return Corner; }

    // A length of the table in device pixels: round(length S).
    int Dots(int length) const;
    // Where a table position stands.
    QPoint Device(QPoint table) const;
    // The device pixels a card whose corner stands at table position corner covers.
    QRect DeviceCard(QPoint corner) const;
    // A rectangle of the table by its edges: from its corner's device pixel
    // to the one its far corner would start.
    QRect DeviceEdges(const QRect& table) const;
    // The table position under a device position (which need not be whole).
    QPointF TableAt(QPointF device) const;
    // The table pixels that lie wholly inside a rectangle of device pixels.
    QRect TableInside(const QRect& device) const;

    // The smallest rectangle of logical pixels that holds a rectangle of
    // device pixels, for an area whose corner lies offset device pixels past
    // the whole device pixel it is counted from (-0.5 .. 0.5).
    QRect LogicalCover(const QRect& device, QPointF offset = {}) const;

    friend bool operator==(const TTableZoom&, const TTableZoom&) = default;

private:
    double Z = 1;
    double R = 1;
    QSize Area{TableWidth, TableHeight};
    QPoint Corner;
};
