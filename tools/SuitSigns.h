#pragma once
// The four suit signs: their outlines, drawn from our own coordinates, and the
// signs at the sizes the faces use.

#include "Canvas.h"
#include "Palette.h"

#include <QPainterPath>

#include <vector>

// The sheet's suit order: its rows.
enum TSuit : int { Clubs, Diamonds, Hearts, Spades };
constexpr int SuitCount = 4;

// Black clubs and spades, red diamonds and hearts.
TInk SuitInk(int suit);

// The sign's outline in a box of 0..1 by 0..1, as one or more parts whose union is the sign.
std::vector<QPainterPath> SuitOutline(int suit);

// The sign filled into width x height pixels at the given scale, exactly
// symmetric left to right.
TMask SuitSign(int suit, int width, int height, double scale);

// The pip of the number cards.
TMask PipSign(int suit, double scale);

// The small sign under the rank in the corners, drawn pixel by pixel: at this
// size a sampled outline loses the shape. The larger ones are that drawing
// enlarged, so every size shows the same sign.
TMask IndexSuitSign(int suit, double scale);
