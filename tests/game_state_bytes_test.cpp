// The bytes the record keeps of a table and of a move, made and read again.
#include "DealtTable.h"
#include "Deck.h"
#include "StateBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{

// With 52 slots the record is 156 bytes: slot s has its pile at 2s and its position at 2s + 1, and
// the stacking fills bytes 104 to 155. Slot 10, for example, is read from bytes 20, 21 and its
// place in the stacking is a separate matter.
TEST(StateBytes, AreEachCardsPileAndPositionThenTheStackingFromTheBack)
{
    TDeck sorted;
    sorted.ResetIdentities();
    std::array<TIdentity, SlotCount> order{};
    for (int s = 0; s < SlotCount; ++s)
        order[s] = sorted.Identity(s);
    TDealtTable dealt(order);
    const TState& state = dealt.Table.State();
    const std::vector<std::uint8_t> bytes = BytesOfState(state);
    ASSERT_EQ(bytes.size(), 3u * SlotCount);
    for (int s = 0; s < SlotCount; ++s) {
        EXPECT_EQ(bytes[2 * s], state.Places[s].Pile) << "slot " << s;
        EXPECT_EQ(bytes[2 * s + 1], state.Places[s].Pos) << "slot " << s;
        EXPECT_EQ(bytes[2 * SlotCount + s], state.Stacking[s]) << "place " << s;
    }
    // Slot 0 is dealt first, to the bottom of pile 1.
    EXPECT_EQ(bytes[0], 1);
    // Positions count from 1, so the bottom card has 1, not 0.
    EXPECT_EQ(bytes[1], 1);
}

TEST(StateBytes, GiveTheirStackingBackOnlyForTheCardsTheyKeep)
{
    TDeck sorted;
    sorted.ResetIdentities();
    std::array<TIdentity, SlotCount> order{};
    for (int s = 0; s < SlotCount; ++s)
        order[s] = sorted.Identity(s);
    TDealtTable dealt(order);
    const TState state = dealt.Table.State();
    std::vector<std::uint8_t> kept = BytesOfState(state);
    // Another stacking, the same cards: given back.
    std::reverse(kept.begin() + 2 * SlotCount, kept.end());
    // The first 104 bytes still match the state, so a different stacking alone is no reason to
    // refuse.
    const auto stacking = KeptStacking(state, kept);
    ASSERT_TRUE(stacking);
    EXPECT_TRUE(std::equal(stacking->begin(), stacking->end(), kept.begin() + 2 * SlotCount));
    // A card elsewhere, or bytes cut short: nothing.
    std::vector<std::uint8_t> moved = kept;
    // Byte 1 is slot 0's position, 1 after this deal; the stacking bytes stay acceptable, so only
    // the place can cause the refusal.
    moved[1] = 2;
    EXPECT_FALSE(KeptStacking(state, moved));
    // These bytes were accepted above; at 155 only their length is wrong.
    kept.pop_back();
    EXPECT_FALSE(KeptStacking(state, kept));
}

TEST(MoveBytes, KeepEveryMoveAsItWasMade)
{
    const TTableMove put{TTableMove::TKind::Card, 37, 14, true};
    // Comparing with literal fields pins the encoding itself; a round trip alone would still pass
    // if both directions changed together.
    EXPECT_EQ(MoveBytes(put), (TMoveBytes{PutKind, 37, 14, true}));
    EXPECT_EQ(MoveOfBytes(MoveBytes(put)), put);
    const TTableMove plain{TTableMove::TKind::Card, 3, 5, false};
    EXPECT_EQ(MoveOfBytes(MoveBytes(plain)), plain);
    const TTableMove sweep{TTableMove::TKind::AutoButton, 0, 0, true};
    EXPECT_EQ(MoveBytes(sweep), (TMoveBytes{SweepKind, 0, 0, true}));
    EXPECT_EQ(MoveOfBytes(MoveBytes(sweep)), sweep);
}

} // namespace
