/*
 * Keeps two tables that mirror each other, identity by slot and slot by identity, and changes them
 * together. ResetIdentities must fill both before anything else is meaningful; after that Shuffle
 * and Arrange work only through Exchange, so each stays a permutation of the 52 cards.
 * NumberedOrder runs the same steps on a private deck.
 */
#include "Deck.h"

#include "RandomBelow.h"
#include "RunError.h"

namespace
{
int CheckSlot(int slot)
{
    return CheckRange<int>(slot, 0, SlotCount - 1);
}
int CheckSuit(int suit)
{
    return CheckRange<int>(suit, 0, SuitCount - 1);
}
int CheckRank(int rank)
{
    return CheckRange<int>(rank, 1, RankCount);
}
} // namespace

void TDeck::Arrange(const std::array<TIdentity, SlotCount>& order)
{
    // The whole order is checked before the first exchange, so a bad one leaves the deck
    // untouched; 52 valid codes without a repeat must be all 52.
    std::array<bool, SlotCount> seen{};
    for (const TIdentity id : order) {
        CheckSuit(id.Suit);
        CheckRank(id.Rank);
        const int code = IdentityCode(id);
        if (seen[code])
            throw ERangeError();
        seen[code] = true;
    }
    // Each exchange brings a slot its card from a slot not yet arranged, and
    // leaves the arranged ones alone.
    for (int s = 0; s < SlotCount; ++s)
        if (const int from = SlotOf(order[s].Suit, order[s].Rank); from != s)
            Exchange(s, from);
}

void TDeck::ResetIdentities()
{
    for (int i = 0; i < SlotCount; ++i) {
        Ids[i] = IdentityOfCode(i);
        Slots[Ids[i].Suit][Ids[i].Rank] = static_cast<std::uint8_t>(i);
        FaceChanged(i);
    }
}

void TDeck::Exchange(int a, int b)
{
    CheckSlot(a);
    CheckSlot(b);
    const TIdentity kept = Ids[a];
    Ids[a] = Ids[b];
    Ids[b] = kept;
    // Both identities are already swapped here, but SlotOf still gives the old slots until both
    // announcements are done.
    FaceChanged(a);
    FaceChanged(b);
    Slots[Ids[a].Suit][Ids[a].Rank] = static_cast<std::uint8_t>(a);
    Slots[Ids[b].Suit][Ids[b].Rank] = static_cast<std::uint8_t>(b);
}

void TDeck::Shuffle(TRandom& random)
{
    for (int n = SlotCount - 1; n >= 1; --n) {
        // r may equal n; that exchange changes nothing yet still announces the slot twice.
        const int r = CheckRange<int>(random.RandomBelow(static_cast<std::uint32_t>(n + 1)), 0, SlotCount - 1);
        Exchange(n, r);
    }
}

std::array<TIdentity, SlotCount> NumberedOrder(std::int64_t number)
{
    TRandom random;
    // Checked at 64 bits before narrowing, so 4294967297 cannot wrap round to deal 1.
    random.Seed = static_cast<std::uint32_t>(CheckRange<std::int64_t>(number, FirstDealNumber, LastDealNumber));
    TDeck deck;
    deck.ResetIdentities();
    deck.Shuffle(random);
    std::array<TIdentity, SlotCount> order{};
    for (int s = 0; s < SlotCount; ++s)
        order[s] = deck.Identity(s);
    return order;
}

std::uint8_t TDeck::Suit(int slot) const
{
    return Ids[CheckSlot(slot)].Suit;
}
std::uint8_t TDeck::Rank(int slot) const
{
    return Ids[CheckSlot(slot)].Rank;
}
TIdentity TDeck::Identity(int slot) const
{
    return Ids[CheckSlot(slot)];
}

std::uint8_t TDeck::SlotOf(int suit, int rank) const
{
    return Slots[CheckSuit(suit)][CheckRank(rank)];
}
