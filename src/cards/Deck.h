#pragma once
// The deck's bookkeeping, free of any display: 52 fixed slots, each carrying an
// identity (suit, rank); identities move between slots only by Exchange, and
// SlotOf always tells which slot carries an identity. It draws nothing: each
// change of a slot's identity is announced through FaceChanged, which the deck
// on screen (TTrump) overrides to redraw that card's face.

#include <array>
#include <cstdint>

class TRandom;

constexpr int SlotCount = 52;
constexpr int SuitCount = 4;  // 0 clubs, 1 diamonds, 2 hearts, 3 spades
constexpr int RankCount = 13; // 1 Ace .. 11 Jack, 12 Queen, 13 King

struct TIdentity {
    std::uint8_t Suit = 0; // 0 .. 3
    std::uint8_t Rank = 1; // 1 .. 13
    friend bool operator==(const TIdentity&, const TIdentity&) = default;
};

// The identity code: each card numbered 0..51 by suit and rank (suit * 13 +
// rank - 1), as the record keeps a deck and the solver numbers its cards.
constexpr int IdentityCode(TIdentity id)
{
    return id.Suit * RankCount + id.Rank - 1;
}
// The card a code 0..51 stands for.
constexpr TIdentity IdentityOfCode(int code)
{
    return {static_cast<std::uint8_t>(code / RankCount), static_cast<std::uint8_t>(code % RankCount + 1)};
}

class TDeck
{
public:
    virtual ~TDeck() = default;

    // Gives every slot its sorted identity: slot i carries suit i div 13, rank
    // (i mod 13) + 1. This is the identity part of laying out a fresh deck.
    void ResetIdentities();

    // Swaps the identities of slots a and b; announces a's new face, then b's;
    // then updates SlotOf for a's new identity, then b's.
    void Exchange(int a, int b);

    // Fisher-Yates over the slots: for n = 51 down to 1, exchange n with a draw
    // 0 .. n. Draws 51 numbers from random.
    void Shuffle(TRandom& random);

    // Gives slot i the identity order[i], by exchanges alone (each announced as
    // Exchange does), slot by slot from the first. order holds every identity
    // once; the deck is left as it was otherwise (a range error).
    void Arrange(const std::array<TIdentity, SlotCount>& order);

    std::uint8_t Suit(int slot) const;
    std::uint8_t Rank(int slot) const;
    TIdentity Identity(int slot) const;
    std::uint8_t SlotOf(int suit, int rank) const;

protected:
    // Called after a slot's identity is set or changed, in the order the faces
    // are to be drawn.
    virtual void FaceChanged(int slot) { (void)slot; }

private:
    std::array<TIdentity, SlotCount> Ids{};
    std::array<std::array<std::uint8_t, RankCount + 1>, SuitCount> Slots{}; // [suit][rank]
};

// Numbered deals, which players can write down and share: deal number n is the
// sorted deck (slot i carries suit i div 13, rank i mod 13 + 1) shuffled by
// Shuffle with a generator of its own that starts from seed n. It draws nothing
// from any other generator, so the same number gives the same order on every
// machine, for ever.
constexpr std::int64_t FirstDealNumber = 1;
constexpr std::int64_t LastDealNumber = 2147483647;
// The order of deal number (FirstDealNumber .. LastDealNumber; a range error
// otherwise), slot by slot: what Arrange takes.
std::array<TIdentity, SlotCount> NumberedOrder(std::int64_t number);
