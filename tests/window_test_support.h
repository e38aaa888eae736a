#pragma once
// What the window's test programs share: readable failure output for the values
// they compare, the designed table's pile anchors and a clock moved by hand.

#include "Table.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <chrono>
#include <ostream>
#include <string>

inline void PrintTo(const QColor& colour, std::ostream* out)
{
    *out << "rgb(" << colour.red() << ", " << colour.green() << ", " << colour.blue() << ")";
}
inline void PrintTo(const QPoint& point, std::ostream* out)
{
    *out << "(" << point.x() << ", " << point.y() << ")";
}
inline void PrintTo(const QSize& size, std::ostream* out)
{
    *out << size.width() << " x " << size.height();
}
inline void PrintTo(const QRect& rect, std::ostream* out)
{
    *out << "(" << rect.x() << ", " << rect.y() << ") " << rect.width() << " x " << rect.height();
}
inline void PrintTo(const TPlace& place, std::ostream* out)
{
    *out << "pile " << int{place.Pile} << " position " << int{place.Pos};
}

namespace window_test
{

// The twenty pile anchors of the designed table, pile 1 first.
inline const std::array<QPoint, 21> Anchor{{
    {},         {626, 40},  {710, 40}, {794, 40},  {878, 40},  {626, 330}, {710, 330},
    {794, 330}, {878, 330}, {385, 63}, {477, 155}, {510, 280}, {477, 405}, {385, 497},
    {260, 530}, {135, 497}, {43, 405}, {10, 280},  {43, 155},  {135, 63},  {260, 30},
}};

inline std::string Text(const QString& text)
{
    return text.toStdString();
}

// A clock the tests move by hand.
struct TManualClock {
    std::chrono::steady_clock::time_point Now{std::chrono::hours(1000)};
};

} // namespace window_test
