// The deck's bookkeeping and the random source, without any widget.
#include "Deck.h"
#include "RandomBelow.h"
#include "RunError.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{

// Records the order in which faces would be redrawn.
class TRecordingDeck : public TDeck
{
public:
    std::vector<int> Drawn;

protected:
    void FaceChanged(int slot) override { Drawn.push_back(slot); }
};

void ExpectInvariant(const TDeck& deck)
{
    std::set<std::pair<int, int>> seen;
    for (int s = 0; s < SlotCount; ++s) {
        const TIdentity id = deck.Identity(s);
        ASSERT_LE(id.Suit, 3);
        ASSERT_GE(id.Rank, 1);
        ASSERT_LE(id.Rank, 13);
        EXPECT_EQ(deck.SlotOf(id.Suit, id.Rank), s);
        seen.insert({id.Suit, id.Rank});
    }
    EXPECT_EQ(seen.size(), 52u) << "every identity occurs exactly once";
}

TEST(RandomBelow, FirstDrawsFromSeedZeroAreKnown)
{
    TRandom random;
    EXPECT_EQ(random.RandomBelow(52), 0u);
    EXPECT_EQ(random.RandomBelow(52), 1u);
    EXPECT_EQ(random.RandomBelow(52), 44u);
}

TEST(RandomBelow, FollowsTheGeneratorStepByStep)
{
    TRandom random;
    std::uint32_t seed = 0;
    for (std::uint32_t n : {1u, 2u, 52u, 960u, 685u, 4294967295u, 0u}) {
        seed = seed * 134775813u + 1u;
        const auto expected = static_cast<std::uint32_t>((std::uint64_t{seed} * n) >> 32);
        EXPECT_EQ(random.RandomBelow(n), expected) << "n = " << n;
        EXPECT_EQ(random.Seed, seed);
        EXPECT_LT(expected, std::max(n, 1u));
    }
}

TEST(Deck, FreshDeckIsSorted)
{
    TRecordingDeck deck;
    deck.ResetIdentities();
    for (int s = 0; s < 4; ++s)
        for (int r = 1; r <= 13; ++r)
            EXPECT_EQ(deck.SlotOf(s, r), 13 * s + r - 1);
    EXPECT_EQ(deck.Identity(51), (TIdentity{3, 13}));
    ExpectInvariant(deck);
    ASSERT_EQ(deck.Drawn.size(), 52u);
    EXPECT_EQ(deck.Drawn.front(), 0);
    EXPECT_EQ(deck.Drawn.back(), 51);
}

TEST(Deck, ExchangeSwapsIdentitiesAndRedrawsBothInOrder)
{
    TRecordingDeck deck;
    deck.ResetIdentities();
    deck.Drawn.clear();
    deck.Exchange(51, 9); // King of spades <-> 10 of clubs
    EXPECT_EQ(deck.Identity(51), (TIdentity{0, 10}));
    EXPECT_EQ(deck.Identity(9), (TIdentity{3, 13}));
    EXPECT_EQ(deck.Drawn, (std::vector<int>{51, 9}));
    ExpectInvariant(deck);

    deck.Drawn.clear();
    deck.Exchange(7, 7);
    EXPECT_EQ(deck.Drawn, (std::vector<int>{7, 7}));
    ExpectInvariant(deck);
}

TEST(Deck, ShuffleKeepsEveryIdentityOnceAndIsReproducible)
{
    TRecordingDeck a, b;
    a.ResetIdentities();
    b.ResetIdentities();
    TRandom ra, rb;
    a.Drawn.clear();
    a.Shuffle(ra);
    b.Shuffle(rb);
    ExpectInvariant(a);
    EXPECT_EQ(a.Drawn.size(), 102u) << "51 exchanges redraw two faces each";
    for (int s = 0; s < SlotCount; ++s)
        EXPECT_EQ(a.Identity(s), b.Identity(s));

    // The shuffle is Fisher-Yates driven by the shared generator: replay it.
    TDeck replay;
    replay.ResetIdentities();
    TRandom rr;
    for (int n = 51; n >= 1; --n)
        replay.Exchange(n, static_cast<int>(rr.RandomBelow(n + 1)));
    for (int s = 0; s < SlotCount; ++s)
        EXPECT_EQ(a.Identity(s), replay.Identity(s));
    EXPECT_EQ(ra.Seed, rr.Seed);
}

TEST(Deck, InvariantHoldsAfterAnySequenceOfExchanges)
{
    TDeck deck;
    deck.ResetIdentities();
    TRandom random;
    random.Seed = 12345;
    for (int i = 0; i < 5000; ++i)
        deck.Exchange(static_cast<int>(random.RandomBelow(52)), static_cast<int>(random.RandomBelow(52)));
    ExpectInvariant(deck);
}

TEST(Deck, OutOfRangeIndicesRaiseTheRangeError)
{
    TDeck deck;
    deck.ResetIdentities();
    struct Case {
        int suit, rank;
    };
    for (const Case c : {Case{-1, 1}, Case{4, 1}, Case{0, 0}, Case{0, 14}})
        EXPECT_THROW(deck.SlotOf(c.suit, c.rank), ERangeError) << c.suit << "/" << c.rank;
    EXPECT_THROW(deck.Exchange(52, 0), ERangeError);
    EXPECT_THROW(deck.Exchange(0, -1), ERangeError);
    EXPECT_THROW(deck.Identity(52), ERangeError);
    try {
        deck.Suit(99);
        FAIL() << "no error raised";
    } catch (const ERangeError& e) {
        EXPECT_STREQ(e.what(), "範囲チェックエラー。");
    }
}

} // namespace
