#pragma once
// The 52 faces and the two cards of the sheet's last row.

#include "Canvas.h"

// The face of suit 0 .. 3 (clubs, diamonds, hearts, spades) and rank 1 .. 13,
// at the given scale.
TCanvas CardFace(int suit, int rank, int scale);
