#pragma once
// The game's arithmetic, named: ranks that follow one another (the Ace after
// the King on the dial), the two kinds of pile and the hour each dial pile
// stands for, the two ways a card may go onto another, and which card of a pile
// may leave it. The table, its auto-play and the solver all judge moves with
// these, and nothing else.

#include "Deck.h"

#include <optional>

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

// Whether card may go onto pile p, whose top card is top, or which holds none.
// An empty pile takes any card, on the dial as on the tableau. No hour is ever
// empty in a dealt game (each starts with its card, which never moves), so on
// the dial this only shows in a position laid out by hand; the table and the
// solver must still agree on it.
constexpr bool FitsOn(int p, TIdentity card, std::optional<TIdentity> top)
{
    if (!top)
        return true;
    return IsTableau(p) ? FitsOnTableau(card, *top) : FitsOnDial(card, *top);
}

// Only the top card of a tableau pile moves: a card on the dial stays there for
// good, and a covered card waits until the cards over it have gone. The
// position (1 = bottom) of the one card that may leave pile p while it holds
// count cards; none on the dial or on an empty pile.
constexpr std::optional<int> MovablePosition(int p, int count)
{
    if (!IsTableau(p) || count == 0)
        return std::nullopt;
    return count;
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
