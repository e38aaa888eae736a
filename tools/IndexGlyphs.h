#pragma once
// The rank letters and numbers of the corner index (A, 2 .. 10, J, Q, K), drawn
// pixel by pixel so the faces do not depend on any installed font.

#include "Canvas.h"

// The glyph of rank 1 (Ace) .. 13 (King): ten pixels high, seven wide (ten for
// "10"), at the given scale.
TMask RankGlyph(int rank, double scale);
