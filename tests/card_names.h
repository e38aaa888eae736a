#pragma once
// Cards by name in the tests: "9H" is the 9 of hearts, "TC" the 10 of clubs,
// "AS" the Ace of spades; ranks A 2..9 T J Q K, suits C D H S.

#include "Deck.h"

#include <stdexcept>
#include <string>

namespace card_names
{

inline constexpr const char* RankNames = "A23456789TJQK";
inline constexpr const char* SuitNames = "CDHS";

inline TIdentity Id(const std::string& name)
{
    const auto rank = std::string(RankNames).find(name.at(0));
    const auto suit = std::string(SuitNames).find(name.at(1));
    if (rank == std::string::npos || suit == std::string::npos || name.size() != 2)
        throw std::invalid_argument("bad card name " + name);
    return {static_cast<std::uint8_t>(suit), static_cast<std::uint8_t>(rank + 1)};
}

inline std::string NameOf(TIdentity id)
{
    return {RankNames[id.Rank - 1], SuitNames[id.Suit]};
}

// The slot of the deck that carries the named card now.
inline int SlotOf(const TDeck& deck, const std::string& name)
{
    const TIdentity id = Id(name);
    return deck.SlotOf(id.Suit, id.Rank);
}

// The name of the card a slot of the deck carries now.
inline std::string NameIn(const TDeck& deck, int slot)
{
    return NameOf(deck.Identity(slot));
}

} // namespace card_names
