#pragma once
// The back of the cards.

#include "Canvas.h"

// The back at the given scale.
TCanvas CardBack(double scale);
