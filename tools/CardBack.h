#pragma once
// The back of the cards.

#include "Canvas.h"

TCanvas CardBack();
