#pragma once
// The designed table's facts, written out once for every test program: where
// the twenty piles stand, where each card of a pile lies, the first deal from
// the sorted deck, and a game won from that deal. They are literal tables on
// purpose: a test that worked them out with the game's own formulas could not
// catch a fault in those formulas.
//
// Plain C++, without Qt or the game's headers, so that every test can use it,
// the one that drives the real program from outside too.

#include <array>
#include <utility>
#include <vector>

namespace designed
{

// A point of the table, in the table's own pixels (origin top-left, y down).
struct TSpot {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TSpot&, const TSpot&) = default;
};

// The table picture the game is designed for.
constexpr int TableWidth = 960;
constexpr int TableHeight = 644;

// Each pile's anchor, where the top-left corner of its bottom card lies:
// piles 1..4 the upper row of the tableau, 5..8 the lower row, 9..20 the dial
// from one o'clock round to twelve. [0] is no pile.
inline constexpr std::array<TSpot, 21> Anchors{{
    {},         {626, 40},  {710, 40}, {794, 40},  {878, 40},  {626, 330}, {710, 330},
    {794, 330}, {878, 330}, {385, 63}, {477, 155}, {510, 280}, {477, 405}, {385, 497},
    {260, 530}, {135, 497}, {43, 405}, {10, 280},  {43, 155},  {135, 63},  {260, 30},
}};

// The top edge of the k-th card of a tableau pile (k = 1 at the bottom, up to
// the 17 a pile can hold), in the upper and in the lower row. [0] is no card.
inline constexpr std::array<int, 18> UpperRowTops{
    {0, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240, 260, 280, 300, 320, 340, 360}};
inline constexpr std::array<int, 18> LowerRowTops{
    {0, 330, 350, 370, 390, 410, 430, 450, 470, 490, 510, 530, 550, 570, 590, 610, 630, 650}};

// Where the k-th card of pile p lies: down its fan on the tableau, on the
// anchor on the dial, where cards lie stacked.
constexpr TSpot Spot(int p, int k)
{
    if (p > 8)
        return Anchors.at(p);
    return {Anchors.at(p).X, (p <= 4 ? UpperRowTops : LowerRowTops).at(k)};
}

// A card of the first deal: its name ("9H" the 9 of hearts, "TC" the 10 of
// clubs) and the slot of the deck that carries it.
struct TDealt {
    const char* Name;
    int Slot;
};

// The first deal from the sorted deck, each pile bottom to top. The dial's
// piles hold the card each hour starts with, in this deal and in every other.
inline const std::array<std::vector<TDealt>, 21> FirstDeal{{
    {},
    {{"AC", 0}, {"9C", 8}, {"4D", 16}, {"QD", 24}, {"7H", 32}},
    {{"2S", 1}, {"TS", 9}, {"5D", 17}, {"KD", 25}, {"3S", 33}},
    {{"3C", 2}, {"JC", 10}, {"6D", 18}, {"AH", 26}, {"9H", 34}},
    {{"4C", 3}, {"QC", 11}, {"4S", 19}, {"2H", 27}, {"TH", 35}},
    {{"5C", 4}, {"KC", 12}, {"8D", 20}, {"3H", 28}, {"JH", 36}},
    {{"6S", 5}, {"AD", 13}, {"9D", 21}, {"7S", 29}, {"JS", 37}},
    {{"7C", 6}, {"2D", 14}, {"TD", 22}, {"5H", 30}, {"KH", 38}},
    {{"8C", 7}, {"8S", 15}, {"QS", 23}, {"6H", 31}, {"AS", 39}},
    {{"TC", 51}},
    {{"JD", 50}},
    {{"QH", 49}},
    {{"KS", 48}},
    {{"2C", 47}},
    {{"3D", 46}},
    {{"4H", 45}},
    {{"5S", 44}},
    {{"6C", 43}},
    {{"7D", 42}},
    {{"8H", 41}},
    {{"9S", 40}},
}};

// The card hour 1..12 of the dial starts with.
inline const char* StartingCard(int hour)
{
    return FirstDeal.at(8 + hour).front().Name;
}

// A game won from the first deal: each move a card and the pile it goes to.
// Found by a search over the deal; the tests check every move against the
// rules as they play it.
inline const std::vector<std::pair<const char*, int>> SortedDealWin = {
    {"9H", 19}, {"TH", 19}, {"JH", 19}, {"KH", 11}, {"AH", 11}, {"2H", 11}, {"3H", 11}, {"8D", 18}, {"5H", 15},
    {"AS", 12}, {"6H", 15}, {"7H", 15}, {"QD", 10}, {"4D", 14}, {"9C", 7},  {"3S", 4},  {"KD", 10}, {"5D", 14},
    {"TS", 20}, {"2S", 12}, {"6D", 14}, {"JC", 9},  {"3C", 13}, {"3S", 12}, {"4S", 12}, {"QC", 9},  {"4C", 13},
    {"KC", 9},  {"AC", 9},  {"5C", 13}, {"JS", 20}, {"QS", 20}, {"7S", 1},  {"9D", 18}, {"AD", 10}, {"6S", 16},
    {"7S", 16}, {"8S", 16}, {"9C", 1},  {"TD", 18}, {"2D", 10}, {"7C", 17}, {"8C", 17}, {"9C", 17},
};

} // namespace designed
