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

// The dots of the card proper (columns 0 .. CardRight, rows 0 .. CardBottom) at
// a scale: as many as those pixels cover, but always leaving the cell's last dot
// column and row to the paper (below scale 1 the cell's last pixel may cover no dot).
struct TCardDots {
    int Wide;
    int High;
};
TCardDots CardDots(double scale);

// A blank card: paper outside its rounded corners and in the cell's last row
// and column, a thin dark edge, and inside filled with `inside`. The edge and its
// corners are pixel work, so from scale 1 up the larger card is the small one
// enlarged; below it the edge is one dot, sampled round the rounded outline.
TCanvas BlankCard(TInk inside, double scale);

// Stamps mask with its top-left corner at (x, y), and again turned half a
// circle at the matching place of the card's lower half: the card proper's
// dots turned about their centre, so the card reads the same either way up at
// every scale.
void StampTwice(TCanvas& card, const TMask& mask, int x, int y, TInk ink);
// Stamps mask turned half a circle where the turned card puts a mask whose
// top-left dot is at dot (x, y).
void StampTurned(TCanvas& card, const TMask& mask, int x, int y, TInk ink);
