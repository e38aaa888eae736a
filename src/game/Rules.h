#pragma once
// The game's arithmetic, named: ranks that follow one another (the Ace after
// the King on the dial), the two kinds of pile and the hour each dial pile
// stands for, and the two ways a card may go onto another. The table, its
// auto-play and the solver all judge moves with these, and nothing else.

#include "Deck.h"

namespace rules
{

constexpr int Ace = 1;
constexpr int Jack = 11;
constexpr int Queen = 12;
constexpr int King = RankCount;

// Piles 1..8 are the tableau, two rows of four; piles 9..20 are the dial, one
// for each hour from one o'clock round to twelve.
constexpr int TableauPiles = 8;
constexpr int Hours = 12;
constexpr int PileTotal = TableauPiles + Hours;

// The rank one above r; the Ace comes after the King.
constexpr int NextRank(int r)
{
    return r % RankCount + 1;
}
// The rank one below r; the King comes before the Ace.
constexpr int PreviousRank(int r)
{
    return (r + RankCount - 2) % RankCount + 1;
}

constexpr bool IsTableau(int p)
{
    return p >= 1 && p <= TableauPiles;
}
constexpr bool IsDial(int p)
{
    return p > TableauPiles && p <= PileTotal;
}
// The dial pile of an hour (1 .. 12), and the hour a dial pile stands for.
constexpr int DialPile(int hour)
{
    return TableauPiles + hour;
}
constexpr int HourOf(int p)
{
    return p - TableauPiles;
}

// The card a card follows on the dial: its own suit, one rank lower.
constexpr TIdentity Predecessor(TIdentity card)
{
    return {card.Suit, static_cast<std::uint8_t>(PreviousRank(card.Rank))};
}

// On the tableau a card goes onto one a rank higher, whatever the suits.
constexpr bool FitsOnTableau(TIdentity card, TIdentity top)
{
    return card.Rank == top.Rank - 1;
}
// On the dial a card goes onto its own suit, one rank lower.
constexpr bool FitsOnDial(TIdentity card, TIdentity top)
{
    return card.Suit == top.Suit && card.Rank == NextRank(top.Rank);
}

// The card each hour starts with: 10, Jack, Queen and King at one to four
// o'clock, then 2 to 9, the suits going clubs, diamonds, hearts, spades round
// the dial. Each follows a card that another hour starts with, which never
// moves, so every hour stops at its own rank by itself.
constexpr TIdentity StartingCard(int hour)
{
    const int rank = hour <= 4 ? hour + 9 : hour - 3;
    return {static_cast<std::uint8_t>((hour - 1) % SuitCount), static_cast<std::uint8_t>(rank)};
}

// The dial is complete when every hour shows its own rank on top.
constexpr bool ShowsItsHour(int hour, TIdentity top)
{
    return top.Rank == hour;
}

} // namespace rules
