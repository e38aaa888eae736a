#pragma once
// The court cards: Jack, Queen and King, each a framed double-headed figure.

#include "Canvas.h"

// Draws the court figure of suit and rank 11 .. 13 onto a card that already has
// its edge and corner index.
void DrawCourt(TCanvas& card, int suit, int rank);
