// The keyboard on the table, without a screen: keys 1 to 8 take a card into
// the hand and drop it, Enter sends it to the dial, Esc puts it back; the
// keys and the mouse never hold a card at once; and the view is told where
// every card lies. The screen is a recording fake; the deck is the real one.
#include "Deck.h"
#include "RunError.h"
#include "Table.h"
#include "designed_table.h"
#include "game_fake_view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

using namespace rules;

namespace
{

constexpr const char* RankNames = "A23456789TJQK";
constexpr const char* SuitNames = "CDHS";
constexpr TRect DesignedTable{0, 0, 960, 644};

const std::string Congratulation = "\r\r\r\u3000\u3000\u3000おめでとう\u3000\u3000\u3000\r\r\r";
const std::string Condolence = "\r\r\r\u3000\u3000\u3000残念でした\u3000\u3000\u3000\r\r\r";

// A key on the table: 1 to 8, or Enter and Esc.
constexpr int Enter = 0;
constexpr int Esc = -1;

// A table with its screen and a sorted deck, dealt and in play.
struct TPlayedTable {
    TFakeView View;
    TDeck Deck;
    TTable Table{View};

    TPlayedTable()
    {
        Deck.ResetIdentities();
        Table.SetTrump(&Deck);
        Table.InitLayout();
        Table.DealAndPlay();
    }

    // "9H" is the 9 of hearts, "TC" the 10 of clubs.
    int Slot(const std::string& name) const
    {
        const auto rank = std::string(RankNames).find(name.at(0));
        const auto suit = std::string(SuitNames).find(name.at(1));
        if (rank == std::string::npos || suit == std::string::npos || name.size() != 2)
            throw std::invalid_argument("bad card name " + name);
        return Deck.SlotOf(static_cast<int>(suit), static_cast<int>(rank) + 1);
    }
    std::string Name(int s) const { return {RankNames[Deck.Rank(s) - 1], SuitNames[Deck.Suit(s)]}; }
    int TopOf(int p) const { return Table.PileCards(p, Table.PileCount(p)); }

    void Key(int key)
    {
        if (key == Enter)
            Ran(Table, Table.KeyClock());
        else if (key == Esc)
            Ran(Table, Table.KeyPutBack());
        else
            Ran(Table, Table.KeyPile(key));
    }

    // The mouse's way to the same end: a drag onto pile to's place, a
    // double-click for the dial, a press and release in place to put it back.
    void Mouse(int from, int to)
    {
        const int s = TopOf(from);
        if (to == Enter) {
            Ran(Table, Table.CardMouseDown(s, false, 30, 40));
            Ran(Table, Table.CardMouseUp(s));
            Ran(Table, Table.CardMouseDown(s, true, 30, 40));
            Ran(Table, Table.CardMouseUp(s));
            return;
        }
        Ran(Table, Table.CardMouseDown(s, false, 36, 48));
        if (to != Esc) {
            // Grabbed at its middle, the card's corner follows the pointer.
            const TPoint at = Table.CardPos(s);
            const TPoint target = Table.PilePos(to);
            Table.CardMouseMove(s, target.x - at.x, target.y - at.y, DesignedTable);
        }
        Ran(Table, Table.CardMouseUp(s));
    }

    // Every card on a pile was last told to lie where the records put it.
    void ExpectDescribedAsRecorded() const
    {
        for (int p = 1; p <= PileTotal; ++p)
            for (int k = 1; k <= Table.PileCount(p); ++k) {
                const int s = Table.PileCards(p, k);
                EXPECT_EQ(View.Described[s], (TFakeView::TDescribed{p, Table.PileCount(p) - k}))
                    << Name(s) << " at pile " << p << " position " << k;
            }
    }
};

std::vector<TPlace> PlacesOf(const TTable& table)
{
    std::vector<TPlace> places;
    for (int s = 0; s < SlotCount; ++s)
        places.push_back(table.CardPlace(s));
    return places;
}

std::vector<int> CountsOf(const TTable& table)
{
    std::vector<int> counts;
    for (int p = 1; p <= PileTotal; ++p)
        counts.push_back(table.PileCount(p));
    return counts;
}

} // namespace

// The cards named below lie where the sorted deal puts them
// (designed::FirstDeal in designed_table.h).

// --- taking and dropping -----------------------------------------------------------

TEST(TableKeys, PileKeyTakesTheTopCardIntoTheHandAndShowsItHeld)
{
    TPlayedTable t;
    const int s = t.Slot("9H");
    t.View.Calls.clear();

    t.Table.KeyPile(3);

    EXPECT_TRUE(t.Table.KeyHolding());
    EXPECT_FALSE(t.Table.Dragging()) << "a card held by the keys is not a drag";
    EXPECT_EQ(t.Table.HeldCard(), s);
    EXPECT_EQ(t.Table.PileCount(3), 4) << "the card is out of its pile";
    EXPECT_EQ(t.Table.CardPlace(s), (TPlace{3, 5})) << "and still knows where it came from";
    EXPECT_EQ(t.Table.CardPos(s), (TPoint{794, 120})) << "it stays where it lay";
    EXPECT_TRUE(t.View.Held[s]);
    const std::vector<TViewCall> expected = {{TViewOp::Front, s, 0, 0, {}}, {TViewOp::Held, s, 1, 0, {}}};
    EXPECT_EQ(t.View.Calls, expected);
}

TEST(TableKeys, SecondKeyDropsTheCardThroughTheRules)
{
    struct TCase {
        const char* Story;
        int From;
        int Key; // 1..8, Enter or Esc
        const char* Card;
        TPlace Lands;
    };
    const TCase cases[] = {
        {"9H onto TH", 3, 4, "9H", {4, 6}},
        {"7H onto 3S is refused: back to its place", 1, 2, "7H", {1, 5}},
        {"JH onto AS is refused", 5, 8, "JH", {5, 5}},
        {"Enter sends AS to KS at four o'clock", 8, Enter, "AS", {12, 2}},
        {"Enter with 7H, whose 6 is still on the tableau: back", 1, Enter, "7H", {1, 5}},
        {"the same key again puts 9H back", 3, 3, "9H", {3, 5}},
        {"Esc puts JS back", 6, Esc, "JS", {6, 5}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Story);
        TPlayedTable t;
        const int s = t.Slot(c.Card);
        t.Table.KeyPile(c.From);
        ASSERT_EQ(t.Table.HeldCard(), s);
        t.View.Calls.clear();

        t.Key(c.Key);

        EXPECT_FALSE(t.Table.KeyHolding());
        EXPECT_FALSE(t.View.Held[s]);
        ASSERT_FALSE(t.View.Calls.empty());
        EXPECT_EQ(t.View.Calls.front(), (TViewCall{TViewOp::Held, s, 0, 0, {}})) << "unmarked before it lands";
        EXPECT_EQ(t.Table.CardPlace(s), c.Lands);
        EXPECT_EQ(t.TopOf(c.Lands.Pile), s);
        EXPECT_EQ(t.View.Pos[s], t.Table.CardPos(s));
        EXPECT_TRUE(t.View.Messages.empty());
    }
}

TEST(TableKeys, EmptyPilesAndKeysWithoutACardDoNothing)
{
    TPlayedTable t;
    // Empty pile 3 by sending its cards to pile 4 (AH and 9H are not needed).
    while (t.Table.PileCount(3) > 0) {
        t.Table.TakeCard(3);
        t.Table.PutCard(4, t.Table.PileCards(3, t.Table.PileCount(3) + 1));
    }
    const auto places = PlacesOf(t.Table);
    t.View.Calls.clear();

    for (int key : {3, Enter, Esc}) {
        t.Key(key);
        EXPECT_FALSE(t.Table.KeyHolding()) << key;
    }
    EXPECT_TRUE(t.View.Calls.empty());
    EXPECT_EQ(PlacesOf(t.Table), places);
    EXPECT_THROW(t.Table.KeyPile(0), ERangeError);
    EXPECT_THROW(t.Table.KeyPile(9), ERangeError) << "the dial's cards never move";
}

// Each key sequence leaves the table exactly as the mouse leaves it: records,
// cards on screen, slides and messages; with auto-play off and on.
TEST(TableKeys, KeysPlayExactlyAsTheMouseDoes)
{
    struct TStep {
        int From;
        int To; // 1..8, Enter (the dial) or Esc (back)
    };
    const std::vector<TStep> steps = {
        {3, 4}, {1, 2},     {3, 3},     {8, Enter}, {1, Enter}, {6, Esc}, {3, Enter}, {3, Enter},
        {4, 1}, {2, 1},     {7, Enter}, {5, 7},     {8, 5},     {3, 5},   {2, 4},     {2, Enter},
        {1, 6}, {6, Enter}, {7, Enter}, {4, Enter}, {5, 2},     {2, 1},   {8, Esc},
    };
    for (bool autoPlay : {false, true}) {
        SCOPED_TRACE(autoPlay ? "auto-play on" : "auto-play off");
        TPlayedTable keys;
        TPlayedTable mouse;
        if (autoPlay) {
            keys.Table.ToggleAutoMode();
            mouse.Table.ToggleAutoMode();
        }
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const TStep& step = steps[i];
            if (mouse.Table.PileCount(step.From) == 0)
                continue;
            SCOPED_TRACE(testing::Message() << "step " << i + 1 << ": " << mouse.Name(mouse.TopOf(step.From))
                                            << " from pile " << step.From << " to " << step.To);
            keys.View.Calls.clear();
            mouse.View.Calls.clear();
            keys.Key(step.From);
            keys.Key(step.To);
            mouse.Mouse(step.From, step.To);

            ASSERT_EQ(PlacesOf(keys.Table), PlacesOf(mouse.Table));
            ASSERT_EQ(CountsOf(keys.Table), CountsOf(mouse.Table));
            EXPECT_EQ(keys.View.Pos, mouse.View.Pos);
            EXPECT_EQ(keys.View.Stacking, mouse.View.Stacking);
            EXPECT_EQ(keys.View.SlidSlots(), mouse.View.SlidSlots());
            EXPECT_EQ(keys.View.Messages, mouse.View.Messages);
            EXPECT_EQ(keys.View.Described, mouse.View.Described);
        }
    }
}

// --- the keys and the mouse ---------------------------------------------------------

TEST(TableKeys, KeysDoNothingWhileTheMouseDrags)
{
    TPlayedTable t;
    const int dragged = t.Slot("9H");
    t.Table.CardMouseDown(dragged, false, 36, 48);
    ASSERT_TRUE(t.Table.Dragging());
    const auto counts = CountsOf(t.Table);
    t.View.Calls.clear();

    for (int key : {4, 1, Enter, Esc, 3})
        t.Key(key);

    EXPECT_TRUE(t.View.Calls.empty());
    EXPECT_FALSE(t.Table.KeyHolding());
    EXPECT_TRUE(t.Table.Dragging());
    EXPECT_EQ(t.Table.DraggedCard(), dragged);
    EXPECT_EQ(CountsOf(t.Table), counts);
    // The drag still ends as a drag does: carried onto TH and let go.
    t.Table.CardMouseMove(dragged, 878 - 794, 40 - 120, DesignedTable);
    t.Table.CardMouseUp(dragged);
    EXPECT_EQ(t.Table.CardPlace(dragged), (TPlace{4, 6}));
}

TEST(TableKeys, TheMouseNeitherTakesNorDropsWhileTheKeysHoldACard)
{
    TPlayedTable t;
    const int held = t.Slot("9H");
    t.Table.KeyPile(3);
    const auto places = PlacesOf(t.Table);
    const auto counts = CountsOf(t.Table);
    t.View.Calls.clear();

    // Presses, moves, releases and double-clicks on another top card, on the
    // card under the held one, and on the held card itself.
    for (const char* name : {"TH", "6D", "9H"}) {
        const int s = t.Slot(name);
        for (bool isDouble : {false, true}) {
            t.Table.CardMouseDown(s, isDouble, 36, 48);
            t.Table.CardMouseMove(s, 300, -200, DesignedTable);
            t.Table.CardMouseUp(s);
        }
        EXPECT_FALSE(t.Table.Dragging()) << name;
    }

    EXPECT_TRUE(t.View.Calls.empty()) << "nothing moved on screen";
    EXPECT_TRUE(t.Table.KeyHolding());
    EXPECT_EQ(t.Table.HeldCard(), held);
    EXPECT_EQ(PlacesOf(t.Table), places);
    EXPECT_EQ(CountsOf(t.Table), counts);
    t.Table.KeyPile(4);
    EXPECT_EQ(t.Table.CardPlace(held), (TPlace{4, 6})) << "the keys still drop it";
}

// --- a game that starts or ends ------------------------------------------------------

TEST(TableKeys, DealingOrGivingUpFirstPutsTheHeldCardBack)
{
    {
        SCOPED_TRACE("a new deal");
        TPlayedTable t;
        const int s = t.Slot("JH");
        t.Table.KeyPile(5);
        t.View.Calls.clear();
        t.Table.DealAndPlay();
        EXPECT_FALSE(t.Table.KeyHolding());
        EXPECT_FALSE(t.View.Held[s]);
        ASSERT_FALSE(t.View.Calls.empty());
        EXPECT_EQ(t.View.Calls.front(), (TViewCall{TViewOp::Held, s, 0, 0, {}}));
        EXPECT_EQ(t.Table.PileCount(5), 5);
        EXPECT_EQ(t.Table.CardPlace(s), (TPlace{5, 5}));
        t.Table.KeyPile(5);
        EXPECT_EQ(t.Table.HeldCard(), s) << "the keys take a card again";
    }
    {
        SCOPED_TRACE("giving up");
        TPlayedTable t;
        const int s = t.Slot("JH");
        t.Table.KeyPile(5);
        t.View.Calls.clear();
        t.Table.GameOver(false);
        EXPECT_FALSE(t.Table.KeyHolding());
        EXPECT_EQ(t.Table.CardPlace(s), (TPlace{5, 5}));
        EXPECT_EQ(t.Table.PileCount(5), 5);
        const std::vector<TViewCall> expected = {{TViewOp::Held, s, 0, 0, {}},
                                                 {TViewOp::Move, s, 626, 410, {}},
                                                 {TViewOp::Front, s, 0, 0, {}},
                                                 {TViewOp::Show, s, 0, 0, {}},
                                                 {TViewOp::Message, -1, 0, 0, Condolence}};
        EXPECT_EQ(t.View.Calls, expected) << "back on its pile before the message";
        t.View.Calls.clear();
        for (int key : {5, 6, Enter, Esc})
            t.Key(key);
        EXPECT_TRUE(t.View.Calls.empty()) << "outside a game the keys do nothing";
    }
    {
        SCOPED_TRACE("a new deal during a mouse drag");
        TPlayedTable t;
        t.Table.CardMouseDown(t.Slot("JH"), false, 36, 48);
        t.Table.DealAndPlay();
        EXPECT_FALSE(t.Table.Dragging());
        EXPECT_EQ(t.Table.PileCount(5), 5);
    }
}

TEST(TableKeys, KeysDoNothingBeforeAGameIsDealt)
{
    TFakeView view;
    TDeck deck;
    TTable table{view};
    deck.ResetIdentities();
    table.SetTrump(&deck);
    table.InitLayout();
    table.Deal(); // laid out, but no game in progress
    view.Calls.clear();
    table.KeyPile(1);
    table.KeyPile(2);
    table.KeyClock();
    EXPECT_FALSE(table.KeyHolding());
    EXPECT_TRUE(view.Calls.empty());
    EXPECT_EQ(table.PileCount(1), 5);
}

// --- where the cards lie --------------------------------------------------------------

TEST(TableKeys, DealTellsWhereEveryCardLies)
{
    TPlayedTable t;
    struct TCase {
        const char* Card;
        TFakeView::TDescribed Told;
    };
    const TCase cases[] = {
        {"7H", {1, 0}}, {"QD", {1, 1}},  {"AC", {1, 4}}, {"AS", {8, 0}},
        {"TC", {9, 0}}, {"9S", {20, 0}}, {"KH", {7, 0}}, {"5C", {5, 4}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(t.View.Described[t.Slot(c.Card)], c.Told) << c.Card;
    t.ExpectDescribedAsRecorded();

    // Taking 7H makes QD the top of pile 1; 7H still names its pile until it lands.
    t.Table.KeyPile(1);
    EXPECT_EQ(t.View.Described[t.Slot("QD")], (TFakeView::TDescribed{1, 0}));
    EXPECT_EQ(t.View.Described[t.Slot("AC")], (TFakeView::TDescribed{1, 3}));
    t.Table.KeyPile(1);
    t.ExpectDescribedAsRecorded();
    // AS onto KS at four o'clock covers the King there.
    t.Table.KeyPile(8);
    t.Table.KeyClock();
    EXPECT_EQ(t.View.Described[t.Slot("AS")], (TFakeView::TDescribed{12, 0}));
    EXPECT_EQ(t.View.Described[t.Slot("KS")], (TFakeView::TDescribed{12, 1}));
    EXPECT_EQ(t.View.Described[t.Slot("6H")], (TFakeView::TDescribed{8, 0}));
    t.ExpectDescribedAsRecorded();
}

// --- a whole game -----------------------------------------------------------------------

TEST(TableKeys, SortedDealWonWithTheKeysAlone)
{
    TPlayedTable t;
    for (std::size_t i = 0; i < designed::SortedDealWin.size(); ++i) {
        const auto& [name, to] = designed::SortedDealWin[i];
        SCOPED_TRACE(testing::Message() << "move " << i + 1 << ": " << name << " to pile " << to);
        ASSERT_TRUE(t.View.Messages.empty()) << "won too early";
        const int s = t.Slot(name);
        const TPlace from = t.Table.CardPlace(s);
        ASSERT_TRUE(IsTableau(from.Pile));
        ASSERT_EQ(t.TopOf(from.Pile), s);
        const int pos = t.Table.PileCount(to) + 1;

        t.Key(from.Pile);
        t.Key(IsDial(to) ? Enter : to);

        ASSERT_EQ(t.Table.CardPlace(s), (TPlace{static_cast<std::uint8_t>(to), static_cast<std::uint8_t>(pos)}));
        ASSERT_FALSE(t.Table.KeyHolding());
        t.ExpectDescribedAsRecorded();
    }
    EXPECT_EQ(t.View.CountOf(TViewOp::MarkWin), 1);
    EXPECT_EQ(t.View.Messages, std::vector<std::string>{Congratulation});
    EXPECT_FALSE(t.Table.Playing());
    for (int p = 1; p <= TableauPiles; ++p)
        EXPECT_EQ(t.Table.PileCount(p), 0);
}
