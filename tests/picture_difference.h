#pragma once
// Where two pictures part, said in words, for tests that compare pictures
// pixel for pixel (alpha aside).

#include <QColor>
#include <QImage>

#include <string>

// The first pixel where a and b differ, with both colours, or an empty text
// when none does.
inline std::string FirstDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & RGB_MASK) != (b.pixel(x, y) & RGB_MASK))
                return "first difference at (" + std::to_string(x) + ", " + std::to_string(y) +
                       "): " + QColor(a.pixel(x, y)).name().toStdString() + " against " +
                       QColor(b.pixel(x, y)).name().toStdString();
    return {};
}
