#pragma once
// The standard places of the pips on the number cards 2 .. 10.

#include <vector>

// A pip's centre on the card. Pips below the card's middle row are printed
// upside down, as on real cards.
struct TPipPlace {
    int X;
    int Y;
};

// The pips of a number card, rank 2 .. 10.
const std::vector<TPipPlace>& PipLayout(int rank);
