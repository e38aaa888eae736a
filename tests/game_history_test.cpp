// The table's history without a screen: what undo and redo tell the screen,
// and when a move becomes a step. The screen is the recording fake.
#include "Deck.h"
#include "Table.h"
#include "game_fake_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace rules;

namespace
{

class TableHistory : public ::testing::Test
{
protected:
    TFakeView View;
    TDeck Deck;
    TTable Table{View};

    TableHistory()
    {
        Deck.ResetIdentities();
        Table.SetTrump(&Deck);
        Table.InitLayout();
        Table.DealAndPlay(); // the sorted deck's deal
    }

    int Slot(int suit, int rank) const { return Deck.SlotOf(suit, rank); }
    // The second press of a double-click on card s, and its release.
    void SendToTheDial(int s)
    {
        Table.CardMouseDown(s, true, 30, 40);
        Table.CardMouseUp(s);
    }

    // What the screen shows: every card's corner and the stacking.
    struct TScreen {
        std::array<TPoint, SlotCount> Pos;
        std::vector<int> Stacking;
        friend bool operator==(const TScreen&, const TScreen&) = default;
    };
    TScreen Screen() const { return {View.Pos, View.Stacking}; }
    std::vector<TPlace> Places() const
    {
        std::vector<TPlace> places;
        for (int s = 0; s < SlotCount; ++s)
            places.push_back(Table.CardPlace(s));
        return places;
    }
};

TEST_F(TableHistory, UndoAndRedoLayTheTableOutAgainWithoutASlideOrASweep)
{
    const int aceOfSpades = Slot(3, 1);              // top of pile 8; the King of spades starts at four o'clock
    Table.CardMouseDown(aceOfSpades, false, 30, 40); // the first press and release of a double-click
    Table.CardMouseUp(aceOfSpades);
    const TScreen before = Screen();
    const std::vector<TPlace> placesBefore = Places();
    Table.ToggleAutoMode(); // on, with the first sweep: a step of its own
    Table.ToggleAutoMode(); // off again: no sweep, no step
    const TScreen swept = Screen();
    ASSERT_NE(swept, before);
    ASSERT_TRUE(Table.CanUndo());

    Table.ToggleAutoMode(); // on: undo and redo must still start no sweep
    const auto callsBefore = View.Calls.size();
    Table.Undo();
    EXPECT_EQ(Screen(), before);
    EXPECT_EQ(Places(), placesBefore);
    EXPECT_EQ(Table.CardPlace(aceOfSpades), (TPlace{8, 5}));
    Table.Redo();
    EXPECT_EQ(Screen(), swept);
    const std::vector<TViewCall> calls(View.Calls.begin() + static_cast<long>(callsBefore), View.Calls.end());
    EXPECT_TRUE(std::none_of(calls.begin(), calls.end(), [](const TViewCall& c) {
        return c.Op == TViewOp::Transparent;
    })) << "no card slid";
    EXPECT_TRUE(Table.AutoMode());
    EXPECT_FALSE(Table.CanRedo());
}

TEST_F(TableHistory, OnlyAMoveThatChangesTheTableIsAStep)
{
    const int ace = Slot(3, 1);
    // Picked up and put back where it was.
    Table.CardMouseDown(ace, false, 30, 40);
    Table.CardMouseUp(ace);
    // The 7 of hearts (top of pile 1) double-clicked: its 6 is in the tableau,
    // so it goes straight back.
    SendToTheDial(Slot(2, 7));
    EXPECT_FALSE(Table.CanUndo());

    SendToTheDial(ace);
    EXPECT_TRUE(Table.CanUndo());
}

TEST_F(TableHistory, NothingIsTakenBackWithACardInTheHandOrOnceTheGameIsOver)
{
    SendToTheDial(Slot(3, 1));
    const int seven = Slot(2, 7);
    Table.CardMouseDown(seven, false, 30, 40);
    EXPECT_FALSE(Table.CanUndo());
    Table.Undo();
    EXPECT_EQ(Table.CardPlace(Slot(3, 1)).Pile, 12) << "the move stays while a card is in the hand";
    Table.CardMouseUp(seven);
    EXPECT_TRUE(Table.CanUndo());

    Table.GameOver(false);
    EXPECT_FALSE(Table.CanUndo());
    // The auto button after the game: a sweep over the hidden cards is no step.
    Table.ToggleAutoMode();
    EXPECT_FALSE(Table.CanUndo());
}

} // namespace
