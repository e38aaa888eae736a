#pragma once
// Where things go on a card. A sheet cell is 72 x 96 pixels; the card itself
// fills columns 0 .. 70 and rows 0 .. 94, and the cell's last column and row stay
// paper, so the bottom-left pixel of every face is the face's white (the game
// takes its see-through colour from there). The corner index and the court
// figures repeat turned half a circle about the centre (35, 47), and pips below
// the middle row stand upside down, so a card reads the same either way up.

#include "Canvas.h"

constexpr int CellWidth = 72;
constexpr int CellHeight = 96;
constexpr int CardRight = 70;  // last column of the card proper
constexpr int CardBottom = 94; // last row of the card proper
constexpr int CentreX = CardRight / 2;
constexpr int CentreY = CardBottom / 2;

// A blank card: paper outside its rounded corners and in the cell's last row
// and column, a thin dark edge, and inside filled with `inside`. The edge and its
// corners are pixel work, so the larger card is the small one enlarged.
TCanvas BlankCard(TInk inside, int scale);

// Stamps mask with its top-left corner at (x, y), and again turned half a
// circle at the matching place of the card's lower half.
void StampTwice(TCanvas& card, const TMask& mask, int x, int y, TInk ink);
