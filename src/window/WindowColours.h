#pragma once
// The window's colours.

#include <QColor>

constexpr QColor clTeal{0, 128, 128};      // the table
constexpr QColor clAqua{0, 255, 255};      // the spot of an empty pile
constexpr QColor clOlive{128, 128, 0};     // behind the rules text
constexpr QColor clSilver{192, 192, 192};  // the time panel during a game
constexpr QColor clFuchsia{255, 0, 255};   // the time panel after a win
constexpr QColor clBtnFace{240, 240, 240}; // the window and its panels
