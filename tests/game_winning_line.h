#pragma once
// A winning game from the sorted deal: each move a card ("9H" is the 9 of
// hearts, "T" a ten) and the pile it goes to. Found by a search over the first
// deal; the tests check every move against the rules as they play it.

#include <utility>
#include <vector>

inline const std::vector<std::pair<const char*, int>> SortedDealWin = {
    {"9H", 19}, {"TH", 19}, {"JH", 19}, {"KH", 11}, {"AH", 11}, {"2H", 11}, {"3H", 11}, {"8D", 18}, {"5H", 15},
    {"AS", 12}, {"6H", 15}, {"7H", 15}, {"QD", 10}, {"4D", 14}, {"9C", 7},  {"3S", 4},  {"KD", 10}, {"5D", 14},
    {"TS", 20}, {"2S", 12}, {"6D", 14}, {"JC", 9},  {"3C", 13}, {"3S", 12}, {"4S", 12}, {"QC", 9},  {"4C", 13},
    {"KC", 9},  {"AC", 9},  {"5C", 13}, {"JS", 20}, {"QS", 20}, {"7S", 1},  {"9D", 18}, {"AD", 10}, {"6S", 16},
    {"7S", 16}, {"8S", 16}, {"9C", 1},  {"TD", 18}, {"2D", 10}, {"7C", 17}, {"8C", 17}, {"9C", 17},
};
