#pragma once
// The card sheet: 13 columns (Ace .. King) by 5 rows (clubs, diamonds, hearts,
// spades, then the back, a plain green card and blank cells), 72 x 96 a cell.

#include "Canvas.h"

constexpr int SheetColumns = 13;
constexpr int SheetRows = 5;

// The sheet at the given scale: 1 for the ordinary sheet, 2 for screens with
// twice as many pixels to the inch.
TCanvas DrawSheet(int scale);
