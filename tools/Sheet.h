#pragma once
// The card sheet: 13 columns (Ace .. King) by 5 rows (clubs, diamonds, hearts,
// spades, then the back, a plain green card and blank cells), 72 x 96 pixels a
// cell in the ordinary sheet, drawn at any scale from the same drawing.

#include "Canvas.h"

#include <QImage>

constexpr int SheetColumns = 13;
constexpr int SheetRows = 5;

// The sheet at any scale from MinSheetScale to MaxSheetScale, as an indexed picture in the sixteen
// inks (Format_Indexed8, 16-entry colour table in ink order, device pixel ratio left at 1):
// 13 x 5 cells, each round(72 scale) x round(96 scale) dots. Thread-safe.
constexpr double MinSheetScale = MinScale;
constexpr double MaxSheetScale = MaxScale;
QImage SheetImage(double scale);
// The dots that `pixels` pixels of the 1x design take at this scale: std::lround(pixels * scale).
int DotsAt(double scale, int pixels);
