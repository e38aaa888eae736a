#pragma once
// The 52 faces of the sheet's first four rows (its last row, the back and
// the plain card, is CardBack.h's).

#include "Canvas.h"

// The face of suit 0 .. 3 (clubs, diamonds, hearts, spades) and rank 1 .. 13,
// at the given scale.
TCanvas CardFace(int suit, int rank, double scale);
