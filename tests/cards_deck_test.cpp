// The deck's bookkeeping and the random source, without any widget.
#include "Deck.h"
#include "RandomBelow.h"
#include "RunError.h"
#include "card_names.h"
#include "known_draws.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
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
    // Known answers from seed 0, among them the largest n and n = 0.
    TRandom random;
    for (const seed_zero::TDraw& draw : seed_zero::Draws) {
        EXPECT_EQ(random.RandomBelow(draw.N), draw.Drawn) << "n = " << draw.N;
        EXPECT_EQ(random.Seed, draw.SeedAfter) << "n = " << draw.N;
    }
}

TEST(RandomJump, SkippingOrUndoingDrawsIsDrawingOneByOne)
{
    for (const std::uint32_t seed : {0u, 1u, 0x9e3779b9u, 0xffffffffu}) {
        for (const std::uint64_t count : {0ULL, 1ULL, 2ULL, 3ULL, 1000ULL, 65'537ULL}) {
            SCOPED_TRACE(std::to_string(seed) + " " + std::to_string(count));
            TRandom stepped;
            stepped.Seed = seed;
            for (std::uint64_t i = 0; i < count; ++i)
                stepped.RandomBelow(52);
            TRandom jumped;
            jumped.Seed = seed;
            SkipDraws(jumped, count);
            EXPECT_EQ(jumped.Seed, stepped.Seed);
            UndoDraws(jumped, count);
            EXPECT_EQ(jumped.Seed, seed);
        }
    }
    // Far jumps (a day of idle time and more) add up like short ones.
    TRandom far;
    SkipDraws(far, 3ULL * 86'400'000);
    SkipDraws(far, (1ULL << 40) + 7);
    TRandom once;
    SkipDraws(once, 3ULL * 86'400'000 + (1ULL << 40) + 7);
    EXPECT_EQ(far.Seed, once.Seed);
    UndoDraws(once, (1ULL << 40) + 7);
    TRandom day;
    SkipDraws(day, 3ULL * 86'400'000);
    EXPECT_EQ(once.Seed, day.Seed);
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

TEST(Deck, ArrangeGivesEachSlotItsCardAndRefusesAnOrderThatIsNoDeck)
{
    // The order a shuffle left in another deck, given to a sorted one.
    TDeck shuffled;
    shuffled.ResetIdentities();
    TRandom random;
    shuffled.Shuffle(random);
    std::array<TIdentity, SlotCount> order{};
    for (int s = 0; s < SlotCount; ++s)
        order[s] = shuffled.Identity(s);

    TRecordingDeck deck;
    deck.ResetIdentities();
    deck.Drawn.clear();
    deck.Arrange(order);
    for (int s = 0; s < SlotCount; ++s)
        EXPECT_EQ(deck.Identity(s), order[s]) << "slot " << s;
    ExpectInvariant(deck);
    EXPECT_FALSE(deck.Drawn.empty()) << "every changed face is announced";
    deck.Drawn.clear();
    deck.Arrange(order);
    EXPECT_TRUE(deck.Drawn.empty()) << "arranged already: nothing to exchange";

    // A card twice, or no card: refused before anything changes.
    for (const TIdentity bad : {order[1], TIdentity{4, 1}, TIdentity{0, 14}}) {
        std::array<TIdentity, SlotCount> wrong = order;
        wrong[0] = bad;
        EXPECT_THROW(deck.Arrange(wrong), ERangeError);
        EXPECT_TRUE(deck.Drawn.empty());
        EXPECT_EQ(deck.Identity(0), order[0]);
    }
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

    // The first shuffle from seed 0 is known card for card, and takes 51 draws.
    for (int s = 0; s < SlotCount; ++s)
        EXPECT_EQ(card_names::NameIn(a, s), seed_zero::FirstShuffle[s]) << "slot " << s;
    EXPECT_EQ(ra.Seed, seed_zero::SeedAfterFirstShuffle);
}

// Numbered deals are shared between players, so their orders may never change:
// these were worked out by hand from the generator's step and the shuffle's
// exchanges, outside the program.
TEST(NumberedDeal, KnownDealsComeOutCardForCard)
{
    struct Case {
        std::int64_t Number;
        const char* Order;
    };
    const Case cases[] = {
        {1, "3H 7S 5H KH 9S 9D 6S 6H JS TH 3S 3D KS AC AH QD 9C 5D 8S 6C QS 4S JH KD 8D 7C "
            "KC 4H 5C TC TD 9H JD QH 2H TS AS QC 2S 8H 3C 7D 4C 6D 4D 8C 2D 7H AD JC 5S 2C"},
        {2, "8H AS 9C 2S TD 9H 8C 3S 7D 6C TC 2C 5S 7H QC 5H KD 9S 5C 2D KC JD 3D 5D KH 3H "
            "TS AD 8S 6S 6D 4S 3C QS 7C 4H QH 8D JC QD JS JH 6H 9D AH AC 7S KS 4D 2H TH 4C"},
        {LastDealNumber, "TS AS JC TD JS 3C 4S QH 9C 8H 4C 3S AH 9S 9D TC QS 6H 6C JD 7D 5S 3H 7S KD KH "
                         "4H AD 2H 6D 2D 2C 2S 8S 4D 9H 7C KC 5C 7H 3D 8C QC JH 8D 6S KS 5D 5H AC TH QD"},
    };
    for (const Case& c : cases) {
        const std::array<TIdentity, SlotCount> order = NumberedOrder(c.Number);
        std::string names;
        for (const TIdentity id : order)
            names += (names.empty() ? "" : " ") + card_names::NameOf(id);
        EXPECT_EQ(names, c.Order) << "deal " << c.Number;
    }
}

TEST(NumberedDeal, IsTheSortedDeckShuffledFromItsNumberAndNothingElse)
{
    // A deck already shuffled, arranged into deal 7, holds what a fresh sorted
    // deck shuffled by a generator seeded 7 holds: the deal does not depend
    // on the deck it is dealt into, or on any other generator.
    TDeck played;
    played.ResetIdentities();
    TRandom game;
    played.Shuffle(game);
    const std::uint32_t gameSeed = game.Seed;
    played.Arrange(NumberedOrder(7));

    TDeck fresh;
    fresh.ResetIdentities();
    TRandom seven;
    seven.Seed = 7;
    fresh.Shuffle(seven);
    for (int s = 0; s < SlotCount; ++s)
        EXPECT_EQ(played.Identity(s), fresh.Identity(s)) << "slot " << s;
    EXPECT_EQ(game.Seed, gameSeed);
    EXPECT_NE(NumberedOrder(7), NumberedOrder(8));

    for (const std::int64_t bad : {std::int64_t{0}, std::int64_t{-1}, LastDealNumber + 1})
        EXPECT_THROW(NumberedOrder(bad), ERangeError) << bad;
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
        EXPECT_STREQ(e.what(), "範囲チェックエラー.");
    }
}

} // namespace
