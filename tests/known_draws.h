#pragma once
// What the game's one source of chance gives from seed 0, worked out once by
// hand outside the game's code (the generator's definition and the deal's
// rules followed step by step in a separate script) and written out here: the
// first draws, the first shuffle of the sorted deck, the first faces the idle
// table scatters, and the deals of new games. A test compares the game with
// these; it never works them out again with the game's formulas.

#include <array>
#include <cstdint>

namespace seed_zero
{

// RandomBelow(N) called with these N one after another from seed 0: the number
// drawn and the seed afterwards.
struct TDraw {
    std::uint32_t N;
    std::uint32_t Drawn;
    std::uint32_t SeedAfter;
};
inline constexpr std::array<TDraw, 10> Draws{{
    {1u, 0u, 1u},
    {2u, 0u, 134775814u},
    {52u, 44u, 3698175007u},
    {960u, 194u, 870078620u},
    {685u, 186u, 1172187917u},
    {4294967295u, 2884733761u, 2884733762u},
    {0u, 0u, 1368768587u},
    {13u, 2u, 694906232u},
    {100u, 37u, 1598751577u},
    {7u, 2u, 1828254910u},
}};

// The sorted deck after its first Shuffle from seed 0: the card in each slot.
inline constexpr std::array<const char*, 52> FirstShuffle{{
    "8S", "4H", "QH", "TS", "8D", "3D", "5H", "2H", "KD", "4S", "7S", "QS", "KS", //
    "QC", "JD", "6S", "JS", "9S", "6C", "5D", "3S", "KH", "QD", "2S", "7C", "9H", //
    "3H", "5C", "9C", "9D", "TH", "TD", "JH", "AH", "KC", "8H", "JC", "AS", "7H", //
    "3C", "7D", "4C", "6D", "4D", "8C", "2D", "6H", "AD", "TC", "5S", "2C", "AC", //
}};
// The seed after it: 51 draws.
constexpr std::uint32_t SeedAfterFirstShuffle = 2394477743u;

// The idle table's first stamps from seed 0 in a window of the designed size
// (960 x 685), the deck still sorted: the top-left corner of each face and the
// slot whose face it is. They reach past each edge of the table picture:
// left and top at the first, below at the sixth, right at the 56th.
struct TStamp {
    int X;
    int Y;
    int Slot;
};
inline constexpr std::array<TStamp, 60> IdleStamps{{
    {-36, -27, 44}, {158, 138, 34}, {269, 62, 19},  {372, 8, 24},   {31, 527, 3},   {245, 580, 19}, {707, 176, 36},
    {774, 443, 15}, {120, 177, 24}, {200, 517, 14}, {426, 54, 45},  {239, 481, 50}, {436, 560, 43}, {-17, 48, 7},
    {444, -34, 30}, {-27, 482, 33}, {703, 437, 28}, {161, 418, 30}, {881, 393, 51}, {198, 415, 15}, {46, 481, 25},
    {810, 301, 29}, {879, 421, 17}, {-29, 435, 51}, {707, 465, 10}, {101, 577, 40}, {529, 544, 35}, {240, 16, 32},
    {232, 552, 8},  {226, 324, 49}, {131, 59, 13},  {134, 347, 25}, {237, 58, 31},  {674, 463, 4},  {37, -8, 5},
    {727, 504, 19}, {551, 251, 38}, {438, 185, 42}, {748, 48, 4},   {28, -7, 10},   {610, 107, 29}, {208, 202, 43},
    {265, 167, 34}, {628, 570, 16}, {423, 155, 39}, {674, 330, 37}, {359, 323, 30}, {809, 410, 5},  {416, 228, 5},
    {15, 327, 35},  {41, 583, 43},  {618, 587, 14}, {636, 455, 25}, {601, 60, 11},  {872, 201, 6},  {911, 161, 2},
    {61, 545, 28},  {633, 20, 34},  {-21, 164, 47}, {477, 176, 23},
}};
// The seed after them: three draws a stamp.
constexpr std::uint32_t SeedAfterIdleStamps = 1900206828u;

// A tableau of eight piles of five, bottom to top (the dial's twelve cards
// are the same in every deal).
using TTableau = std::array<std::array<const char*, 5>, 8>;

// 「新しいゲーム」 pressed before the first tick: the deal of the first
// shuffle.
inline constexpr TTableau NewGameFirstDeal{{
    {"8S", "KD", "JS", "7C", "JH"},
    {"2D", "4S", "6D", "9H", "AH"},
    {"8C", "7S", "4D", "3H", "KC"},
    {"TS", "QS", "5D", "5C", "4C"},
    {"8D", "AC", "3S", "9C", "JC"},
    {"6H", "QC", "KH", "9D", "AS"},
    {"5H", "AD", "QD", "TH", "7H"},
    {"2H", "6S", "2S", "TD", "3C"},
}};

// Five idle ticks, 「ゲーム開始」 (the sorted deal), then 「新しいゲーム」:
// the deck is shuffled in the order that first deal left it, after fifteen
// draws. (A sorted deck shuffled there would start pile 1 with 2S 4S QS.)
inline constexpr TTableau NewGameAfterFiveTicksAndAStart{{
    {"4S", "7C", "3S", "KC", "KD"},
    {"TH", "3C", "QD", "7S", "AS"},
    {"2S", "6D", "2D", "4C", "5H"},
    {"9H", "8C", "TD", "AC", "6S"},
    {"QC", "JH", "4D", "QS", "5D"},
    {"5C", "9C", "3H", "AH", "JC"},
    {"9D", "JS", "AD", "8S", "7H"},
    {"8D", "KH", "2H", "6H", "TS"},
}};

} // namespace seed_zero
